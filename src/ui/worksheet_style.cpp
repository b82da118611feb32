#include "worksheet_style.h"

#include <QPainter>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

namespace ui {

int WorksheetStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing) {
        return 2;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void WorksheetStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const QVariant face = widget != nullptr ? widget->property(kFaceColour) : QVariant();
    if (element != CE_PushButtonBevel || !face.isValid()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QColor fill = face.value<QColor>();
    if (option->state & State_Sunken) {
        fill = fill.darker(115);
    }
    const bool focused = (option->state & State_HasFocus) != 0;
    const qreal border = focused ? 2 : 1;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(focused ? QColor(0x38, 0x74, 0xd8) : QColor(0x7a, 0x7a, 0x7a), border));
    painter->setBrush(fill);
    const qreal inset = border / 2;
    painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter->restore();
}

}  // namespace ui

/*
 * Answers size queries and draws push-button bevels, handing everything else to the base style.
 * Selected indicator, margin and label-spacing metrics follow scale_, as does the focus outline,
 * while the flat bevel's border and corner radius stay fixed. A bevel request is copied, stripped
 * of its on state, painted flat or by the base style, and then outlined if focused.
 */
#include "worksheet_style.h"

#include <QPainter>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {

int WorksheetStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    const auto scaled = [this](int pixels) {
        // Scale 1 returns the value untouched, so a zero stays zero; at other scales the result is
        // at least one pixel. For example, 13 at 0.5 gives 6.5, rounded to 7.
        return scale_ == 1 ? pixels : std::max(1, static_cast<int>(std::lround(pixels * scale_)));
    };
    switch (metric) {
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return scaled(2);
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_ButtonMargin:
        case PM_FocusFrameHMargin:
        case PM_FocusFrameVMargin:
            return scaled(QProxyStyle::pixelMetric(metric, option, widget));
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void WorksheetStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element != CE_PushButtonBevel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A tool that is on shows it by its bold caption, not as a button held down.
    QStyleOptionButton button;
    if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        button = *b;
    } else {
        // Only the common fields are available here; the button-specific ones keep their defaults.
        button.QStyleOption::operator=(*option);
    }
    button.state &= ~State_On;
    // Read at every draw, so a changed property shows at the next repaint.
    const QVariant face = widget != nullptr ? widget->property(kFaceColour) : QVariant();
    if (face.isValid()) {
        drawFlatBevel(button, face.value<QColor>(), painter);
    } else {
        QProxyStyle::drawControl(element, &button, painter, widget);
    }
    // Comes last so that neither kind of bevel can paint over the outline.
    if (button.state & State_HasFocus) {
        drawFocusOutline(button.rect, painter);
    }
}

void WorksheetStyle::drawFlatBevel(const QStyleOptionButton& option, QColor fill,
                                   QPainter* painter) const {
    if (option.state & State_Sunken) {
        fill = fill.darker(115);
    }
    const bool focused = (option.state & State_HasFocus) != 0;
    const qreal border = focused ? 2 : 1;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(focused ? QColor(0x38, 0x74, 0xd8) : QColor(0x7a, 0x7a, 0x7a), border));
    painter->setBrush(fill);
    // The pen straddles its path, so moving in by half its width keeps the whole border inside the
    // rectangle.
    const qreal inset = border / 2;
    painter->drawRoundedRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter->restore();
}

// The focus of a push button: a dark outline inside its border, at least 2 pixels wide, far
// darker than any face the worksheet gives a button (its contrast against them is over 3:1).
void WorksheetStyle::drawFocusOutline(const QRect& rect, QPainter* painter) const {
    const qreal width = std::max(2.0, std::round(2 * scale_));
    // Half the width is added because the pen is centred: at scale 1 the inset is 3 + 1 = 4, and
    // the line covers 3 to 5 pixels from the edge.
    const qreal inset = std::max(3.0, std::round(3 * scale_)) + width / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(kFocusOutline), width));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

}  // namespace ui

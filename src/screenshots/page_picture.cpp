#include "page_picture.h"

#include <QPageLayout>
#include <QPainter>

#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/printed_page.h"

namespace screenshots {

namespace {

constexpr int kDotsPerInch = 150;
constexpr double kMetresPerInch = 0.0254;
// Office printers keep a few millimetres of every edge free of ink; the window is scaled to
// what is left, as on such a printer.
constexpr double kPrinterMarginMm = 5;
const QColor kSheetEdge(200, 200, 200);

}  // namespace

QImage printedPagePicture(ui::Form1& window) {
    const QPageLayout layout(
        QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(kPrinterMarginMm, kPrinterMarginMm, kPrinterMarginMm, kPrinterMarginMm),
        QPageLayout::Millimeter);
    const QRect sheet = layout.fullRectPixels(kDotsPerInch);
    const QRect printable = layout.paintRectPixels(kDotsPerInch);

    QImage page(sheet.size(), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(kDotsPerInch / kMetresPerInch);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    page.fill(Qt::white);

    QPainter painter(&page);
    // The printer prints the window with the name label legible, as here.
    window.gamen()->setPrintAppearance(true);
    painter.translate(printable.topLeft());
    const bool painted = ui::paintWindowOnPage(
        painter, printable.size(), [&window](QPainter& p) { window.renderDesignLayout(p); });
    window.gamen()->setPrintAppearance(false);
    painter.resetTransform();
    // Only the edge of the sheet, so that a white page stands out on a white web page.
    painter.setPen(kSheetEdge);
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    painter.end();
    return painted ? page : QImage();
}

}  // namespace screenshots

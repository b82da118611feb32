#include "page_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace ui {

namespace {

// Printers cannot ink the edge of the sheet; a narrow margin keeps the window whole on paper.
constexpr QMarginsF kMarginPoints(10, 10, 10, 10);
// The document's unit: the screen's pixel at the design's 96 dots per inch, so that the window
// is drawn straight onto the page with its fonts at their size. Text, lines and images are not
// held to this grid: positions in a PDF are real numbers.
constexpr int kDocumentResolution = 96;

}  // namespace

QByteArray makePageDocument(const WindowDrawing& drawWindow, const worksheet::PageRequest& page) {
    QByteArray document;
    QBuffer buffer(&document);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return {};
    }
    {
        QPdfWriter writer(&buffer);
        const QString title = QString::fromStdString(page.title);
        writer.setTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(kDocumentResolution);
        const QPageLayout::Orientation orientation =
            page.orientation == worksheet::PageOrientation::landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait;
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), orientation, kMarginPoints, QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return {};
        }
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        const bool painted = paintWindowOnPage(painter, area.size(), drawWindow);
        if (!painter.end() || !painted) {
            return {};
        }
    }
    return document;
}

}  // namespace ui

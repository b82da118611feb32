#include "page_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

#include "form1.h"
#include "printed_page.h"

namespace ui {

namespace {

// Printers cannot ink the edge of the sheet; a narrow margin keeps the window whole on paper.
constexpr QMarginsF kMarginPoints(10, 10, 10, 10);
// The document's unit: the screen's pixel at the design's 96 dots per inch, so that the window
// is drawn straight onto the page with its fonts at their size. Text, lines and images are not
// held to this grid: positions in a PDF are real numbers.
constexpr int kDocumentResolution = 96;

}  // namespace

QByteArray makePageDocument(Form1& window, QPageLayout::Orientation orientation) {
    QByteArray document;
    QBuffer buffer(&document);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return {};
    }
    {
        QPdfWriter writer(&buffer);
        const QString title = window.windowTitle();
        writer.setTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(kDocumentResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), orientation, kMarginPoints, QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return {};
        }
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        const bool painted = paintWindowOnPage(painter, area.size(), window);
        if (!painter.end() || !painted) {
            return {};
        }
    }
    return document;
}

}  // namespace ui

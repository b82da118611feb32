#include "page_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <algorithm>

#include "form1_layout.h"

namespace ui {

namespace {

// Printers cannot ink the edge of the sheet; a narrow margin keeps the window whole on paper.
constexpr QMarginsF kMarginPoints(10, 10, 10, 10);
// The document's unit: the screen's pixel at the design's 96 dots per inch, so that the
// window's fonts, given in points, come out at the size they have on the screen. Text, lines
// and images are not held to this grid: positions in a PDF are real numbers.
constexpr int kDocumentResolution = 96;

}  // namespace

void paintWindowPage(QWidget& window, QPainter& painter, QSizeF area) {
    const QSizeF source(layout::kClientWidth, layout::kClientHeight);
    if (area.isEmpty()) {
        return;
    }
    const double scale = std::min(area.width() / source.width(), area.height() / source.height());
    painter.save();
    painter.translate((area.width() - source.width() * scale) / 2,
                      (area.height() - source.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's PDF engine stores every image as a JPEG unless this hint is on, whatever the image's
    // format: the ink raster would come out with shifted colours and grey halos on the paper.
    // With it, images go in Flate-compressed, pixel for pixel. The widgets' painting leaves
    // the hint alone, so it holds for every image the window draws, the ink's included.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // Drawn straight onto the document's painter, text and lines reach the page as text and
    // vector drawing.
    window.render(&painter, QPoint(), QRegion(0, 0, layout::kClientWidth, layout::kClientHeight));
    painter.restore();
}

QByteArray makePageDocument(QWidget& window, QPageLayout::Orientation orientation) {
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
        paintWindowPage(window, painter, area.size());
        if (!painter.end()) {
            return {};
        }
    }
    return document;
}

}  // namespace ui

#include "printed_page.h"

#include <QPainter>
#include <QPicture>
#include <algorithm>

#include "layout/form1_layout.h"

namespace ui {

namespace {

// The resolution that the window's design is laid out for: on a device of this resolution the
// window's fonts, given in points, have their screen size in the window's pixels.
constexpr int kDesignDotsPerInch = 96;

}  // namespace

bool paintWindowOnPage(QPainter& painter, const QSizeF& printableArea,
                       const WindowDrawing& drawWindow) {
    const QSizeF source(layout::kClientWidth, layout::kClientHeight);
    if (printableArea.isEmpty()) {
        return false;
    }
    const QPaintDevice& page = *painter.device();
    const bool designResolution =
        page.logicalDpiX() == kDesignDotsPerInch && page.logicalDpiY() == kDesignDotsPerInch;
    // On a page of another resolution the window's fonts would come out at that resolution's
    // size: the window is recorded as a picture at its own and played back scaled. Recording
    // encodes every image as PNG and playing back decodes it again, which costs the window's
    // thread some tens of milliseconds; on a page of the design's resolution it is drawn
    // directly.
    QPicture picture;
    if (!designResolution) {
        QPainter recorder;
        if (!recorder.begin(&picture)) {
            return false;
        }
        drawWindow(recorder);
    }

    painter.save();
    const double scale =
        std::min(printableArea.width() / source.width(), printableArea.height() / source.height());
    painter.translate((printableArea.width() - source.width() * scale) / 2,
                      (printableArea.height() - source.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's PDF engine stores every image as a JPEG unless this hint is on, whatever the image's
    // format: the ink raster would come out with shifted colours and grey halos on the paper.
    // With it, images go in Flate-compressed, pixel for pixel. The window's painting leaves
    // the hint alone, so it holds for every image the window draws, the ink's included.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    if (designResolution) {
        // Text and lines reach a PDF page as text and vector drawing.
        drawWindow(painter);
    } else {
        // A picture plays back enlarged by the ratio of the page's resolution to its own;
        // undone here, so that one unit is one pixel of the window.
        painter.scale(double(picture.logicalDpiX()) / page.logicalDpiX(),
                      double(picture.logicalDpiY()) / page.logicalDpiY());
        painter.drawPicture(0, 0, picture);
    }
    painter.restore();
    return true;
}

}  // namespace ui

#include "printed_page.h"

#include <QPainter>
#include <QPicture>
#include <algorithm>

#include "form1.h"

namespace ui {

bool paintWindowOnPage(QPainter& painter, const QSizeF& printableArea, Form1& window) {
    const QSizeF source(layout::kClientWidth, layout::kClientHeight);
    if (printableArea.isEmpty()) {
        return false;
    }
    // Rendering straight onto the printer would turn the whole window into one photograph;
    // recorded as a picture, text and lines reach the page as text and vector drawing.
    QPicture picture;
    {
        QPainter recorder;
        if (!recorder.begin(&picture)) {
            return false;
        }
        window.renderDesignLayout(recorder);
    }

    painter.save();
    const double scale =
        std::min(printableArea.width() / source.width(), printableArea.height() / source.height());
    painter.translate((printableArea.width() - source.width() * scale) / 2,
                      (printableArea.height() - source.height() * scale) / 2);
    painter.scale(scale, scale);
    // A picture plays back enlarged by the ratio of the page's resolution to its own;
    // undone here, so that one unit is one pixel of the window.
    const QPaintDevice& page = *painter.device();
    painter.scale(double(picture.logicalDpiX()) / page.logicalDpiX(),
                  double(picture.logicalDpiY()) / page.logicalDpiY());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's PDF engine stores every image as a JPEG unless this hint is on, whatever the image's
    // format: the ink raster would come out with shifted colours and grey halos on the paper.
    // With it, images go in Flate-compressed, pixel for pixel. Playing the picture back leaves
    // the hint alone, so it holds for every image the window draws, the ink's included.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawPicture(0, 0, picture);
    painter.restore();
    return true;
}

}  // namespace ui

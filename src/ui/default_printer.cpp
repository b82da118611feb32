#include "default_printer.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "form1.h"

namespace ui {

DefaultPrinter::DefaultPrinter() = default;

DefaultPrinter::~DefaultPrinter() {
    finishOpenJob();
}

bool DefaultPrinter::available() const {
    return !QPrinterInfo::defaultPrinter().isNull();
}

void DefaultPrinter::setOrientation(int orientation) {
    if (orientation == 1) {
        orientation_ = QPageLayout::Portrait;
    } else if (orientation == 2) {
        orientation_ = QPageLayout::Landscape;
    }
}

bool DefaultPrinter::print(Form1& window) {
    // Each print is a job of one page: a job left open goes out as it is.
    finishOpenJob();

    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        return false;
    }
    auto printer = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
    const QString title = window.windowTitle();
    printer->setDocName(title.isEmpty() ? QCoreApplication::applicationName() : title);
    printer->setPageOrientation(orientation_);
    printer->setColorMode(QPrinter::Color);
    printer->setFullPage(false);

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

    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get())) {
        return false;
    }
    const QRectF area = printer->pageLayout().paintRectPixels(printer->resolution());
    const QSizeF source(layout::kClientWidth, layout::kClientHeight);
    if (source.isEmpty() || area.isEmpty()) {
        painter->end();
        return false;
    }
    const double scale = std::min(area.width() / source.width(), area.height() / source.height());
    painter->translate((area.width() - source.width() * scale) / 2,
                       (area.height() - source.height() * scale) / 2);
    painter->scale(scale, scale);
    // A picture plays back enlarged by the ratio of the printer's resolution to its own;
    // undone here, so that one unit is one pixel of the window.
    painter->scale(double(picture.logicalDpiX()) / printer->logicalDpiX(),
                   double(picture.logicalDpiY()) / printer->logicalDpiY());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's PDF engine stores every image as a JPEG unless this hint is on, whatever the image's
    // format: the ink raster would come out with shifted colours and grey halos on the paper.
    // With it, images go in Flate-compressed, pixel for pixel. Playing the picture back leaves
    // the hint alone, so it holds for every image the window draws, the ink's included.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    painter->drawPicture(0, 0, picture);

    printer_ = std::move(printer);
    painter_ = std::move(painter);
    return true;
}

bool DefaultPrinter::endJob() {
    if (!painter_) {
        return false;
    }
    // Ending the painter hands the page to CUPS, and Qt drops the answer; CUPS keeps the
    // status of this thread's last request, which is that submission.
    const bool ended = painter_->end();
    const bool accepted = ended && printer_->printerState() != QPrinter::Error &&
                          cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    painter_.reset();
    printer_.reset();
    return accepted;
}

void DefaultPrinter::finishOpenJob() {
    if (painter_) {
        painter_->end();
    }
    painter_.reset();
    printer_.reset();
}

}  // namespace ui

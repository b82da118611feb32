#include "default_printer.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include "form1.h"
#include "printed_page.h"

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

    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get())) {
        return false;
    }
    const QRectF area = printer->pageLayout().paintRectPixels(printer->resolution());
    if (!paintWindowOnPage(*painter, area.size(), window)) {
        painter->end();
        return false;
    }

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

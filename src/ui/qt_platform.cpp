#include "qt_platform.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "form1.h"
#include "gamen_surface.h"

namespace ui {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtPlatform::setDrawWidth(int pixels) {
    surface_->setDrawWidth(pixels);
}

void QtPlatform::drawSegment(float x1, float y1, float x2, float y2, worksheet::Rgb colour) {
    surface_->drawSegment(QPointF(x1, y1), QPointF(x2, y2), QColor(colour.r, colour.g, colour.b));
}

void QtPlatform::clearSurface() {
    surface_->clearInk();
}

void QtPlatform::keepPictureAsBackground() {
    surface_->keepPictureAsBackground();
}

void QtPlatform::showErrorMessage(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Critical, fromUtf8(title), fromUtf8(text), QMessageBox::Ok,
                    &window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string QtPlatform::inputBox(std::string_view prompt, std::string_view title) {
    QInputDialog dialog(&window_);
    dialog.setWindowTitle(fromUtf8(title));
    QString label = fromUtf8(prompt);
    label.replace(QChar('\r'), QChar('\n'));
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

bool QtPlatform::hasDefaultPrinter() {
    return printer_.available();
}

void QtPlatform::setPrinterOrientation(int orientation) {
    printer_.setOrientation(orientation);
}

bool QtPlatform::printWindow() {
    // On the screen the name label is white on white; on paper the name must be legible.
    surface_->setPrintAppearance(true);
    const bool printed = printer_.print(window_);
    surface_->setPrintAppearance(false);
    return printed;
}

bool QtPlatform::endPrintJob() {
    return printer_.endJob();
}

void QtPlatform::endProgram() {
    QCoreApplication::exit(0);
}

worksheet::Platform::InkRecord QtPlatform::markInk() {
    return surface_->markInk();
}

void QtPlatform::exchangeInk(std::uint64_t id) {
    surface_->exchangeInk(id);
}

void QtPlatform::forgetInk(std::uint64_t id) {
    surface_->forgetInk(id);
}

}  // namespace ui

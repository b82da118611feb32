/*
 * Carries out the worksheet's requests with Qt: each box runs its own event loop and the call
 * returns only once the box is closed. The page is made once into page_, and both sending it to
 * print and writing it as a PDF read those same bytes, so makePage() has to come before either.
 * Print jobs and the keeping of work are passed on to printJobs_ and keeper_.
 */
#include "qt_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "page_document.h"
#include "pdf_file.h"
#include "work_keeper.h"

namespace ui {

namespace {

QString fromUtf8(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtPlatform::showErrorMessage(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Critical, fromUtf8(title), fromUtf8(text), QMessageBox::Ok,
                    &window_);
    // Left to itself the box guesses the format, and text that looks like HTML would be rendered
    // as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string QtPlatform::inputBox(std::string_view prompt, std::string_view title) {
    QInputDialog dialog(&window_);
    dialog.setWindowTitle(fromUtf8(title));
    QString label = fromUtf8(prompt);
    // The label breaks lines at a line feed, so "a\rb" shows as two lines; a "\r\n" pair would
    // give an empty line between.
    label.replace(QChar('\r'), QChar('\n'));
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted) {
        // Cancelling gives the same empty string as accepting an empty field; the caller cannot
        // tell them apart.
        return {};
    }
    return dialog.textValue().toStdString();
}

void QtPlatform::startPrintJob() {
    printJobs_->start();
}

void QtPlatform::dropPrintJob() {
    printJobs_->drop();
}

void QtPlatform::makePage(const worksheet::PageRequest& page) {
    page_ = makePageDocument(drawWindow_, page);
}

void QtPlatform::sendPage(const worksheet::PageRequest& page) {
    printJobs_->send(
        page_, page.title.empty() ? QCoreApplication::applicationName().toStdString() : page.title,
        page.fileName);
}

bool QtPlatform::askSaveOrClose(std::string_view text, std::string_view title,
                                std::string_view saveButton, std::string_view closeButton) {
    QMessageBox box(QMessageBox::Critical, fromUtf8(title), fromUtf8(text), QMessageBox::NoButton,
                    &window_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(fromUtf8(saveButton), QMessageBox::AcceptRole);
    QPushButton* close = box.addButton(fromUtf8(closeButton), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape or closing the box counts as the close button, so the result is then false.
    box.setEscapeButton(close);
    box.exec();
    return box.clickedButton() == save;
}

std::string QtPlatform::choosePdfPath(std::string_view proposedFileName, std::string_view title) {
    // The location can be empty or name a folder that does not exist; the home folder stands in
    // for both.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(!documents.isEmpty() && QDir(documents).exists() ? documents
                                                                       : QDir::homePath());
    QFileDialog dialog(&window_, fromUtf8(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // A name typed without a suffix gets one: "work" becomes "work.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(folder.filePath(fromUtf8(proposedFileName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // The path leaves in the file system's own encoding, not necessarily UTF-8; empty means
    // cancelled.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

worksheet::PdfWrite QtPlatform::writePdf(const std::string& path) {
    return writeFileWhole(path, page_);
}

void QtPlatform::endProgram() {
    // Only asks the event loop to return; the code after the call still runs.
    QCoreApplication::exit(0);
}

void QtPlatform::keepWork(std::vector<std::uint8_t> record) {
    if (keeper_ != nullptr) {
        keeper_->keep(std::move(record));
        // Set only when a keeper took the record; takeWorkHandedOver() reads and clears it.
        workHandedOver_ = true;
    }
}

void QtPlatform::forgetWork() {
    if (keeper_ != nullptr) {
        keeper_->forget();
    }
}

}  // namespace ui

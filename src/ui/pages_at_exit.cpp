#include "pages_at_exit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>

#include "pdf_file.h"
#include "printing/pdf_file_name.h"

namespace ui {

namespace {

// Past this many pages of one name in one folder, the folder counts as full.
constexpr int kLastNumber = 999;

// The page in a new file of that folder, or "".
QString writeIntoFolder(const QString& folder, const UnsentPage& page) {
    namespace fs = std::filesystem;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return {};
    }
    const fs::path base(QFile::encodeName(folder).toStdString());
    for (int number = 1; number <= kLastNumber; ++number) {
        const fs::path path = base / worksheet::numberedPdfFileName(page.fileName, number);
        std::error_code ec;
        if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
            continue;
        }
        const worksheet::PdfWrite written = writeNewFile(path.string(), page.document);
        if (written == worksheet::PdfWrite::saved) {
            return QFile::decodeName(QByteArray::fromStdString(path.string()));
        }
        // Made by someone else meanwhile: the next number. Any other failure is the folder's.
        if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
            return {};
        }
    }
    return {};
}

}  // namespace

QString keepPageAtExit(const UnsentPage& page) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString kept = writeIntoFolder(documents, page);
    if (kept.isEmpty() && QDir(documents) != QDir::home()) {
        kept = writeIntoFolder(QDir::homePath(), page);
    }
    const QByteArray name = QByteArray::fromStdString(page.fileName);
    if (kept.isEmpty()) {
        std::fprintf(stderr,
                     "The page %s did not reach the printer and could not be saved in %s or %s.\n",
                     name.constData(), QFile::encodeName(documents).constData(),
                     QFile::encodeName(QDir::homePath()).constData());
    } else {
        std::fprintf(stderr, "The page did not reach the printer; it was saved as %s.\n",
                     QFile::encodeName(kept).constData());
    }
    return kept;
}

}  // namespace ui

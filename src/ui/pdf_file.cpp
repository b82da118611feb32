#include "pdf_file.h"

#include <cerrno>
#include <filesystem>

#include "durable_file.h"

namespace ui {

using worksheet::PdfWrite;

namespace {

PdfWrite failureOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return PdfWrite::folderNotWritable;
        case ENOSPC:
        case EDQUOT:
            return PdfWrite::diskFull;
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case EEXIST:
            return PdfWrite::cannotCreate;
        default:
            return PdfWrite::failed;
    }
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

}  // namespace

PdfWrite writeFileWhole(const std::string& path, const QByteArray& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (bytes.isEmpty() || !target.has_filename()) {
        return bytes.isEmpty() ? PdfWrite::failed : PdfWrite::cannotCreate;
    }
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return PdfWrite::cannotCreate;
    }
    // A saved page is an ordinary document, for others to read too. The temporary's name is
    // short, so that it fits beside a file whose own name is as long as names may be.
    const int error = writeDurably({path, ".pdf-", 0644}, {bytesOf(bytes)});
    return error == 0 ? PdfWrite::saved : failureOf(error);
}

PdfWrite writeNewFile(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return PdfWrite::failed;
    }
    const int error = writeNewFileDurably(path, bytesOf(bytes), 0644);
    return error == 0 ? PdfWrite::saved : failureOf(error);
}

}  // namespace ui

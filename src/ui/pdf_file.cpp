/*
 * Writes a document's bytes to disk in two ways and reports the outcome as a PdfWrite.
 * writeFileWhole fills a temporary file and renames it over the target, so a failed write leaves
 * an existing file untouched; writeNewFile creates the target itself and removes it again on
 * failure. Both sync the data before reporting saved, and both take errno before cleaning up,
 * since close and unlink may change it.
 */
#include "pdf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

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

// A write may take fewer bytes than asked: if 60 of 100 go, the next starts at byte 60 with 40
// left. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

PdfWrite writeFileWhole(const std::string& path, const QByteArray& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A path ending in a slash has no file name and is refused here.
    if (bytes.isEmpty() || !target.has_filename()) {
        return bytes.isEmpty() ? PdfWrite::failed : PdfWrite::cannotCreate;
    }
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return PdfWrite::cannotCreate;
    }
    // The temporary file must be in the target's folder because rename does not work across file
    // systems; a bare "out.pdf" gives ".".
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Short, so that it fits beside a file whose own name is as long as names may be.
    std::string pattern = (folder / ".pdf-XXXXXX").string();
    // mkostemp writes the chosen name back into its argument, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failureOf(errno);
    }
    // mkostemp makes the file for its owner alone; a saved page is an ordinary document.
    ::fchmod(fd, 0644);

    const auto giveUp = [&](int error) {
        ::unlink(temporary.data());
        return failureOf(error);
    };
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return giveUp(error);
    }
    // Closing can still report a write error, so it is checked before the rename makes the file
    // visible under its name.
    if (::close(fd) != 0) {
        return giveUp(errno);
    }
    if (::rename(temporary.data(), target.c_str()) != 0) {
        return giveUp(errno);
    }
    return PdfWrite::saved;
}

PdfWrite writeNewFile(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return PdfWrite::failed;
    }
    // Made by this call or not at all; no file system is asked to link or rename.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Nothing is unlinked here: with O_EXCL a file already at the path belongs to someone else.
    if (fd < 0) {
        return failureOf(errno);
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // The partial file has to go, because writeIntoFolder takes a file still at the path for
        // another's and moves on to the next number.
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return failureOf(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        return failureOf(error);
    }
    return PdfWrite::saved;
}

}  // namespace ui

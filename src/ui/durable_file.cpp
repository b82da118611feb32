/*
 * Puts bytes on the disk under a name in two ways. writeDurably() fills a temporary file beside
 * the target and renames it over the target; writeNewFileDurably() creates the target itself. Both
 * hand the open descriptor to writeAndClose(), which closes it whatever happens, and flush the
 * folder last so that the name lasts too. Errors travel as errno values, copied before a clean-up
 * call can overwrite them.
 */
#include "durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace ui {

namespace {

// mkostemp wants these six letters at the very end of its pattern; removeStrayTemporaries() uses
// their count to tell how long a stray's name is.
constexpr std::string_view kFreshPart = "XXXXXX";

// "a/b" gives "a", "/b" gives "/" rather than an empty string, and "b" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped. On
// false, errno still holds the reason.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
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

// Writes the parts and flushes them; closes the file either way. Gives 0 or the errno.
int writeAndClose(int fd, std::initializer_list<std::span<const std::uint8_t>> parts) {
    int error = 0;
    for (const std::span<const std::uint8_t> part : parts) {
        // After the first failure the remaining parts are skipped, and that first errno is the one
        // returned.
        if (error == 0 && !writeAll(fd, part)) {
            error = errno;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // A file system may tell of a failed write only at the close.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

void flushFolder(const std::string& folder) {
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int writeDurably(const DurableFile& file,
                 std::initializer_list<std::span<const std::uint8_t>> parts) {
    const std::string folder = folderOf(file.path);
    std::string pattern = folder + '/' + file.temporaryPrefix + std::string(kFreshPart);
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    // A name that no file had: mkostemp makes it with O_EXCL, which follows no link.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // mkostemp makes the file with mode 0600; fchmod sets the wanted bits exactly, without the
    // umask.
    int error = ::fchmod(fd, file.permissions) == 0 ? 0 : errno;
    if (error != 0) {
        ::close(fd);
    } else {
        error = writeAndClose(fd, parts);
    }
    // Both names lie in one folder, so the rename need not cross file systems.
    if (error == 0 && ::rename(temporary.data(), file.path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.data());
        return error;
    }
    flushFolder(folder);  // the rename itself
    return 0;
}

int writeNewFileDurably(const std::string& path, std::span<const std::uint8_t> bytes,
                        mode_t permissions) {
    // Made by this call or not at all; no file system is asked to link or rename.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (fd < 0) {
        return errno;
    }
    const int error = writeAndClose(fd, {bytes});
    if (error != 0) {
        ::unlink(path.c_str());
        return error;
    }
    flushFolder(folderOf(path));
    return 0;
}

void removeStrayTemporaries(const std::string& folder, const std::string& temporaryPrefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = ::dirfd(dir);
    // Names are copied and removed after the walk: a dirent may be overwritten by the next
    // readdir, and the folder stays unchanged while it is read.
    std::vector<std::string> strays;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        struct stat st {};
        if (name.size() == temporaryPrefix.size() + kFreshPart.size() &&
            name.starts_with(temporaryPrefix) &&
            ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            strays.emplace_back(name);
        }
    }
    for (const std::string& name : strays) {
        ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace ui

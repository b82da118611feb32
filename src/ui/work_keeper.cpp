#include "work_keeper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "durable_file.h"

namespace ui {

namespace {

// More windows of the worksheet than a pupil ever opens at once.
constexpr int kSlots = 16;
// No record of a worksheet comes near this; a file that large is not one.
constexpr qint64 kLargestRecord = 512LL * 1024 * 1024;

QString recordName(int slot) {
    return slot == 0 ? QStringLiteral("work.kept") : QStringLiteral("work-%1.kept").arg(slot + 1);
}

// Ties a picture to the very bytes of its record (FNV-1a).
std::uint64_t keyOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 1099511628211ULL;
    }
    return h;
}

QString picturePathOf(const QString& record) {
    return record + QStringLiteral(".picture");
}

// The picture file: the key of its record, the picture's size and pixel ratio, its pixels.
struct PictureHeader {
    std::uint64_t key = 0;
    std::int32_t width = 0, height = 0;
    double devicePixelRatio = 1;
};

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// What lies at a name in the state folder, looked at without following a link.
enum class Entry { none, regularFile, other };

Entry entryAt(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) {
        // A name that cannot even be looked at may hold work all the same.
        return errno == ENOENT ? Entry::none : Entry::regularFile;
    }
    return S_ISREG(st.st_mode) ? Entry::regularFile : Entry::other;
}

// Opens a regular file of the state folder for reading; -1 for anything else. Nothing found
// there may hold up the start: a link is not followed, and a named pipe or a device is never
// read (opened without waiting for a writer, it is told by fstat and closed). `notAFile` tells
// which of the two a failure was.
int openRegularFile(const QString& path, bool* notAFile = nullptr) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (notAFile != nullptr) {
        *notAFile = fd >= 0 ? !regular : errno == ELOOP || errno == ENXIO;
    }
    if (fd >= 0 && !regular) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to `most` bytes from the file's start into `into`; false on a read error.
bool readUpTo(int fd, char* into, std::size_t most, std::size_t& read) {
    read = 0;
    while (read < most) {
        const ssize_t n = ::read(fd, into + read, most - read);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        read += static_cast<std::size_t>(n);
    }
    return true;
}

QImage readPicture(const QString& path, std::uint64_t key) {
    const int fd = openRegularFile(path);
    if (fd < 0) {
        return {};
    }
    PictureHeader h;
    std::size_t got = 0;
    struct stat st {};
    QImage picture;
    // Its size tells before anything is made for its pixels (32 bits each, rows unpadded).
    if (readUpTo(fd, reinterpret_cast<char*>(&h), sizeof h, got) && got == sizeof h &&
        h.key == key && h.width > 0 && h.height > 0 && h.width <= 16384 && h.height <= 16384 &&
        ::fstat(fd, &st) == 0 &&
        static_cast<std::uint64_t>(st.st_size) ==
            sizeof h + 4 * static_cast<std::uint64_t>(h.width) * h.height) {
        picture = QImage(h.width, h.height, QImage::Format_RGB32);
        const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
        if (picture.isNull() || sizeof h + bytes != static_cast<std::uint64_t>(st.st_size) ||
            !readUpTo(fd, reinterpret_cast<char*>(picture.bits()), bytes, got) || got != bytes) {
            picture = QImage();
        } else {
            picture.setDevicePixelRatio(h.devicePixelRatio);
        }
    }
    ::close(fd);
    return picture;
}

// Opens and locks a slot's lock file without waiting; -1 when it is taken or cannot be made,
// or when what has its name is no file of ours (a link, a pipe).
int lockSlot(const QString& lockPath) {
    const int fd = ::open(native(lockPath).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The temporary files of a record and of its picture: a fresh name for each write.
std::string temporaryPrefixOf(const QString& path) {
    return native(QFileInfo(path).fileName()).toStdString() + ".new-";
}

std::span<const std::uint8_t> bytesOf(const void* data, std::size_t size) {
    return {static_cast<const std::uint8_t*>(data), size};
}

struct FoundRecord {
    enum class Kind {
        nothing,
        record,
        unreadable,  // a file that could not be opened or read
        notAFile,    // a link, a folder, a named pipe, a socket, a device
    };
    Kind kind = Kind::nothing;
    std::vector<std::uint8_t> bytes;
};

FoundRecord readRecord(const QString& path) {
    using Kind = FoundRecord::Kind;
    if (entryAt(path) == Entry::none) {
        return {};
    }
    bool notAFile = false;
    const int fd = openRegularFile(path, &notAFile);
    if (fd < 0) {
        return {notAFile ? Kind::notAFile : Kind::unreadable, {}};
    }
    struct stat st {};
    FoundRecord found{Kind::unreadable, {}};
    if (::fstat(fd, &st) == 0) {
        // Of a file too large for a record, a little only: the core refuses it, and the shell
        // sets it aside.
        const std::size_t most =
            st.st_size > kLargestRecord ? 64 : static_cast<std::size_t>(st.st_size);
        found.bytes.resize(most);
        std::size_t got = 0;
        if (readUpTo(fd, reinterpret_cast<char*>(found.bytes.data()), most, got)) {
            found.bytes.resize(got);
            found.kind = Kind::record;
        } else {
            found.bytes = {};
        }
    }
    ::close(fd);
    return found;
}

}  // namespace

QString WorkKeeper::programStateFolder() {
    // Relative paths in the variable are to be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    }
    return QDir(state).filePath(QCoreApplication::applicationName());
}

WorkKeeper::WorkKeeper(const QString& folder) : folder_(folder) {
    takeSlot();
    writer_ = std::thread([this] { writeLoop(); });
}

void WorkKeeper::chooseSlot() {
    const QDir dir(folder_);
    const bool made = QDir().mkpath(folder_);
    int freeSlot = -1;
    for (int slot = 0; made && slot < kSlots; ++slot) {
        const QString record = dir.filePath(recordName(slot));
        const Entry entry = entryAt(record);
        // What is no file of ours stays as it is, and so does a slot passed over.
        if (entry == Entry::other || (passedOver_ & (1U << slot)) != 0) {
            continue;
        }
        const bool holdsWork = entry == Entry::regularFile;
        if (!holdsWork && freeSlot >= 0) {
            continue;  // an empty slot is only wanted when no slot with work is free
        }
        const int fd = lockSlot(record + QStringLiteral(".lock"));
        if (fd < 0) {
            continue;
        }
        if (holdsWork) {
            if (freeSlot >= 0) {
                ::close(lockFd_);
            }
            lockFd_ = fd;
            slot_ = slot;
            recordPath_ = record;
            break;
        }
        if (freeSlot < 0) {
            freeSlot = slot;
            lockFd_ = fd;
            slot_ = slot;
            recordPath_ = record;
        } else {
            ::close(fd);
        }
    }
}

void WorkKeeper::takeSlot() {
    for (;;) {
        chooseSlot();
        // A folder that cannot be written (or every slot taken): nothing will be kept, but work
        // left in the first slot still opens.
        if (recordPath_.isEmpty() && (passedOver_ & 1U) != 0) {
            break;
        }
        const QString record =
            !recordPath_.isEmpty() ? recordPath_ : QDir(folder_).filePath(recordName(0));
        FoundRecord found = readRecord(record);
        if (found.kind == FoundRecord::Kind::notAFile && !recordPath_.isEmpty()) {
            leaveSlot();  // it became one since the slot was chosen
            continue;
        }
        found_ = found.kind == FoundRecord::Kind::record;
        unreadable_ = found.kind == FoundRecord::Kind::unreadable;
        kept_ = std::move(found.bytes);
        if (!kept_.empty()) {
            keptPicture_ = readPicture(picturePathOf(record), keyOf(kept_.data(), kept_.size()));
        }
        break;
    }
    if (!recordPath_.isEmpty()) {
        // What a crash of the last program in this slot left half written.
        const std::string folder = native(folder_).toStdString();
        removeStrayTemporaries(folder, temporaryPrefixOf(recordPath_));
        removeStrayTemporaries(folder, temporaryPrefixOf(picturePathOf(recordPath_)));
    }
}

void WorkKeeper::leaveSlot() {
    if (!recordPath_.isEmpty()) {
        passedOver_ |= 1U << slot_;
        ::close(lockFd_);
        lockFd_ = -1;
        recordPath_.clear();
    }
}

void WorkKeeper::passOverSlot() {
    passedOverRecord_ = passedOverRecord_ || found_ || unreadable_;
    if (recordPath_.isEmpty()) {
        passedOver_ |= 1U;  // the first slot, read where no slot could be had
    }
    leaveSlot();
    found_ = unreadable_ = false;
    kept_ = {};
    keptPicture_ = QImage();
    takeSlot();
}

WorkKeeper::~WorkKeeper() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // and with it the lock
    }
}

void WorkKeeper::setAsideKeptRecord() {
    if ((!found_ && !unreadable_) || recordPath_.isEmpty()) {
        return;
    }
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = recordPath_ + QStringLiteral(".bad-") + stamp;
    for (int n = 2; entryAt(aside) != Entry::none; ++n) {
        aside = recordPath_ + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    }
    if (::rename(native(recordPath_).constData(), native(aside).constData()) != 0) {
        // Where it cannot be moved it stays, and nothing is written over it: the slot is given
        // up, and the first keep says that the work is not kept.
        leaveSlot();
    }
}

void WorkKeeper::keep(std::vector<std::uint8_t> record) {
    std::vector<std::uint8_t> dropped;  // freed outside the lock
    {
        const std::lock_guard lock(mutex_);
        if (forgotten_ || forgetWaits_) {
            return;
        }
        if (waiting_) {
            dropped = std::move(*waiting_);
        }
        waiting_ = std::move(record);
        ++handedOver_;
        waitingPicture_.reset();
    }
    wake_.notify_one();
}

void WorkKeeper::keepPicture(QImage picture) {
    {
        const std::lock_guard lock(mutex_);
        if (forgotten_ || forgetWaits_ || handedOver_ == 0) {
            return;
        }
        waitingPicture_ = std::move(picture);
        waitingPictureOf_ = handedOver_;
    }
    wake_.notify_one();
}

void WorkKeeper::forget() {
    {
        const std::lock_guard lock(mutex_);
        waiting_.reset();
        waitingPicture_.reset();
        forgetWaits_ = true;
    }
    wake_.notify_one();
}

void WorkKeeper::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock,
               [this] { return !waiting_ && !waitingPicture_ && !forgetWaits_ && !writing_; });
}

void WorkKeeper::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock,
                   [this] { return waiting_ || waitingPicture_ || forgetWaits_ || stopping_; });
        if (forgetWaits_) {
            forgetWaits_ = false;
            forgotten_ = true;
            writing_ = true;
            lock.unlock();
            removeRecord();
            lock.lock();
            writing_ = false;
        } else if (waiting_) {
            std::vector<std::uint8_t> record = std::move(*waiting_);
            waiting_.reset();
            const std::uint64_t which = handedOver_;
            writing_ = true;
            lock.unlock();
            const bool written = writeRecord(record);
            const std::uint64_t key = keyOf(record.data(), record.size());
            record = {};
            lock.lock();
            writing_ = false;
            if (written) {
                writtenRecord_ = which;
                writtenRecordKey_ = key;
            } else if (!toldFailure_) {
                toldFailure_ = true;
                emit keepingFailed();
            }
        } else if (waitingPicture_) {
            QImage picture = std::move(*waitingPicture_);
            waitingPicture_.reset();
            // Only the picture of the record on the disk; one of a newer record waits for it.
            if (waitingPictureOf_ == writtenRecord_) {
                const std::uint64_t key = writtenRecordKey_;
                writing_ = true;
                lock.unlock();
                writePicture(picture, key);
                picture = QImage();
                lock.lock();
                writing_ = false;
            }
        }
        idle_.notify_all();
        if (stopping_ && !waiting_ && !forgetWaits_) {
            return;
        }
    }
}

bool WorkKeeper::writeRecord(const std::vector<std::uint8_t>& record) {
    if (recordPath_.isEmpty()) {
        return false;
    }
    // On the disk before it takes the record's name: after a power cut the record is the old
    // one or the new one, whole.
    return writeDurably({native(recordPath_).toStdString(), temporaryPrefixOf(recordPath_)},
                        {bytesOf(record.data(), record.size())}) == 0;
}

void WorkKeeper::writePicture(const QImage& picture, std::uint64_t recordKey) {
    if (recordPath_.isEmpty() || picture.format() != QImage::Format_RGB32) {
        return;
    }
    PictureHeader h;
    h.key = recordKey;
    h.width = picture.width();
    h.height = picture.height();
    h.devicePixelRatio = picture.devicePixelRatio();
    // A picture that fails to be written is drawn anew at the next start.
    const QString path = picturePathOf(recordPath_);
    writeDurably({native(path).toStdString(), temporaryPrefixOf(path)},
                 {bytesOf(&h, sizeof h),
                  bytesOf(picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()))});
}

void WorkKeeper::removeRecord() {
    if (recordPath_.isEmpty()) {
        return;
    }
    for (const QString& path : {recordPath_, picturePathOf(recordPath_)}) {
        if (entryAt(path) == Entry::regularFile) {
            ::unlink(native(path).constData());
        }
    }
}

}  // namespace ui

#include "work_keeper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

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

QImage readPicture(const QString& path, std::uint64_t key) {
    QFile file(path);
    PictureHeader h;
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(&h), sizeof h) != sizeof h || h.key != key ||
        h.width <= 0 || h.height <= 0 || h.width > 16384 || h.height > 16384) {
        return {};
    }
    QImage picture(h.width, h.height, QImage::Format_RGB32);
    const qint64 bytes = picture.sizeInBytes();
    if (file.size() != static_cast<qint64>(sizeof h) + bytes ||
        file.read(reinterpret_cast<char*>(picture.bits()), bytes) != bytes) {
        return {};
    }
    picture.setDevicePixelRatio(h.devicePixelRatio);
    return picture;
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Opens and locks a slot's lock file without waiting; -1 when it is taken or cannot be made.
int lockSlot(const QString& lockPath, bool create) {
    const int fd =
        ::open(native(lockPath).constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readRecord(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    if (file.size() > kLargestRecord) {
        // Read a little of it only: the core refuses it, and the shell sets it aside.
        const QByteArray head = file.read(64);
        return std::vector<std::uint8_t>(head.begin(), head.end());
    }
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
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

WorkKeeper::WorkKeeper(const QString& folder) {
    takeSlot(folder);
    writer_ = std::thread([this] { writeLoop(); });
}

void WorkKeeper::takeSlot(const QString& folder) {
    const QDir dir(folder);
    const bool made = QDir().mkpath(folder);
    int freeSlot = -1;
    for (int slot = 0; made && slot < kSlots; ++slot) {
        const QString record = dir.filePath(recordName(slot));
        const QString lock = record + QStringLiteral(".lock");
        const bool holdsWork = QFileInfo::exists(record);
        if (!holdsWork && freeSlot >= 0) {
            continue;  // an empty slot is only wanted when no slot with work is free
        }
        const int fd = lockSlot(lock, true);
        if (fd < 0) {
            continue;
        }
        if (holdsWork) {
            if (freeSlot >= 0) {
                ::close(lockFd_);
            }
            lockFd_ = fd;
            recordPath_ = record;
            break;
        }
        if (freeSlot < 0) {
            freeSlot = slot;
            lockFd_ = fd;
            recordPath_ = record;
        } else {
            ::close(fd);
        }
    }
    // A folder that cannot be written (or every slot taken): nothing will be kept, but work
    // left in the first slot still opens.
    const QString record = !recordPath_.isEmpty() ? recordPath_ : dir.filePath(recordName(0));
    std::optional<std::vector<std::uint8_t>> found = readRecord(record);
    found_ = found.has_value();
    kept_ = found ? std::move(*found) : std::vector<std::uint8_t>();
    if (!kept_.empty()) {
        keptPicture_ = readPicture(picturePathOf(record), keyOf(kept_.data(), kept_.size()));
    }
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
    if (!found_ || recordPath_.isEmpty()) {
        return;
    }
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = recordPath_ + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = recordPath_ + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    }
    QFile::rename(recordPath_, aside);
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
    const QByteArray target = native(recordPath_);
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // On the disk before it takes the record's name: after a power cut the record is the old
    // one or the new one, whole.
    const bool written = writeAll(fd, record.data(), record.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    const QByteArray folder = native(QFileInfo(recordPath_).absolutePath());
    if (const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dirFd >= 0) {
        ::fsync(dirFd);  // the rename itself
        ::close(dirFd);
    }
    return true;
}

void WorkKeeper::writePicture(const QImage& picture, std::uint64_t recordKey) {
    if (recordPath_.isEmpty() || picture.format() != QImage::Format_RGB32) {
        return;
    }
    // Not flushed to the disk: a picture lost or torn by a power cut is drawn anew.
    const QByteArray target = native(picturePathOf(recordPath_));
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    PictureHeader h;
    h.key = recordKey;
    h.width = picture.width();
    h.height = picture.height();
    h.devicePixelRatio = picture.devicePixelRatio();
    const bool written =
        writeAll(fd, reinterpret_cast<const std::uint8_t*>(&h), sizeof h) &&
        writeAll(fd, picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
    }
}

void WorkKeeper::removeRecord() {
    if (recordPath_.isEmpty()) {
        return;
    }
    const QByteArray target = native(recordPath_);
    for (const QByteArray& path :
         {target + ".new", target, target + ".picture", target + ".picture.new"}) {
        ::unlink(path.constData());
    }
}

}  // namespace ui

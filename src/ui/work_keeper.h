#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ui {

// Keeps the pupil's work on the disk, so that it outlives a crash, a killed program, a power
// cut or a window closed by its title bar: a record file in the program's folder of the
// user's state folder, written by a thread of its own into a temporary file that is flushed
// to the disk and then renamed into place. The window's thread only hands the record over;
// while one is being written, a newer one replaces whatever was still waiting.
//
// Each running program holds a slot of its own: the record `work.kept` (then `work-2.kept`,
// `work-3.kept` ...) and beside it a lock file that the program holds locked (flock) while it
// runs. A second program finds the first slot locked and takes the next free one, so that two
// windows never write into the same record; after a crash of both, the next two starts bring
// both back. A program that starts alone prefers a free slot that holds work.
//
// Nothing found in the folder is followed, waited for or written over: a slot whose record is
// no regular file (a link, a folder, a named pipe) is left as it is, and every file is written
// under a fresh name of its own before it is renamed into place.
class WorkKeeper : public QObject {
    Q_OBJECT
  public:
    // The program's folder in the user's state folder: $XDG_STATE_HOME/<program>, by default
    // ~/.local/state/<program>.
    static QString programStateFolder();

    // Takes a slot in the folder (made when missing) and reads the work it holds. Where the
    // folder cannot be written, nothing will be kept: the first keep() says so.
    explicit WorkKeeper(const QString& folder);
    // Writes what still waits to be written, then stops.
    ~WorkKeeper() override;
    WorkKeeper(const WorkKeeper&) = delete;
    WorkKeeper& operator=(const WorkKeeper&) = delete;

    // Whether a record was found when the keeper was made (an empty file too: a record cut
    // short), and its bytes.
    bool foundRecord() const { return found_; }
    const std::vector<std::uint8_t>& keptRecord() const { return kept_; }
    // Whether the slot holds a record that could not be read (no permission, a read error):
    // it is set aside like one that cannot be opened.
    bool recordUnreadable() const { return unreadable_; }
    // The record found could not be opened or read: it is renamed beside
    // (work.kept.bad-<time>), never deleted, so that nothing of it is lost and the next keep
    // starts afresh. Where it cannot be renamed, the slot is given up: nothing is kept.
    void setAsideKeptRecord();
    // Leaves the slot and the record found in it as they are, for another program to find,
    // and takes another slot (with the work found there).
    void passOverSlot();
    // Whether passOverSlot() left a record behind.
    bool passedOverRecord() const { return passedOverRecord_; }

    // Hands the record to the writer and returns at once.
    void keep(std::vector<std::uint8_t> record);
    // The picture of the ink of the record handed last, kept beside it as a cache: the next
    // start shows it at once instead of drawing every stroke again. Written only for that
    // record, and read only with it.
    void keepPicture(QImage picture);
    // The picture kept with the record found, or none.
    QImage keptPicture() const { return keptPicture_; }
    // Ends the work for good: whatever waits is dropped, and the record is removed once the
    // writer has stopped writing it. Nothing is kept after it.
    void forget();
    // Waits until the writer has done everything handed to it so far (for tests and
    // benchmarks).
    void waitUntilWritten();

    QString recordPath() const { return recordPath_; }

  signals:
    // A record could not be written (a folder that cannot be written, a full disk). Sent
    // from the writer's thread: connect it queued.
    void keepingFailed();

  private:
    void chooseSlot();
    void takeSlot();
    void leaveSlot();
    void writeLoop();
    bool writeRecord(const std::vector<std::uint8_t>& record);
    void writePicture(const QImage& picture, std::uint64_t recordKey);
    void removeRecord();

    QString folder_;
    QString recordPath_;  // empty when no slot could be had
    int lockFd_ = -1;
    int slot_ = 0;
    std::uint32_t passedOver_ = 0;  // a bit for each slot left alone
    bool found_ = false;
    bool unreadable_ = false;
    bool passedOverRecord_ = false;
    std::vector<std::uint8_t> kept_;
    QImage keptPicture_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::vector<std::uint8_t>> waiting_;
    std::uint64_t handedOver_ = 0;  // records handed to the writer so far
    std::optional<QImage> waitingPicture_;
    std::uint64_t waitingPictureOf_ = 0;  // the record that picture belongs to
    std::uint64_t writtenRecord_ = 0;     // the last record written whole
    std::uint64_t writtenRecordKey_ = 0;  // and its key
    bool writing_ = false;
    bool forgetWaits_ = false;
    bool forgotten_ = false;
    bool stopping_ = false;
    bool toldFailure_ = false;
    std::thread writer_;
};

}  // namespace ui

// The desktop keeps the pupil's work in the state folder: real programs of the worksheet,
// killed, closed and quit, and the next start with the same state folder and window size.
//
// A program here is this suite started again as a child (the disabled test at the end, with
// the script to play in its environment): the window and the keeper of the desktop program,
// worked with real mouse events.
#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "session/kept_work.h"
#include "support/name_on_page.h"
#include "support/qt_app.h"
#include "support/surface_pointer.h"
#include "ui/form1.h"
#include "ui/gamen_surface.h"
#include "ui/window_scale.h"
#include "ui/work_keeper.h"

namespace {

namespace ws = worksheet;
using Opened = ws::Session::Opened;

constexpr const char* kScriptVariable = "WORKSHEET_TEST_SCRIPT";
constexpr const char* kPictureVariable = "WORKSHEET_TEST_PICTURE";

// Every program here has its window at the same size, not the design's: the ink is drawn at
// the shown scale.
constexpr double kWindowScale = 1.5;

std::unique_ptr<ui::Form1> openWindow(std::unique_ptr<ui::WorkKeeper> keeper) {
    auto form = std::make_unique<ui::Form1>(std::move(keeper));
    form->resize(ui::designSizeAt(kWindowScale));
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The ink drawn anew at the window's scale once its size has settled.
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form->gamen()->inkSettled(); }));
    EXPECT_EQ(form->gamen()->scale(), kWindowScale);
    return form;
}

void clickButton(ui::Form1& form, const char* name) {
    auto* b = form.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Within the focus frame along the edges, which follows the focus, not the work.
QImage surfacePicture(ui::Form1& form) {
    const int m = static_cast<int>(std::ceil(4 * form.gamen()->scale()));
    const QRect within = form.gamen()->rect().adjusted(m, m, -m, -m);
    return form.gamen()->grab(within).toImage().convertToFormat(QImage::Format_RGB32);
}

// The work of the scripts: a figure with P placed, a line through it, and a stroke of the pen.
void figureAndStroke(ui::Form1& form) {
    ws::testing::SurfacePointer pointer(form.gamen());
    const double s = form.gamen()->scale();
    clickButton(form, "Command4");
    pointer.click(QPointF(600, 300) * s);
    clickButton(form, "Command7");
    pointer.click(QPointF(775, 325) * s);
    clickButton(form, "Command3");
    clickButton(form, "Option1_5");  // thick green
    pointer.stroke({QPointF(100, 500) * s, QPointF(300, 420) * s, QPointF(420, 560) * s});
    // The page under a name (Ctrl+S, its file not saved): the ink so far becomes the
    // background, and the name stands on the surface.
    worksheet::testing::putNameOnPage(form, QStringLiteral("花子"));
    clickButton(form, "Option1_2");  // thin blue
    pointer.stroke({QPointF(150, 450) * s, QPointF(350, 600) * s});
}

// More strokes than the surface draws on one by one after a change: the next start draws them
// all from the record.
void strokes(ui::Form1& form) {
    ws::testing::SurfacePointer pointer(form.gamen());
    const double s = form.gamen()->scale();
    clickButton(form, "Command3");
    for (int i = 0; i < 70; ++i) {
        const QPointF from(700 + 4 * i, 100 + 3 * i);
        pointer.stroke({from * s, (from + QPointF(60, 20)) * s});
    }
}

// A program of the worksheet that plays a script, tells its picture, and then waits to be
// killed, or ends as the script says.
class Program {
  public:
    Program(const QString& stateHome, const char* script, const QString& picture) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
        env.insert(QString::fromLatin1(kScriptVariable), QString::fromLatin1(script));
        env.insert(QString::fromLatin1(kPictureVariable), picture);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ProgramOfTheWorksheet.DISABLED_Plays"),
                        QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Whether the script has played and its work is on the disk.
    bool waitUntilPlayed() {
        for (;;) {
            while (process_.canReadLine()) {
                if (process_.readLine().startsWith("played")) {
                    return true;
                }
            }
            if (!process_.waitForReadyRead(30000)) {
                return false;
            }
        }
    }
    void killHard() {
        process_.kill();  // SIGKILL
        process_.waitForFinished();
    }
    bool endsWell() { return process_.waitForFinished(30000) && process_.exitCode() == 0; }

  private:
    QProcess process_;
};

class KeptWork : public ::testing::Test {
  protected:
    void SetUp() override {
        ws::testing::qtApp();
        ASSERT_TRUE(home_.isValid());
        folder_ = QDir(home_.path()).filePath(QStringLiteral("inscribed-angle-worksheet"));
    }

    QString picture(const char* name) const { return QDir(home_.path()).filePath(name); }
    std::unique_ptr<ui::WorkKeeper> keeper() const {
        return std::make_unique<ui::WorkKeeper>(folder_);
    }
    QImage initialScreen() const { return surfacePicture(*openWindow(nullptr)); }

    QTemporaryDir home_;
    QString folder_;
};

// A program killed with SIGKILL, or its window closed, comes back as it was; after "終了" the
// next start shows the initial screen.
TEST_F(KeptWork, TheNextStartShowsWhatTheLastLeftUnlessItQuit) {
    const struct {
        const char* script;
        bool killed;
        bool comesBack;
    } cases[] = {
        {"figure-and-stroke", true, true},
        {"figure-and-stroke-then-close", false, true},
        {"figure-and-stroke-then-quit", false, false},
    };
    const QImage initial = initialScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const QString left = picture("left.png");
        {
            Program program(home_.path(), c.script, left);
            ASSERT_TRUE(program.waitUntilPlayed());
            if (c.killed) {
                program.killHard();
            } else {
                ASSERT_TRUE(program.endsWell());
            }
        }
        const QImage leftBehind(left);
        ASSERT_FALSE(leftBehind.isNull());
        ASSERT_FALSE(leftBehind == initial);

        auto form = openWindow(keeper());
        EXPECT_EQ(form->session().opened(), c.comesBack ? Opened::restored : Opened::fresh);
        EXPECT_TRUE(surfacePicture(*form) ==
                    (c.comesBack ? leftBehind.convertToFormat(QImage::Format_RGB32) : initial))
            << "the surface is not what the last program left";
        // The pupil goes on from there: a stroke drawn is undone, and nothing before it.
        strokes(*form);
        EXPECT_TRUE(form->session().undo());
        form->refresh();
        if (c.comesBack) {
            EXPECT_TRUE(surfacePicture(*form) == leftBehind.convertToFormat(QImage::Format_RGB32));
        }
        form.reset();
        QFile::remove(QDir(folder_).filePath(QStringLiteral("work.kept")));
    }
}

// Two programs at once keep two records; after a crash of both, the next two starts bring
// both back.
TEST_F(KeptWork, TwoProgramsAtOnceKeepBothWorks) {
    const QString first = picture("first.png"), second = picture("second.png");
    {
        Program a(home_.path(), "figure-and-stroke", first);
        ASSERT_TRUE(a.waitUntilPlayed());
        Program b(home_.path(), "stroke", second);
        ASSERT_TRUE(b.waitUntilPlayed());
        a.killHard();
        b.killHard();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(folder_).filePath(QStringLiteral("work.kept"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder_).filePath(QStringLiteral("work-2.kept"))));

    auto one = openWindow(keeper());
    auto two = openWindow(keeper());
    EXPECT_EQ(one->session().opened(), Opened::restored);
    EXPECT_EQ(two->session().opened(), Opened::restored);
    const QImage a(first), b(second);
    const QImage p = surfacePicture(*one), q = surfacePicture(*two);
    EXPECT_TRUE((p == a.convertToFormat(QImage::Format_RGB32) &&
                 q == b.convertToFormat(QImage::Format_RGB32)) ||
                (p == b.convertToFormat(QImage::Format_RGB32) &&
                 q == a.convertToFormat(QImage::Format_RGB32)))
        << "the two works did not both come back";
}

// A record that cannot be opened (foreign bytes, an empty file): the initial screen, and the
// record renamed beside, whole.
TEST_F(KeptWork, ABadRecordIsSetAsideAndTheInitialScreenOpens) {
    const QImage initial = initialScreen();
    const QByteArray bads[] = {
        QByteArray("not the work of a worksheet") + QByteArray(100, '\xff'),
        QByteArray(),
    };
    for (const QByteArray& bad : bads) {
        SCOPED_TRACE(bad.size());
        ASSERT_TRUE(QDir().mkpath(folder_));
        for (const QString& old : QDir(folder_).entryList(QDir::Files)) {
            QFile::remove(QDir(folder_).filePath(old));
        }
        {
            QFile file(QDir(folder_).filePath(QStringLiteral("work.kept")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bad);
        }
        auto form = openWindow(keeper());
        EXPECT_EQ(form->session().opened(), Opened::recordRefused);
        EXPECT_TRUE(surfacePicture(*form) == initial);
        const QStringList aside =
            QDir(folder_).entryList({QStringLiteral("work.kept.bad-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << QDir(folder_).entryList().join(' ').toStdString();
        QFile kept(QDir(folder_).filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bad);
        EXPECT_FALSE(QFileInfo::exists(QDir(folder_).filePath(QStringLiteral("work.kept"))));
    }
}

// The file's bytes, or "" when it cannot be read.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a name is (a file, a link, a folder, a pipe), the name not followed.
mode_t typeAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The record of a worksheet with a figure and a stroke.
QByteArray someRecord() {
    auto form = openWindow(nullptr);
    figureAndStroke(*form);
    const std::vector<std::uint8_t> record = ws::keptWork(ws::dataOf(form->worksheet()));
    return QByteArray(reinterpret_cast<const char*>(record.data()),
                      static_cast<qsizetype>(record.size()));
}

// Answers every box that opens with OK and counts those of keeping the work, by their text.
class KeepingBoxes {
  public:
    KeepingBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (box->windowTitle() == QStringLiteral("作業の保存")) {
                    texts_.push_back(box->text().toStdString());
                }
                box->accept();
            }
        });
        timer_.start(5);
    }
    const std::vector<std::string>& texts() const { return texts_; }

  private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

// As root, who reads any file, this thread may not while it lives: a file of no permissions
// cannot be opened then, as for anyone else.
class NoReadingPastPermissions {
  public:
    NoReadingPastPermissions() {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~NoReadingPastPermissions() {
        if (lowered_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    NoReadingPastPermissions(const NoReadingPastPermissions&) = delete;
    NoReadingPastPermissions& operator=(const NoReadingPastPermissions&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A record that exists but cannot be read is set aside whole, never written over.
TEST_F(KeptWork, ARecordThatCannotBeReadIsSetAsideAndNotWrittenOver) {
    const QByteArray record = someRecord();
    ASSERT_TRUE(QDir().mkpath(folder_));
    const QString path = QDir(folder_).filePath(QStringLiteral("work.kept"));
    writeFile(path, record);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    std::unique_ptr<ui::WorkKeeper> keeper;
    {
        const NoReadingPastPermissions noReading;
        ASSERT_LT(::open(QFile::encodeName(path).constData(), O_RDONLY), 0)
            << "the record can still be read";
        keeper = this->keeper();
    }
    EXPECT_TRUE(keeper->recordUnreadable());
    auto form = openWindow(std::move(keeper));
    EXPECT_EQ(form->session().opened(), Opened::fresh);
    strokes(*form);
    form->workKeeper()->waitUntilWritten();

    const QStringList aside =
        QDir(folder_).entryList({QStringLiteral("work.kept.bad-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << QDir(folder_).entryList().join(' ').toStdString();
    EXPECT_EQ(bytesOf(QDir(folder_).filePath(aside.front())), record);
    EXPECT_EQ(form->workKeeper()->recordPath(), path);
    EXPECT_NE(bytesOf(path), record);
}

// What is no file of the worksheet's at a record's or a picture's name is left as it is, and
// the start waits for none of it: the window opens and the work is kept in another slot.
TEST_F(KeptWork, WhatIsNoRecordInTheStateFolderIsLeftAloneAndHoldsUpNothing) {
    const QByteArray record = someRecord();
    const QString elsewhere = picture("elsewhere.kept");
    const auto at = [this](const char* name) { return QDir(folder_).filePath(name); };
    const struct {
        const char* what;
        std::function<void()> make;
        const char* keptIn;
        Opened opened;
    } cases[] = {
        {"a named pipe", [&] { ::mkfifo(QFile::encodeName(at("work.kept")).constData(), 0600); },
         "work-2.kept", Opened::fresh},
        {"a folder", [&] { QDir().mkpath(at("work.kept")); }, "work-2.kept", Opened::fresh},
        {"a link to a record",
         [&] {
             writeFile(elsewhere, record);
             QFile::link(elsewhere, at("work.kept"));
         },
         "work-2.kept", Opened::fresh},
        {"a named pipe at the picture",
         [&] {
             writeFile(at("work.kept"), record);
             ::mkfifo(QFile::encodeName(at("work.kept.picture")).constData(), 0600);
         },
         "work.kept", Opened::restored},
        {"a link at the lock",
         [&] {
             writeFile(at("work.kept"), record);
             QFile::link(elsewhere, at("work.kept.lock"));
         },
         "work-2.kept", Opened::fresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder_).removeRecursively();
        QFile::remove(elsewhere);
        ASSERT_TRUE(QDir().mkpath(folder_));
        c.make();
        const QStringList before = QDir(folder_).entryList(QDir::AllEntries | QDir::System);
        const mode_t found = typeAt(at("work.kept"));
        // Should the start wait on a pipe, a writer comes after a while and lets it go on.
        std::atomic<bool> started{false}, rescued{false};
        std::thread rescuer([&] {
            for (int i = 0; i < 100 && !started; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            for (const char* name : {"work.kept", "work.kept.picture", "work.kept.lock"}) {
                if (!started) {
                    const int fd =
                        ::open(QFile::encodeName(at(name)).constData(), O_WRONLY | O_NONBLOCK);
                    rescued = rescued || fd >= 0;
                    ::close(fd);
                }
            }
        });
        auto keeper = this->keeper();
        started = true;
        rescuer.join();
        EXPECT_FALSE(rescued) << "the start waited on a named pipe";
        auto form = openWindow(std::move(keeper));
        EXPECT_EQ(form->session().opened(), c.opened);
        strokes(*form);
        form->workKeeper()->waitUntilWritten();
        EXPECT_EQ(QFileInfo(form->workKeeper()->recordPath()).fileName(),
                  QString::fromLatin1(c.keptIn));
        QStringList now = QDir(folder_).entryList(QDir::AllEntries | QDir::System);
        for (const QString& added :
             {QStringLiteral("work-2.kept"), QStringLiteral("work-2.kept.lock"),
              QStringLiteral("work-2.kept.picture"), QStringLiteral("work.kept.lock"),
              QStringLiteral("work.kept.picture")}) {
            if (!before.contains(added)) {
                now.removeAll(added);
            }
        }
        EXPECT_EQ(now, before) << "something found in the folder was moved or removed";
        EXPECT_EQ(typeAt(at("work.kept")), found);
        if (QFileInfo::exists(elsewhere)) {
            EXPECT_EQ(bytesOf(elsewhere), record);
        }
    }
}

// A record of a newer version of the program stays where it is, for that version to open; this
// one says so once and keeps its work in another slot, where the next start finds it.
TEST_F(KeptWork, ARecordOfANewerVersionIsLeftInItsPlaceAndAnotherSlotKeepsTheWork) {
    QByteArray newer = someRecord();
    newer[4] = static_cast<char>(ws::kKeptWorkVersion + 1);
    ASSERT_EQ(ws::keptVersionOf(std::span(reinterpret_cast<const std::uint8_t*>(newer.constData()),
                                          static_cast<std::size_t>(newer.size()))),
              ws::KeptVersion::newerVersion);
    ASSERT_TRUE(QDir().mkpath(folder_));
    const QString path = QDir(folder_).filePath(QStringLiteral("work.kept"));
    writeFile(path, newer);
    for (const Opened expected : {Opened::fresh, Opened::restored}) {
        SCOPED_TRACE(expected == Opened::fresh ? "the first start" : "the next start");
        const KeepingBoxes boxes;
        auto form = openWindow(keeper());
        EXPECT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.texts().empty(); }));
        EXPECT_EQ(form->session().opened(), expected);
        strokes(*form);
        form->workKeeper()->waitUntilWritten();
        QTest::qWait(50);
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{std::string(ws::kKeptByNewerVersionMessage)});
        EXPECT_EQ(QFileInfo(form->workKeeper()->recordPath()).fileName(),
                  QStringLiteral("work-2.kept"));
        EXPECT_EQ(bytesOf(path), newer);
        EXPECT_TRUE(QDir(folder_).entryList({QStringLiteral("*.bad-*")}).isEmpty());
    }
}

// The keeper's files are written under fresh names of their own: links found at the names of
// temporary files, old and plausible, are never followed, and what they point to stays as it
// was. A crash's own leftovers go; what only looks like them stays.
TEST_F(KeptWork, LinksAtTheNamesOfTemporaryFilesAreNeverFollowed) {
    ASSERT_TRUE(QDir().mkpath(folder_));
    const auto at = [this](const QString& name) { return QDir(folder_).filePath(name); };
    const QString target = picture("target");
    writeFile(target, "not to be written");
    const QStringList links = {
        QStringLiteral("work.kept.new"),          QStringLiteral("work.kept.picture.new"),
        QStringLiteral("work.kept.new-AAAAAA"),   QStringLiteral("work.kept.picture.new-AAAAAA"),
        QStringLiteral(".work.kept.new"),         QStringLiteral("work.kept.tmp"),
        QStringLiteral("work-2.kept.new-AAAAAA"),
    };
    for (const QString& name : links) {
        ASSERT_TRUE(QFile::link(target, at(name)));
    }
    writeFile(at(QStringLiteral("work.kept.new-BBBBBB")), "a crash's leftover");
    writeFile(at(QStringLiteral("work.kept.new-BBBBBBB")), "another file");
    {
        auto form = openWindow(keeper());
        figureAndStroke(*form);
        form->workKeeper()->waitUntilWritten();  // the record and its picture
        EXPECT_TRUE(QFileInfo(at(QStringLiteral("work.kept.picture"))).isFile());
    }
    auto form = openWindow(keeper());
    EXPECT_EQ(form->session().opened(), Opened::restored);
    EXPECT_EQ(bytesOf(target), "not to be written");
    for (const QString& name : links) {
        EXPECT_TRUE(QFileInfo(at(name)).isSymLink()) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("work.kept.new-BBBBBB"))));
    EXPECT_EQ(bytesOf(at(QStringLiteral("work.kept.new-BBBBBBB"))), "another file");
}

// Where nothing can be written, the worksheet works as before and says once that the work
// will not be kept.
class UnwritableStateFolder : public KeptWork {
  protected:
    void TearDown() override {
        if (mounted_) {
            std::system(
                ("umount " + home_.path().toStdString() + "/inscribed-angle-worksheet").c_str());
        }
        ::chmod(QFile::encodeName(folder_).constData(), 0700);
    }

    // The folder read-only: as root (who writes anywhere) a read-only file system there.
    void makeReadOnly() {
        ASSERT_TRUE(QDir().mkpath(folder_));
        if (::geteuid() == 0) {
            const std::string at = QFile::encodeName(folder_).toStdString();
            ASSERT_EQ(std::system(("mount -t tmpfs -o ro,size=64k worksheet-test " + at).c_str()),
                      0);
            mounted_ = true;
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(folder_).constData(), 0500), 0);
        }
    }
    // The folder on a file system with no room left.
    void makeFull() {
        ASSERT_TRUE(QDir().mkpath(folder_));
        if (::geteuid() != 0) {
            GTEST_SKIP() << "a full file system needs root";
        }
        const std::string at = QFile::encodeName(folder_).toStdString();
        ASSERT_EQ(std::system(("mount -t tmpfs -o size=64k worksheet-test " + at).c_str()), 0);
        mounted_ = true;
        QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
        }
    }

    // Works the window and counts the boxes "作業の保存" it opens.
    int boxesWhileWorking(ui::Form1& form) {
        int boxes = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes += box->windowTitle() == QStringLiteral("作業の保存") ? 1 : 0;
                EXPECT_FALSE(box->text().isEmpty());
                box->accept();
            }
        });
        answer.start(5);
        figureAndStroke(form);
        QTest::qWait(200);  // the failures come back from the writer
        clickButton(form, "Command1");
        strokes(form);
        QTest::qWait(200);
        return boxes;
    }

    bool mounted_ = false;
};

TEST_F(UnwritableStateFolder, AReadOnlyFolderTellsOnceAndTheWorksheetWorks) {
    makeReadOnly();
    auto form = openWindow(keeper());
    EXPECT_EQ(boxesWhileWorking(*form), 1);
    EXPECT_EQ(form->worksheet().state.memoOn, 1);
    EXPECT_FALSE(form->worksheet().ink.blank());
    EXPECT_TRUE(form->session().undo());
}

TEST_F(UnwritableStateFolder, AFullDiskTellsOnceAndTheWorksheetWorks) {
    makeFull();
    auto form = openWindow(keeper());
    EXPECT_EQ(boxesWhileWorking(*form), 1);
    EXPECT_FALSE(form->worksheet().ink.blank());
}

// The program of the tests above, started as a child; not run on its own.
TEST(ProgramOfTheWorksheet, DISABLED_Plays) {
    ws::testing::qtApp();
    const std::string script = std::getenv(kScriptVariable) ? std::getenv(kScriptVariable) : "";
    auto form = openWindow(std::make_unique<ui::WorkKeeper>(ui::WorkKeeper::programStateFolder()));
    if (script == "stroke") {
        strokes(*form);
    } else {
        figureAndStroke(*form);
    }
    form->workKeeper()->waitUntilWritten();
    ASSERT_TRUE(surfacePicture(*form).save(qEnvironmentVariable(kPictureVariable), "PNG"));
    if (script == "figure-and-stroke-then-quit") {
        clickButton(*form, "Command2");  // "終了"
    } else if (script == "figure-and-stroke-then-close") {
        form->close();  // as by the title bar
    }
    std::printf("played\n");
    std::fflush(stdout);
    if (script.ends_with("then-quit") || script.ends_with("then-close")) {
        form.reset();  // as the program ends
        return;
    }
    for (;;) {
        QTest::qWait(1000);  // until killed
    }
}

}  // namespace

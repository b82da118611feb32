// The desktop keeps the pupil's work in the state folder: real programs of the worksheet,
// killed, closed and quit, and the next start with the same state folder and window size.
//
// A program here is this suite started again as a child (the disabled test at the end, with
// the script to play in its environment): the window and the keeper of the desktop program,
// worked with real mouse events.
#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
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
#include <cstdlib>
#include <memory>
#include <string>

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

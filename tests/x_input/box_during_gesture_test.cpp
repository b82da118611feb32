// The desktop program on a private X server, worked with real X input (xdotool): a box that
// opens while the left button is held on the surface takes the gesture with it, and leaves
// the surface ready for the next press. The box's
// modal grab is part of what is tested, which Qt's test functions never go through.
//
// The work is read from the record the program keeps in its state folder, after a click of a
// pen button that tells when the program has taken every event before it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <vector>

#include "layout/form1_layout.h"
#include "session/kept_work.h"
#include "session/session.h"
#include "support/recording_platform.h"
#include "support/silent_print_server.h"

namespace {

namespace ws = worksheet;

bool waitFor(const std::function<bool()>& done, int milliseconds = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// A point of the design: the window opens at the design's size on a screen that holds it.
struct At {
    int x, y;
};

At centreOf(const layout::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

At onSurface(int x, int y) {
    return {layout::kGamen.x + x, layout::kGamen.y + y};
}

// The control's rectangle by its name in the layout table.
layout::Rect controlRect(std::string_view name) {
    for (const auto& c : layout::kCommandButtons) {
        if (c.name == name) {
            return c.place;
        }
    }
    for (const auto& o : layout::kOptionButtons) {
        if (o.name == name) {
            return o.place;
        }
    }
    ADD_FAILURE() << "no control " << name;
    return {};
}

// The option buttons' rectangles overlap their neighbours on the right: a click near the
// left edge, on the round button, is on the one named.
At roundButtonOf(std::string_view name) {
    const layout::Rect r = controlRect(name);
    return {r.x + 6, r.y + r.height / 2};
}

class DesktopOnX : public ::testing::Test {
  public:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_TRUE(home_.isValid());
        startServer();
        startProgram();
    }
    void TearDown() override {
        for (QProcess* p : {&program_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    void startServer() {
        // The server picks a free display and tells its number.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1600x900x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(server_.waitForStarted());
        ASSERT_TRUE(waitFor([this] {
            server_.waitForReadyRead(100);
            return server_.canReadLine();
        }));
        display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("DISPLAY"), display_);
    }

    // `printServer`: the socket of the print server, by default one where nobody listens (no
    // printer).
    void startProgram(const QString& printServer = {}) {
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home_.path());
        // A print server where nobody listens: no printer.
        env.insert(
            QStringLiteral("CUPS_SERVER"),
            printServer.isEmpty() ? home_.filePath(QStringLiteral("nobody.sock")) : printServer);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QStringLiteral(WORKSHEET_DESKTOP_PROGRAM), {});
        ASSERT_TRUE(program_.waitForStarted());
        ASSERT_TRUE(waitFor([this] { return visibleWindows().size() == 1; }));
        window_ = visibleWindows().front();
        // The shell's numbers: X, Y, WIDTH, HEIGHT ...
        const QStringList geometry =
            xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window_})
                .split(QLatin1Char('\n'));
        const auto value = [&geometry](const char* key) {
            for (const QString& line : geometry) {
                if (line.startsWith(QLatin1String(key) + QLatin1Char('='))) {
                    return line.section(QLatin1Char('='), 1).toInt();
                }
            }
            return -1;
        };
        origin_ = {value("X"), value("Y")};
        ASSERT_EQ(value("WIDTH"), layout::kClientWidth);
        ASSERT_EQ(value("HEIGHT"), layout::kClientHeight);
        // With no window manager, the window is given the keys here.
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_});
    }

    QString xdo(const QStringList& args) {
        QProcess x;
        x.setProcessEnvironment(env_);
        x.start(QStringLiteral("xdotool"), args);
        EXPECT_TRUE(x.waitForFinished(10000)) << args.join(QLatin1Char(' ')).toStdString();
        return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
    }

    // The program's windows that are shown: the main window, and a box when one is open.
    QStringList visibleWindows() {
        return xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(program_.processId()),
                    QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The box open over the window, if one is.
    std::optional<QString> openBox() {
        for (const QString& w : visibleWindows()) {
            if (w != window_) {
                return w;
            }
        }
        return std::nullopt;
    }
    QString waitForBox(const QString& notThisOne = {}) {
        std::optional<QString> box;
        EXPECT_TRUE(waitFor([&] {
            box = openBox();
            return box && *box != notThisOne;
        })) << "no box opened";
        return box.value_or(QString());
    }
    QString windowName(const QString& w) { return xdo({QStringLiteral("getwindowname"), w}); }

    void moveTo(At at) {
        xdo({QStringLiteral("mousemove"), QString::number(origin_.x + at.x),
             QString::number(origin_.y + at.y)});
    }
    // Moves in steps from `from` to `to`, each a motion event of its own.
    void moveAlong(At from, At to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            moveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        }
    }
    void click(At at) {
        moveTo(at);
        xdo({QStringLiteral("click"), QStringLiteral("1")});
    }
    void key(const char* keys, const QString& window) {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdo({QStringLiteral("key"), QString::fromLatin1(keys)});
    }

    // The work as kept once the pen button `marker` is chosen: everything done before its
    // click has been taken by then.
    ws::WorksheetData workUpTo(int marker) {
        click(roundButtonOf("Option1_" + std::to_string(marker)));
        ws::testing::RecordingPlatform fake;
        const ws::Session loaded(fake);
        const QString path =
            QDir(home_.path()).filePath(QStringLiteral("inscribed-angle-worksheet/work.kept"));
        std::optional<ws::WorksheetData> work;
        EXPECT_TRUE(waitFor([&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QByteArray bytes = file.readAll();
            work =
                ws::readKeptWork(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())),
                                 dataOf(loaded.worksheet()));
            return work && work->controls.selectedOption == ws::option1(marker);
        })) << "the record never showed pen button "
            << marker;
        return work.value_or(ws::WorksheetData{});
    }

    // The program's state folder, where it keeps its work.
    QString stateFolder() const {
        return QDir(home_.path()).filePath(QStringLiteral("inscribed-angle-worksheet"));
    }
    // Nothing can be written there any more (a file stands where the folder was: even root
    // cannot write into it), until the folder comes back.
    void takeStateFolderAway() {
        ASSERT_TRUE(QDir().rename(stateFolder(), stateFolder() + QStringLiteral(".away")));
        QFile file(stateFolder());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void bringStateFolderBack() {
        ASSERT_TRUE(QFile::remove(stateFolder()));
        ASSERT_TRUE(QDir().rename(stateFolder() + QStringLiteral(".away"), stateFolder()));
    }
    // The box "作業の保存" is up: Return closes it.
    void closeKeepingBox() {
        const QString box = waitForBox();
        EXPECT_EQ(windowName(box), QStringLiteral("作業の保存"));
        key("Return", box);
        ASSERT_TRUE(waitFor([this] { return !openBox(); })) << "the box stayed open";
    }
    // A drag of P from where it stands, in steps, as the pupil's hand makes it.
    void dragP(At from, At to) {
        moveTo(from);
        xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        moveAlong(from, to, 8);
        xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    QTemporaryDir home_;
    QProcess server_;
    QProcess program_;
    QString display_;
    QProcessEnvironment env_;
    QString window_;
    At origin_{0, 0};
};

ws::InkPoint design(At at) {
    return {static_cast<float>(at.x - layout::kGamen.x),
            static_cast<float>(at.y - layout::kGamen.y)};
}

void expectPAt(const ws::WorksheetData& work, At at) {
    EXPECT_EQ(work.state.stage, ws::Stage::pPlaced);
    EXPECT_EQ(work.state.ptPX, design(at).x);
    EXPECT_EQ(work.state.ptPY, design(at).y);
}

std::vector<ws::InkStroke> strokesOf(const ws::Ink& ink) {
    std::vector<ws::InkStroke> strokes;
    ink.forEachStroke([&strokes](const ws::InkStroke& s) { strokes.push_back(s); });
    return strokes;
}

// The memo pen's stroke, Ctrl+P while the button is held, the button let go while the name
// box is open, a name and Return, the box of the print that found no printer closed: the
// stroke ends where the pointer was before the box, and moves with no button draw nothing.
TEST_F(DesktopOnX, ABoxOpenedDuringAStrokeEndsItAndTheHoveringPenDrawsNothing) {
    click(centreOf(controlRect("Command3")));  // メモ
    const At press = onSurface(200, 150);
    const At last = onSurface(400, 260);
    moveTo(press);
    xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    moveAlong(press, last, 10);
    key("ctrl+p", window_);

    const QString nameBox = waitForBox();
    EXPECT_EQ(windowName(nameBox), QStringLiteral("印刷"));
    // Let go over another place of the surface, while the box holds the input.
    moveTo(onSurface(450, 300));
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), nameBox});
    xdo({QStringLiteral("type"), QStringLiteral("hanako")});
    xdo({QStringLiteral("key"), QStringLiteral("Return")});

    // No printer: the print's own box tells so.
    const QString printBox = waitForBox(nameBox);
    EXPECT_EQ(windowName(printBox), QStringLiteral("印刷"));
    key("Escape", printBox);
    ASSERT_TRUE(waitFor([this] { return !openBox(); })) << "the box stayed open";

    // The pen hovers over the surface with no button held.
    moveAlong(onSurface(500, 400), onSurface(900, 560), 16);
    moveAlong(onSurface(900, 560), onSurface(600, 300), 8);

    // One stroke, from the press to the last place seen before the box: the hovering added no
    // point to it and no stroke after it.
    const ws::WorksheetData work = workUpTo(4);
    const std::vector<ws::InkStroke> strokes = strokesOf(work.ink);
    ASSERT_EQ(strokes.size(), 1u);
    const std::vector<ws::InkPoint>& points = strokes.front().points;
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front().x, design(press).x);
    EXPECT_EQ(points.front().y, design(press).y);
    EXPECT_EQ(points.back().x, design(last).x);
    EXPECT_EQ(points.back().y, design(last).y);

    // The next stroke is pressed and released as any other.
    const At nextPress = onSurface(300, 450);
    const At nextEnd = onSurface(500, 500);
    moveTo(nextPress);
    xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    moveAlong(nextPress, nextEnd, 6);
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    moveAlong(nextEnd, onSurface(700, 200), 8);
    const std::vector<ws::InkStroke> next = strokesOf(workUpTo(6).ink);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].points.size(), points.size());
    const std::vector<ws::InkPoint>& drawn = next[1].points;
    EXPECT_EQ(drawn.front().x, design(nextPress).x);
    EXPECT_EQ(drawn.front().y, design(nextPress).y);
    EXPECT_EQ(drawn.back().x, design(nextEnd).x);
    EXPECT_EQ(drawn.back().y, design(nextEnd).y);

    // The program ends as after a logout, keeping the work.
    program_.terminate();
    EXPECT_TRUE(program_.waitForFinished(15000));
    EXPECT_EQ(program_.exitCode(), 0);
}

// A box that a timer opens while the button that placed P, or that is dragging it, is held:
// the print server takes the page and never answers, and ten seconds after "印刷" the program
// gives up and says so in a box. The test holds the button until the box is up, so the box
// comes during the press whatever the timing; the button is let go while the box is open, and
// afterwards P is dragged with a fresh press.
void timerBoxDuringPress(DesktopOnX& t, bool dragging) {
    const worksheet::testing::SilentPrintServer server;
    ASSERT_TRUE(server.ready());
    t.program_.kill();
    t.program_.waitForFinished();
    t.startProgram(QString::fromStdString(server.path()));
    const At p = onSurface(300, 300);
    const At held = onSurface(360, 330);
    const At dragged = onSurface(420, 360);
    t.click(centreOf(controlRect("Command3")));  // メモ, for the pen buttons that mark the record
    t.click(centreOf(controlRect("Command4")));  // ①
    if (dragging) {
        t.click(p);
    }
    t.click(centreOf(controlRect("Command6")));  // 印刷
    const QString nameBox = t.waitForBox();
    t.xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), nameBox});
    t.xdo({QStringLiteral("type"), QStringLiteral("hanako")});
    t.xdo({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([&t] { return !t.openBox(); }));

    t.moveTo(p);
    t.xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    if (dragging) {
        t.moveAlong(p, held, 4);
    }
    const QString printBox = t.waitForBox();
    EXPECT_EQ(t.windowName(printBox), QStringLiteral("印刷"));
    t.moveAlong(held, onSurface(500, 400), 4);
    t.xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    t.key("Escape", printBox);
    ASSERT_TRUE(waitFor([&t] { return !t.openBox(); })) << "the box stayed open";

    const At at = dragging ? held : p;
    expectPAt(t.workUpTo(1), at);
    t.dragP(at, dragged);
    expectPAt(t.workUpTo(2), dragged);
}

TEST_F(DesktopOnX, ABoxFromATimerDuringThePressThatPlacesPLeavesPReadyToDrag) {
    timerBoxDuringPress(*this, false);
}

TEST_F(DesktopOnX, ABoxFromATimerDuringADragOfPLeavesPReadyToDrag) {
    timerBoxDuringPress(*this, true);
}

// The pupil's own way there: with a state folder that cannot be written, a click of ① and at
// once of the surface. The work is handed to the writer when an action ends, so the box comes
// from the record of ①, a moment after it: before the press on the surface, which the box
// then takes (as here, every time), or after it. Either way, once the box is closed, P is
// where it was pressed or is placed by the next click, and then drags. The tests above put a
// box inside the press itself.
TEST_F(DesktopOnX, AKeepingBoxRightAfterStepOneLeavesPReadyToPlaceAndDrag) {
    const At p = onSurface(300, 300);
    const At dragged = onSurface(420, 360);
    click(centreOf(controlRect("Command3")));  // メモ, for the pen buttons that mark the record
    (void)workUpTo(0);
    takeStateFolderAway();
    const At one = centreOf(controlRect("Command4"));
    xdo({QStringLiteral("mousemove"), QString::number(origin_.x + one.x),
         QString::number(origin_.y + one.y), QStringLiteral("click"), QStringLiteral("1"),
         QStringLiteral("mousemove"), QString::number(origin_.x + p.x),
         QString::number(origin_.y + p.y), QStringLiteral("click"), QStringLiteral("1")});
    closeKeepingBox();
    bringStateFolderBack();

    if (workUpTo(1).state.stage == ws::Stage::placeP) {
        click(p);  // the box came first and took the press
    }
    expectPAt(workUpTo(2), p);
    dragP(p, dragged);
    expectPAt(workUpTo(3), dragged);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

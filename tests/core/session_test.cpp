#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/kept_work.h"
#include "session/session.h"
#include "support/pupil.h"
#include "support/recording_platform.h"

namespace worksheet::testing {
namespace {

std::vector<std::uint8_t> recordOf(const Session& s) {
    return keptWork(dataOf(s.worksheet()));
}

// A box that opens while a button is held on the surface takes the input: the gesture ends
// there, as a release where the pointer was last seen. A hovering pointer then draws nothing,
// and the pupil's own release, later, changes nothing.
TEST(Session, ABoxOpeningDuringAGestureEndsItWhereThePointerWasLast) {
    struct Row {
        const char* what;
        std::function<void(Pupil&)> before;  // up to the press
        int button;
        std::function<void(Pupil&, RecordingPlatform&)> box;  // opens a box
        std::string boxCall;
    };
    const auto print = [](Pupil& p, RecordingPlatform& platform) {
        platform.inputAnswers = {"花子"};
        p.command(6);
    };
    const Row rows[] = {
        {"the pen, then 印刷", [](Pupil& p) { p.command(3); }, kLeftButton, print, "inputBox 印刷"},
        {"a straight line, then 印刷", [](Pupil& p) { p.command(5); }, kLeftButton, print,
         "inputBox 印刷"},
        {"the right button, then ② without P", [](Pupil& p) { p.command(4); }, kRightButton,
         [](Pupil& p, RecordingPlatform&) { p.command(7); }, "showErrorMessage"},
        {"the pen, then a keep that failed", [](Pupil& p) { p.command(3); }, kLeftButton,
         [](Pupil& p, RecordingPlatform&) { p.session.keepingFailed(); },
         "showErrorMessage 作業の保存"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RecordingPlatform platform;
        Session s(platform);
        Pupil p{s};
        r.before(p);
        p.press(100, 100, r.button);
        p.move(150, 120, r.button);
        p.move(180, 140, r.button);
        platform.calls.clear();
        r.box(p, platform);
        EXPECT_EQ(platform.count(r.boxCall), 1);
        EXPECT_FALSE(s.pointerHeld());
        const Worksheet& ws = s.worksheet();
        EXPECT_EQ(ws.state.penDown, 0);
        EXPECT_EQ(ws.state.lineDragging, 0);
        if (r.what == rows[1].what) {
            // The line ends where the pointer was when the box opened.
            EXPECT_EQ(ws.scene.Line4[0].X2, 180);
            EXPECT_EQ(ws.scene.Line4[0].Y2, 140);
            EXPECT_TRUE(ws.controls.Check1[0].ticked);
        }
        const std::vector<std::uint8_t> afterBox = recordOf(s);
        if (r.button == kLeftButton) {  // the right press cleared no ink: nothing to keep
            EXPECT_EQ(platform.kept, afterBox) << "the gesture the box ended is kept at once";
        }
        const std::size_t segments = ws.ink.segments();
        p.move(250, 300, 0);
        EXPECT_EQ(ws.ink.segments(), segments) << "a hovering pointer drew";
        p.move(260, 310, r.button);
        p.release(260, 310, r.button);
        std::vector<std::uint8_t> afterRelease = recordOf(s);
        // Only the pointer's place may differ: compare with it put back.
        Session back(platform, afterBox);
        EXPECT_EQ(back.opened(), Session::Opened::restored);
        EXPECT_EQ(ws.ink.segments(), segments) << "the late release drew";
        EXPECT_EQ(ws.scene, back.worksheet().scene);
        EXPECT_EQ(ws.controls, back.worksheet().controls);
        WorksheetState st = ws.state;
        st.lastX = back.worksheet().state.lastX;
        st.lastY = back.worksheet().state.lastY;
        EXPECT_EQ(st, back.worksheet().state);
    }
}

// The work is handed over after every call that changed it, as it then stands, and never for
// a call that changed nothing.
TEST(Session, KeepsTheWorkAfterEachActionAndNotAfterNothing) {
    struct Row {
        const char* what;
        std::function<void(Pupil&)> act;
        bool keeps;
    };
    const Row rows[] = {
        {"a move with no button", [](Pupil& p) { p.move(300, 300, 0); }, false},
        {"a click where nothing is on", [](Pupil& p) { p.clickAt(300, 300); }, false},
        {"undo with nothing done", [](Pupil& p) { p.session.undo(); }, false},
        {"メモ", [](Pupil& p) { p.command(3); }, true},
        {"a pen button", [](Pupil& p) { p.option(5); }, true},
        {"the same pen button", [](Pupil& p) { p.option(5); }, false},
        {"a stroke", [](Pupil& p) { p.stroke(100, 100, 10); }, true},
        {"undo", [](Pupil& p) { p.session.undo(); }, true},
        {"redo", [](Pupil& p) { p.session.redo(); }, true},
        {"redo with nothing undone", [](Pupil& p) { p.session.redo(); }, false},
        {"a right click", [](Pupil& p) { p.clickAt(5, 5, kRightButton); }, true},
        {"a right click on nothing", [](Pupil& p) { p.clickAt(5, 5, kRightButton); }, false},
        {"a box ticked", [](Pupil& p) { p.check(2); }, true},
        {"a gesture, kept at its last release only",
         [](Pupil& p) {
             p.press(400, 400);
             p.move(420, 410);
             p.move(440, 430);
             p.press(440, 430, kMiddleButton);
             p.release(440, 430, kMiddleButton);
             p.release(440, 430);
         },
         true},
        {"①", [](Pupil& p) { p.command(4); }, true},
        {"placing P", [](Pupil& p) { p.clickAt(600, 300); }, true},
        {"a hovering move", [](Pupil& p) { p.move(610, 310, 0); }, false},
        {"a press that picks nothing", [](Pupil& p) { p.clickAt(100, 100); }, false},
    };
    RecordingPlatform platform;
    Session s(platform);
    EXPECT_EQ(s.opened(), Session::Opened::fresh);
    EXPECT_EQ(platform.keeps, 0);
    Pupil p{s};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const int keeps = platform.keeps;
        r.act(p);
        EXPECT_EQ(platform.keeps, keeps + (r.keeps ? 1 : 0));
        if (r.keeps) {
            EXPECT_EQ(platform.kept, recordOf(s));
        }
    }
}

// Within a gesture nothing is kept until its last release: a stroke is kept once, whole.
TEST(Session, KeepsAGestureOnceAtItsLastRelease) {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    p.command(3);
    const int keeps = platform.keeps;
    p.press(400, 400);
    p.move(420, 410);
    p.move(440, 430);
    EXPECT_EQ(platform.keeps, keeps);
    p.release(440, 430);
    EXPECT_EQ(platform.keeps, keeps + 1);
    EXPECT_EQ(platform.kept, recordOf(s));
}

TEST(Session, QuitForgetsTheWorkAndNothingIsKeptAfterIt) {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    p.command(3);
    p.stroke(100, 100);
    ASSERT_FALSE(platform.kept.empty());
    platform.calls.clear();
    p.command(2);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"forgetWork", "endProgram"}));
    EXPECT_TRUE(s.ended());
    // Events that still arrive before the program has gone keep nothing.
    p.stroke(200, 200);
    s.undo();
    p.command(1);
    s.keepingFailed();
    EXPECT_EQ(platform.forgets, 1);
    EXPECT_TRUE(platform.kept.empty());
    EXPECT_EQ(platform.count("keepWork"), 0);
    EXPECT_EQ(platform.count("showErrorMessage"), 0);
}

TEST(Session, AFailedKeepIsToldOnce) {
    RecordingPlatform platform;
    Session s(platform);
    Pupil p{s};
    p.command(4);
    s.keepingFailed();
    p.clickAt(600, 300);
    s.keepingFailed();
    s.keepingFailed();
    EXPECT_EQ(platform.count(std::string("showErrorMessage ") + std::string(kKeepingTitle) + " " +
                             std::string(kKeepingFailedMessage)),
              1);
    EXPECT_EQ(platform.count("showErrorMessage"), 1);
    // And the work goes on being kept: a later keep may succeed.
    const int keeps = platform.keeps;
    p.command(7);
    EXPECT_EQ(platform.keeps, keeps + 1);
}

TEST(Session, ClicksOfRowsOutsideTheTablesDoNothing) {
    RecordingPlatform platform;
    Session s(platform);
    const std::vector<std::uint8_t> before = recordOf(s);
    s.clickCommand(10);
    s.clickOption(12);
    s.clickCheck(5);
    s.clickCommand(static_cast<std::size_t>(-1));
    EXPECT_EQ(recordOf(s), before);
    EXPECT_EQ(platform.keeps, 0);
}

}  // namespace
}  // namespace worksheet::testing

/*
 * Sends left, right and other presses, moves and releases through gamenMouseDown, gamenMouseMove
 * and gamenMouseUp at the stages of the construction, and checks who gets each event: a point of
 * the figure, the pen or line tool, or both. The tables give the expected stage, whether the tool
 * reacted and, for presses, whether the pointer's place was stored in lastX and lastY. A table row
 * runs on a freshly reset worksheet, so the loops call SetUp themselves. The last tests play whole
 * press, move and release gestures, where a stage set by one event decides the route of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/pointer_routing.h"
#include "support/opened_worksheet.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

// P, A and C stand far apart, so that a press at one of them picks only that one and a press
// at kNowhere picks none.
constexpr float kPX = 300, kPY = 200;
// A and C each lie 250 units from (525, 325), A to its right and C straight above it. Moving one
// of them changes the angle that the later drag of A expects.
constexpr float kAX = 775, kAY = 325;
constexpr float kCX = 525, kCY = 75;
constexpr float kNowhereX = 1000, kNowhereY = 600;

// Holds one worksheet with P, A and C at known places and no tool on. Tests then switch on a tool
// and set the stage directly, without going through the buttons.
class Routing : public testing::OpenedWorksheet {
  protected:
    void SetUp() override {
        startAfresh();
        WorksheetState& st = ws.state;
        st.ptPX = kPX;
        st.ptPY = kPY;
        st.ptAX = kAX;
        st.ptAY = kAY;
        st.ptCX = kCX;
        st.ptCY = kCY;
        // No event in these tests has a negative coordinate, so finding -7 and -8 afterwards
        // proves that the event stored no position.
        st.lastX = -7;
        st.lastY = -8;
        // Drops what the reset itself called, so that a test expecting an empty call list sees
        // only the event it sends.
        platform.calls.clear();
    }

    void penOn() { ws.state.memoOn = 1; }
    // Slot 1 belongs to index 0 of the arrays: the tests look for its line in Line4[0] and its
    // tick in Check1[0].
    void lineToolOn() {
        ws.state.lineToolOn = 1;
        ws.state.lineSlot = 1;
    }
    // The pen pressed, or a straight line being stretched from (10, 20).
    void toolInUse(bool pen) {
        if (pen) {
            penOn();
            ws.state.penDown = 1;
        } else {
            lineToolOn();
            ws.state.lineDragging = 1;
            // Both ends start at (10, 20), so an end still at 10 and 20 later shows that the line
            // was not stretched.
            ws.scene.Line4[0] = {10, 20, 10, 20, kRed, true};
        }
    }
};

// One press and what it must lead to. The two flags are independent: placing a point gives
// neither, picking P while it is merely placed stores the position but leaves the tools alone, and
// a pick in the finished figure gives both.
struct PressCase {
    int stage;
    float x, y;
    int stageAfter;
    bool toolsServed;
    bool positionStored;
};

// The left-press routing: the construction's share, then the tools and the pointer store.
const std::vector<PressCase> kLeftPresses = {
    {Stage::idle, kPX, kPY, Stage::idle, true, true},
    {Stage::placeP, kNowhereX, kNowhereY, Stage::pPlaced, false, false},
    {Stage::pPlaced, kPX, kPY, Stage::dragP, false, true},
    {Stage::pPlaced, kNowhereX, kNowhereY, Stage::pPlaced, false, false},
    {Stage::dragP, kPX, kPY, Stage::dragP, true, true},
    {Stage::placeA, kAX, kAY, Stage::aPlaced, false, false},
    {Stage::aPlaced, kAX, kAY, Stage::dragA, false, true},
    {Stage::aPlaced, kPX, kPY, Stage::aPlaced, false, false},
    {Stage::dragA, kAX, kAY, Stage::dragA, true, true},
    {Stage::placeC, kCX, kCY, Stage::cPlaced, false, false},
    {Stage::cPlaced, kCX, kCY, Stage::dragC, false, true},
    {Stage::cPlaced, kAX, kAY, Stage::cPlaced, false, false},
    {Stage::dragC, kCX, kCY, Stage::dragC, true, true},
    {Stage::figureDone, kPX, kPY, Stage::moveP, true, true},
    {Stage::figureDone, kAX, kAY, Stage::moveA, true, true},
    {Stage::figureDone, kCX, kCY, Stage::moveC, true, true},
    {Stage::figureDone, kNowhereX, kNowhereY, Stage::figureDone, true, true},
    {Stage::moveP, kPX, kPY, Stage::moveP, true, true},
    {Stage::moveA, kAX, kAY, Stage::moveA, true, true},
    {Stage::moveC, kCX, kCY, Stage::moveC, true, true},
};

// Names the table row in a failure message, since one test runs many rows and the line of the
// check alone would not tell them apart.
std::string describe(const PressCase& c) {
    return "stage " + std::to_string(c.stage) + " press (" + std::to_string(c.x) + ", " +
           std::to_string(c.y) + ")";
}

TEST_F(Routing, LeftPressGoesToTheConstructionOrToTheTools) {
    for (const bool pen : {true, false}) {
        for (const PressCase& c : kLeftPresses) {
            // The test framework runs SetUp once per test, not once per row. Without this call the
            // stage, penDown and lastX of the previous row would leak into this one.
            SetUp();
            if (pen) {
                penOn();
            } else {
                lineToolOn();
            }
            ws.state.stage = c.stage;
            gamenMouseDown(ws, kLeftButton, 0, c.x, c.y);

            const std::string where = describe(c) + (pen ? " pen" : " line tool");
            EXPECT_EQ(ws.state.stage, c.stageAfter) << where;
            if (pen) {
                // With the pen, penDown is the sign that the press got through to the tools; with
                // the line tool it is lineDragging.
                EXPECT_EQ(ws.state.penDown, c.toolsServed ? 1 : 0) << where;
            } else {
                EXPECT_EQ(ws.state.lineDragging, c.toolsServed ? 1 : 0) << where;
                // The start of the line is checked only when the tool was served, because
                // otherwise the press has no business with it and no new start is expected.
                if (c.toolsServed) {
                    EXPECT_EQ(ws.scene.Line4[0].X1, c.x) << where;
                    EXPECT_EQ(ws.scene.Line4[0].Y1, c.y) << where;
                }
            }
            // For example, placing P at (1000, 600) must leave lastX at -7, while a press on the
            // placed P at (300, 200) must set it to 300, because the drag that follows is measured
            // from there.
            EXPECT_EQ(ws.state.lastX, c.positionStored ? c.x : -7) << where;
            EXPECT_EQ(ws.state.lastY, c.positionStored ? c.y : -8) << where;
            EXPECT_EQ(platform.count("clearSurface"), 0) << where;
        }
    }
}

TEST_F(Routing, AMissInAPickingStageChangesNothingAtAll) {
    for (const int stage : {Stage::pPlaced, Stage::aPlaced, Stage::cPlaced}) {
        SetUp();
        penOn();
        ws.state.stage = stage;
        // Copied after the pen and the stage are set, so the comparison covers the press alone. It
        // includes penDown and the stored pointer, which a miss must not touch either.
        const WorksheetState st = ws.state;
        const Scene scene = ws.scene;
        gamenMouseDown(ws, kLeftButton, 0, kNowhereX, kNowhereY);
        EXPECT_EQ(ws.state, st) << stage;
        EXPECT_EQ(ws.scene, scene) << stage;
        EXPECT_TRUE(platform.calls.empty()) << stage;
    }
}

TEST_F(Routing, OtherButtonsNeverReachTheConstruction) {
    const struct {
        const char* what;
        int button;
        // Either 0 or 1: whether the press must leave the ink blank.
        int clears;
    } buttons[] = {
        {"right", kRightButton, 1},
        {"middle", kMiddleButton, 0},
        {"none", 0, 0},
        {"left and right at once", kLeftButton | kRightButton, 0},
        {"out of range", -1, 0},
    };
    for (const auto& b : buttons) {
        // Plain numbers, not Stage names, so a change to the numbering of the stages has to be
        // carried over to this bound.
        for (int stage = 0; stage <= 13; ++stage) {
            SetUp();
            penOn();
            ws.state.stage = stage;
            WorksheetState st = ws.state;
            const Scene scene = ws.scene;
            // Gives a clear something to remove. It comes after the two copies and goes straight
            // to the ink, and must add nothing to the platform's calls.
            ws.ink.drawSegment({1, 2}, {3, 4}, kRed);
            // At P, A and C at once would be impossible; at P is enough to tempt a pick.
            gamenMouseDown(ws, b.button, kShiftMask, kPX, kPY);

            const std::string where = std::string(b.what) + " stage " + std::to_string(stage);
            // The expected state is the old one with just the new pointer place put in. Comparing
            // it whole proves that the stage, the points and penDown stayed as they were.
            st.lastX = kPX;
            st.lastY = kPY;
            EXPECT_EQ(ws.state, st) << where;
            EXPECT_EQ(ws.scene, scene) << where;
            EXPECT_EQ(ws.ink.blank(), b.clears == 1) << where;
            EXPECT_TRUE(platform.calls.empty()) << where;
        }
    }
}

TEST_F(Routing, RightPressClearsTheInkWithThePenOnOrOff) {
    for (const bool pen : {false, true}) {
        SetUp();
        if (pen) {
            penOn();
        }
        ws.state.stage = Stage::idle;
        ws.ink.drawSegment({1, 2}, {3, 4}, kRed);
        gamenMouseDown(ws, kRightButton, 0, 50, 60);
        EXPECT_TRUE(ws.ink.blank()) << pen;
        // A right press is no pen press: even with the pen on it must not leave the pen down, or
        // the next move would draw.
        EXPECT_EQ(ws.state.penDown, 0) << pen;
    }
}

// A move in a drag or move stage belongs to the held point; in the other stages listed it goes to
// the tool in use.
struct MoveCase {
    int stage;
    bool toolsServed;
};

TEST_F(Routing, MovesServeTheHeldPointOrTheTools) {
    const std::vector<MoveCase> cases = {
        {Stage::idle, true},   {Stage::placeP, true},     {Stage::pPlaced, true},
        {Stage::dragP, false}, {Stage::placeA, true},     {Stage::aPlaced, true},
        {Stage::dragA, false}, {Stage::placeC, true},     {Stage::cPlaced, true},
        {Stage::dragC, false}, {Stage::figureDone, true}, {Stage::moveP, false},
        {Stage::moveA, false}, {Stage::moveC, false},
    };
    for (const bool pen : {true, false}) {
        for (const MoveCase& c : cases) {
            SetUp();
            toolInUse(pen);
            ws.state.stage = c.stage;
            // The pen draws from the stored position to the new one, so the start has to be known:
            // a move from (40, 50) to (45, 55) must give exactly that one segment.
            ws.state.lastX = 40;
            ws.state.lastY = 50;
            const WorksheetState st = ws.state;
            gamenMouseMove(ws, 0, 0, 45, 55);

            const std::string where =
                "stage " + std::to_string(c.stage) + (pen ? " pen" : " line tool");
            if (pen) {
                const std::vector<testing::Segment> ink =
                    c.toolsServed ? std::vector<testing::Segment>{{40, 50, 45, 55, kRed, 3}}
                                  : std::vector<testing::Segment>{};
                EXPECT_EQ(testing::picture(ws.ink), ink) << where;
            } else {
                // The free end follows the pointer to (45, 55), or stays at (10, 20) while a point
                // of the figure is held.
                EXPECT_EQ(ws.scene.Line4[0].X2, c.toolsServed ? 45 : 10) << where;
                EXPECT_EQ(ws.scene.Line4[0].Y2, c.toolsServed ? 55 : 20) << where;
                // A straight line is stretched in the scene, not in the ink, and needs no call to
                // the platform.
                EXPECT_TRUE(platform.calls.empty()) << where;
            }
            // The drags read the stored state only; a tool's move changes no point.
            if (c.toolsServed) {
                EXPECT_EQ(ws.state.ptPX, st.ptPX) << where;
                EXPECT_EQ(ws.state.ptAX, st.ptAX) << where;
                EXPECT_EQ(ws.state.ptCX, st.ptCX) << where;
            }
            EXPECT_EQ(ws.state.stage, c.stage) << where;
            // Unlike a press, a move stores the pointer in each stage of the table, whoever was
            // served.
            EXPECT_EQ(ws.state.lastX, 45) << where;
            EXPECT_EQ(ws.state.lastY, 55) << where;
        }
    }
}

TEST_F(Routing, ThePenDrawsNothingWhenNotPressed) {
    penOn();
    // The left button is passed as held, yet nothing is drawn: penDown decides, not the button
    // argument of the move.
    gamenMouseMove(ws, kLeftButton, 0, 45, 55);
    EXPECT_TRUE(ws.ink.blank());
    EXPECT_EQ(ws.state.lastX, 45);
}

// A release can both end a drag and serve the tools. The exception is dragP, which returns to
// pPlaced and leaves the pen down or the line unfinished.
struct ReleaseCase {
    int stage;
    int stageAfter;
    bool toolsServed;
};

TEST_F(Routing, AReleaseEndsADragAndThenServesTheTools) {
    std::vector<ReleaseCase> cases = {
        {Stage::dragP, Stage::pPlaced, false},   {Stage::dragA, Stage::aPlaced, true},
        {Stage::dragC, Stage::cPlaced, true},    {Stage::moveP, Stage::figureDone, true},
        {Stage::moveA, Stage::figureDone, true}, {Stage::moveC, Stage::figureDone, true},
    };
    // The stages without a held point: a release keeps the stage and goes to the tools.
    for (const int s : {0, 1, 2, 4, 5, 7, 8, 10}) {
        cases.push_back({s, s, true});
    }
    // Whichever of the three buttons is released, the result must be the same.
    for (const int button : {kLeftButton, kRightButton, kMiddleButton}) {
        for (const bool pen : {true, false}) {
            for (const ReleaseCase& c : cases) {
                SetUp();
                toolInUse(pen);
                ws.state.stage = c.stage;
                gamenMouseUp(ws, button, 0, 45, 55);

                const std::string where = "stage " + std::to_string(c.stage) + " button " +
                                          std::to_string(button) + (pen ? " pen" : " line");
                EXPECT_EQ(ws.state.stage, c.stageAfter) << where;
                if (pen) {
                    EXPECT_EQ(ws.state.penDown, c.toolsServed ? 0 : 1) << where;
                } else {
                    EXPECT_EQ(ws.state.lineDragging, c.toolsServed ? 0 : 1) << where;
                    EXPECT_EQ(ws.scene.Line4[0].X2, c.toolsServed ? 45 : 10) << where;
                    // The tick appears together with the finished line, so it must be missing when
                    // the release did not reach the tool.
                    EXPECT_EQ(ws.controls.Check1[0].ticked, c.toolsServed) << where;
                }
                EXPECT_EQ(ws.state.lastX, -7) << where;  // a release never stores the pointer
                EXPECT_EQ(ws.state.lastY, -8) << where;
            }
        }
    }
}

TEST_F(Routing, InTheFinishedFigureAPickAlsoStartsAStraightLine) {
    lineToolOn();
    ws.state.stage = Stage::figureDone;
    // Three units beside A still counts as a pick, and the line starts at the pressed place, x =
    // 778, not at A itself.
    gamenMouseDown(ws, kLeftButton, 0, kAX + 3, kAY);
    ASSERT_EQ(ws.state.stage, Stage::moveA);
    EXPECT_EQ(ws.state.lineDragging, 1);
    EXPECT_EQ(ws.scene.Line4[0].X1, kAX + 3);

    // Both moves stay at x = 525, straight below (525, 325), so either pointer place gives the
    // same direction and an angle of 270.
    gamenMouseMove(ws, kLeftButton, 0, 525, 600);
    gamenMouseMove(ws, kLeftButton, 0, 525, 650);
    EXPECT_EQ(ws.state.angleA, 270);
    EXPECT_EQ(ws.scene.Line4[0].X2, kAX + 3);  // the figure's moves do not stretch it
    EXPECT_EQ(ws.scene.Line4[0].Y2, kAY);

    // The line tool was still dragging underneath, so the release takes its end in one jump from
    // the press to (530, 660).
    gamenMouseUp(ws, kLeftButton, 0, 530, 660);
    EXPECT_EQ(ws.state.stage, Stage::figureDone);
    EXPECT_EQ(ws.scene.Line4[0].X2, 530);
    EXPECT_EQ(ws.scene.Line4[0].Y2, 660);
    EXPECT_EQ(ws.state.lineDragging, 0);
}

TEST_F(Routing, InTheFinishedFigureAPickPutsThePenDownButTheMovesDrawNoInk) {
    penOn();
    ws.state.stage = Stage::figureDone;
    gamenMouseDown(ws, kLeftButton, 0, kPX, kPY);
    ASSERT_EQ(ws.state.stage, Stage::moveP);
    EXPECT_EQ(ws.state.penDown, 1);
    // The pen is down, but the stage is moveP, so the move shifts P by 20 instead of drawing.
    gamenMouseMove(ws, kLeftButton, 0, kPX + 20, kPY + 5);
    EXPECT_EQ(ws.state.ptPX, kPX + 20);
    EXPECT_TRUE(ws.ink.blank());
    gamenMouseUp(ws, kLeftButton, 0, kPX + 20, kPY + 5);
    EXPECT_EQ(ws.state.penDown, 0);
}

TEST_F(Routing, TheDragOfPIsMeasuredFromThePress) {
    ws.state.stage = Stage::pPlaced;
    // The press is 12 right of P and 5 above it. The next move goes 2 further right, so P must
    // shift by 2, from 300 to 302, with y unchanged; jumping to the pointer would put it at (314,
    // 195).
    gamenMouseDown(ws, kLeftButton, 0, kPX + 12, kPY - 5);
    ASSERT_EQ(ws.state.stage, Stage::dragP);
    gamenMouseMove(ws, kLeftButton, 0, kPX + 14, kPY - 5);
    EXPECT_EQ(ws.state.ptPX, kPX + 2);
    EXPECT_EQ(ws.state.ptPY, kPY);
    gamenMouseUp(ws, kLeftButton, 0, kPX + 14, kPY - 5);
    EXPECT_EQ(ws.state.stage, Stage::pPlaced);
}

}  // namespace
}  // namespace worksheet

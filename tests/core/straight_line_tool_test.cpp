/*
 * Checks the tool that stretches up to five straight lines, first through its own down, move and
 * up functions and then through the mouse handlers of the surface. A press fixes one end of the
 * line in the current slot, moves carry the other end, and the release ticks the slot's box and
 * searches for the next free one. Command5 turns the tool on and off, and the boxes record which
 * slots are taken. Slots count from 1 while Line4 and Check1 count from 0, so slot 1 is Line4[0]
 * with Check1[0].
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "construction/step_workflow.h"
#include "session/pointer_routing.h"
#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "tools/memo_pen.h"
#include "tools/straight_line_tool.h"
#include "worksheet/control_changes.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

class StraightLineTool : public ::testing::Test {
  protected:
    void SetUp() override {
        form1Load(ws);
        platform.calls.clear();
    }

    // One line stretched in a stage given to the tools, by the tool's own pieces.
    void stretch(float x1, float y1, float x2, float y2) {
        // Calls the tool directly, so the stage of the figure plays no part. The move to the
        // midpoint comes first, so the end must really follow the later position. The tool must
        // already be on, or nothing is drawn.
        straightLineDown(ws, x1, y1);
        straightLineMove(ws, (x1 + x2) / 2, (y1 + y2) / 2);
        straightLineMove(ws, x2, y2);
        straightLineUp(ws, x2, y2);
    }

    // Looks at the x coordinates alone, because a parked line keeps its y coordinates and colour.
    bool parked(int i) const {
        return ws.scene.Line4[i].X1 == kParkedX && ws.scene.Line4[i].X2 == kParkedX;
    }

    testing::RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
};

void expectEnds(const LineObject& l, float x1, float y1, float x2, float y2) {
    EXPECT_EQ(l.X1, x1);
    EXPECT_EQ(l.Y1, y1);
    EXPECT_EQ(l.X2, x2);
    EXPECT_EQ(l.Y2, y2);
}

TEST_F(StraightLineTool, TurningOnTakesRedAndTheLowestSlotAndTurnsThePenOff) {
    // The pen is turned on first, so that the line tool has something to turn off. It also enables
    // the pen's option buttons, without which the click on option1(5) would be ignored.
    command3Click(ws);
    pupilClicksOption(ws, option1(5));

    command5Click(ws);

    const Controls& c = ws.controls;
    EXPECT_EQ(ws.state.lineToolOn, 1);
    EXPECT_EQ(ws.state.memoOn, 0);
    EXPECT_EQ(ws.state.lineSlot, 1);
    EXPECT_EQ(ws.state.lineColor, 12);
    EXPECT_EQ(c.selectedOption, option2(0));
    for (const OptionButton& b : c.Option2)
        EXPECT_TRUE(b.enabled);
    for (const OptionButton& b : c.Option1)
        EXPECT_FALSE(b.enabled);
    EXPECT_TRUE(c.Command5.bold);
    EXPECT_FALSE(c.Command3.bold);
    EXPECT_EQ(ws.state.penColor, 10);  // the pen keeps its colour until it is turned on again
}

// The chosen button stays selected while the tool is off, but turning the tool on again goes back
// to red: lineColor becomes 12, although option2(2) had set it to 9.
TEST_F(StraightLineTool, TurningOffDisablesTheColourButtons) {
    command5Click(ws);
    pupilClicksOption(ws, option2(2));

    command5Click(ws);

    const Controls& c = ws.controls;
    EXPECT_EQ(ws.state.lineToolOn, 0);
    EXPECT_EQ(ws.state.memoOn, 0);
    for (const OptionButton& b : c.Option2)
        EXPECT_FALSE(b.enabled);
    for (const OptionButton& b : c.Option1)
        EXPECT_FALSE(b.enabled);
    EXPECT_FALSE(c.Command5.bold);
    EXPECT_FALSE(c.Command3.bold);
    EXPECT_EQ(c.selectedOption, option2(2));

    command5Click(ws);  // on again: red, whatever was chosen before
    EXPECT_EQ(ws.state.lineColor, 12);
}

TEST_F(StraightLineTool, EachColourButtonColoursTheNextLineOnly) {
    struct Row {
        int index;
        int lineColor;
        Rgb colour;
    };
    // Red comes last because the tool starts with red, so a first row of red would pass even if
    // the click did nothing. Four lines leave one of the five slots free, so the tool stays on
    // throughout.
    const Row rows[] = {{1, 10, kGreen}, {2, 9, kBlue}, {3, 0, kBlack}, {0, 12, kRed}};
    command5Click(ws);
    int slot = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        pupilClicksOption(ws, option2(r.index));
        EXPECT_EQ(ws.state.lineColor, r.lineColor);
        stretch(10, 10, 20, 20);
        EXPECT_EQ(ws.scene.Line4[slot].colour, r.colour);
        // The line before this one must keep the colour it was drawn with.
        if (slot > 0) {
            EXPECT_EQ(ws.scene.Line4[slot - 1].colour, rows[slot - 1].colour);
        }
        ++slot;
    }
}

// The press puts both ends at (100, 200) and the move carries the second one. The release sets the
// end once more from its own position, (160, 240), and not from the last move at (150, 250).
TEST_F(StraightLineTool, ALineFollowsThePointerFromItsPress) {
    command5Click(ws);
    pupilClicksOption(ws, option2(1));

    straightLineDown(ws, 100, 200);
    EXPECT_EQ(ws.state.lineDragging, 1);
    expectEnds(ws.scene.Line4[0], 100, 200, 100, 200);
    EXPECT_EQ(ws.scene.Line4[0].colour, kGreen);

    straightLineMove(ws, 150, 250);
    expectEnds(ws.scene.Line4[0], 100, 200, 150, 250);
    // The slot is not taken until the release, so a line dropped half way costs nothing.
    EXPECT_FALSE(ws.controls.Check1[0].ticked);

    straightLineUp(ws, 160, 240);
    expectEnds(ws.scene.Line4[0], 100, 200, 160, 240);
    EXPECT_TRUE(ws.controls.Check1[0].ticked);
    EXPECT_EQ(ws.state.lineDragging, 0);
    EXPECT_EQ(ws.state.lineSlot, 2);

    straightLineMove(ws, 300, 300);  // released: the line stays put
    expectEnds(ws.scene.Line4[0], 100, 200, 160, 240);
    expectEnds(ws.scene.Line4[1], kParkedX, 0, kParkedX, 0);
}

// A line of no length still uses up slot 1, and its box must be unticked to free it.
TEST_F(StraightLineTool, APressAndReleaseWithoutAMoveFillsTheSlot) {
    command5Click(ws);
    straightLineDown(ws, 70, 80);
    straightLineUp(ws, 70, 80);
    expectEnds(ws.scene.Line4[0], 70, 80, 70, 80);
    EXPECT_TRUE(ws.controls.Check1[0].ticked);
    EXPECT_EQ(ws.state.lineSlot, 2);
}

TEST_F(StraightLineTool, NothingHappensWhileTheToolIsOff) {
    straightLineDown(ws, 10, 10);
    straightLineMove(ws, 20, 20);
    straightLineUp(ws, 20, 20);
    EXPECT_EQ(ws.state.lineDragging, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(parked(i)) << i;
    for (const CheckBox& b : ws.controls.Check1)
        EXPECT_FALSE(b.ticked);
}

// The boxes listed count from 0 and the slot from 1. With {0, 2, 4} ticked the lowest free box is
// 1, which gives slot 2, and with {1, 2, 3, 4} it is box 0, which gives slot 1.
TEST_F(StraightLineTool, TurningOnChoosesTheLowestUntickedBox) {
    struct Case {
        std::initializer_list<int> ticked;
        int slot;
    };
    const Case cases[] = {
        {{}, 1},        {{0}, 2},          {{1}, 1},          {{0, 1, 2}, 4},
        {{0, 2, 4}, 2}, {{1, 2, 3, 4}, 1}, {{0, 1, 2, 3}, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << k.slot);
        // Unticks the boxes of the case before and turns the tool off. Without it the click on
        // Command5 below would turn the tool off instead of on.
        command1Click(ws);
        for (int i : k.ticked)
            pupilClicksCheck1(ws, i);
        command5Click(ws);
        EXPECT_EQ(ws.state.lineToolOn, 1);
        EXPECT_EQ(ws.state.lineSlot, k.slot);
        for (int i : k.ticked)
            EXPECT_TRUE(parked(i)) << "a box ticked by hand draws nothing";
    }
}

// With no free slot Command5 is refused before it touches anything: the pen stays on with its
// colour and its buttons, and no message is shown.
TEST_F(StraightLineTool, WithAllFiveBoxesTickedTheButtonChangesNothing) {
    command3Click(ws);
    pupilClicksOption(ws, option1(2));
    for (int i = 0; i < 5; ++i)
        pupilClicksCheck1(ws, i);
    const WorksheetState before = ws.state;
    const Controls controlsBefore = ws.controls;
    platform.calls.clear();

    command5Click(ws);

    const Controls& c = ws.controls;
    EXPECT_EQ(ws.state.lineToolOn, 0);
    EXPECT_EQ(ws.state.memoOn, 1);
    EXPECT_EQ(ws.state.lineSlot, 0);
    EXPECT_EQ(ws.state.lineColor, before.lineColor);
    EXPECT_EQ(ws.state.penColor, before.penColor);
    EXPECT_EQ(c.selectedOption, controlsBefore.selectedOption);
    EXPECT_EQ(c.Command3.bold, true);
    EXPECT_EQ(c.Command5.bold, false);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(c.Option1[i].enabled) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(c.Option2[i].enabled) << i;
    EXPECT_TRUE(platform.calls.empty());
}

// The fifth release finds no free box, so the tool turns itself off and lineSlot becomes 0, which
// stands for no slot. The pen is not turned on in its place.
TEST_F(StraightLineTool, FillingTheLastSlotTurnsTheToolOffAndLeavesThePenOff) {
    command5Click(ws);
    for (int i = 0; i < 5; ++i) {
        // Asserts rather than expects, because once the tool is off the remaining lines would not
        // be drawn.
        ASSERT_EQ(ws.state.lineToolOn, 1) << i;
        ASSERT_EQ(ws.state.lineSlot, i + 1);
        // The x values 0, 10, 20, 30 and 40 tell the lines apart, so one written to the wrong slot
        // is noticed.
        stretch(10.0f * i, 0, 10.0f * i, 100);
    }
    const Controls& c = ws.controls;
    EXPECT_EQ(ws.state.lineToolOn, 0);
    EXPECT_EQ(ws.state.lineSlot, 0);
    EXPECT_EQ(ws.state.memoOn, 0);
    EXPECT_FALSE(c.Command5.bold);
    EXPECT_FALSE(c.Command3.bold);
    for (const OptionButton& b : c.Option2)
        EXPECT_FALSE(b.enabled);
    for (const OptionButton& b : c.Option1)
        EXPECT_FALSE(b.enabled);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(c.Check1[i].ticked);
        expectEnds(ws.scene.Line4[i], 10.0f * i, 0, 10.0f * i, 100);
    }

    command5Click(ws);  // still all in use
    EXPECT_EQ(ws.state.lineToolOn, 0);
}

// The next slot is searched for at a release and when the tool is turned on, not when a box is
// unticked. A freed slot therefore waits for the next of these two moments.
TEST_F(StraightLineTool, UntickingFreesASlotForTheNextSearch) {
    command5Click(ws);
    stretch(0, 0, 10, 10);
    stretch(0, 20, 10, 30);
    stretch(0, 40, 10, 50);
    pupilClicksCheck1(ws, 1);
    EXPECT_TRUE(parked(1));
    EXPECT_EQ(ws.scene.Line4[1].Y1, 20);  // parked with its y and colour kept
    EXPECT_EQ(ws.scene.Line4[1].Y2, 30);
    EXPECT_EQ(ws.scene.Line4[1].colour, kRed);

    // The slot was chosen when line 3 was finished: slot 4 stays the next.
    EXPECT_EQ(ws.state.lineSlot, 4);
    stretch(0, 60, 10, 70);
    EXPECT_TRUE(ws.controls.Check1[3].ticked);
    EXPECT_TRUE(parked(1));

    // The release searched again and found slot 2.
    EXPECT_EQ(ws.state.lineSlot, 2);
    // Turns the tool off, so that the click further down turns it on and searches again. Box 0 is
    // then free as well and comes before box 1, so the slot is 1 and not 2.
    command5Click(ws);
    pupilClicksCheck1(ws, 0);  // with the tool off too
    EXPECT_TRUE(parked(0));
    command5Click(ws);
    EXPECT_EQ(ws.state.lineSlot, 1);
}

// Ticking a box by hand does not move the tool to another slot. The line still goes to slot 1
// although its box is already ticked, and the search after it skips boxes 0 and 1 and gives slot
// 3.
TEST_F(StraightLineTool, ABoxTickedByHandKeepsTheSlotAlreadyChosen) {
    command5Click(ws);
    ASSERT_EQ(ws.state.lineSlot, 1);
    pupilClicksCheck1(ws, 0);
    pupilClicksCheck1(ws, 1);
    EXPECT_EQ(ws.state.lineSlot, 1);

    stretch(5, 5, 50, 50);
    expectEnds(ws.scene.Line4[0], 5, 5, 50, 50);
    EXPECT_TRUE(ws.controls.Check1[0].ticked);
    EXPECT_EQ(ws.state.lineSlot, 3);  // box 2 is reserved
    EXPECT_TRUE(parked(1));
}

// Unticking raises a click that parks the line, so a line put in place by hand shows whether the
// click came. The first call changes nothing and must leave X1 at 1, and ticking leaves the line
// too.
TEST_F(StraightLineTool, TickingABoxByTheProgramRaisesItsClickOnlyOnChange) {
    ws.scene.Line4[2] = {1, 2, 3, 4, kGreen, true};
    setCheck1(ws, 2, false);  // already unticked: no click, the line stays
    EXPECT_EQ(ws.scene.Line4[2].X1, 1);
    setCheck1(ws, 2, true);
    EXPECT_EQ(ws.scene.Line4[2].X1, 1);
    setCheck1(ws, 2, false);
    EXPECT_TRUE(parked(2));
}

// The right button wipes the ink, while the stretched lines are objects of the scene and keep
// their ends and their boxes.
TEST_F(StraightLineTool, TheRightButtonLeavesTheLines) {
    command5Click(ws);
    stretch(1, 2, 3, 4);
    ws.ink.drawSegment({5, 6}, {7, 8}, kRed);
    clearByRightButton(ws);
    expectEnds(ws.scene.Line4[0], 1, 2, 3, 4);
    EXPECT_TRUE(ws.controls.Check1[0].ticked);
    EXPECT_TRUE(ws.ink.blank());
}

// Blue is chosen because its 9 differs from the 12 that turning the tool on gives, so a reset that
// restored red would be noticed.
TEST_F(StraightLineTool, ResetUnticksAndParksButKeepsTheColour) {
    command5Click(ws);
    pupilClicksOption(ws, option2(2));
    stretch(1, 2, 3, 4);
    command1Click(ws);
    EXPECT_EQ(ws.state.lineToolOn, 0);
    EXPECT_EQ(ws.state.lineSlot, 0);
    EXPECT_EQ(ws.state.lineColor, 9);
    EXPECT_TRUE(parked(0));
    EXPECT_FALSE(ws.controls.Check1[0].ticked);
    EXPECT_FALSE(ws.controls.Command5.bold);
}

// Turning a tool off while its line is half-stretched: the button is reached from the
// keyboard while the pointer is held on the surface.
TEST_F(StraightLineTool, ALineCaughtHalfStretchedIsDropped) {
    // Both ways must end with the line tool off and the line parked.
    for (bool byPen : {false, true}) {
        SCOPED_TRACE(byPen ? "pen turned on" : "tool turned off");
        command1Click(ws);
        command5Click(ws);
        straightLineDown(ws, 100, 100);
        straightLineMove(ws, 200, 200);
        if (byPen) {
            // The first click turns the pen on and with it the line tool off. The second turns the
            // pen off again, so both passes go on from the same state.
            command3Click(ws);
            command3Click(ws);
        } else {
            command5Click(ws);
        }
        EXPECT_EQ(ws.state.lineToolOn, 0);
        EXPECT_EQ(ws.state.lineDragging, 0);
        EXPECT_TRUE(parked(0));
        // This release comes after the line was dropped, so it must not tick the box and use up a
        // slot.
        straightLineUp(ws, 250, 250);
        EXPECT_FALSE(ws.controls.Check1[0].ticked);

        // The tool is on again with slot 1, but no press has started a line, so the move must not
        // pull the parked one to the pointer.
        command5Click(ws);
        straightLineMove(ws, 300, 300);  // hovering: nothing follows
        EXPECT_TRUE(parked(0));
    }
}

// The reset must end the stretch as well as turn the tool off. If lineDragging stayed 1, the tool
// would take the next move as part of the old line once it is on again.
TEST_F(StraightLineTool, AResetDuringAStretchLeavesNothingToFollowThePointer) {
    command5Click(ws);
    straightLineDown(ws, 100, 100);
    command1Click(ws);
    command5Click(ws);
    straightLineMove(ws, 300, 300);
    straightLineUp(ws, 300, 300);
    EXPECT_TRUE(parked(0));
    EXPECT_FALSE(ws.controls.Check1[0].ticked);
    EXPECT_EQ(ws.state.lineSlot, 1);
}

// Through the surface's handlers.

TEST_F(StraightLineTool, PickingAPointOfTheFigureStartsALineThatTheDragDoesNotStretch) {
    // Builds a finished figure with P at (400, 300) and releases after each press, so that no drag
    // is left open. The tool is turned on last.
    command4Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 400, 300);
    gamenMouseUp(ws, kLeftButton, 0, 400, 300);
    command7Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 775, 325);
    gamenMouseUp(ws, kLeftButton, 0, 775, 325);
    command9Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 525, 75);
    gamenMouseUp(ws, kLeftButton, 0, 525, 75);
    command10Click(ws);
    command5Click(ws);

    // The press lands on P and does two things: it starts moving P and it starts a line there. The
    // moves then go to P alone, so the line keeps both ends at (400, 300) until the release takes
    // its end to (455, 335).
    gamenMouseDown(ws, kLeftButton, 0, 400, 300);
    EXPECT_EQ(ws.state.stage, Stage::moveP);
    EXPECT_EQ(ws.state.lineDragging, 1);
    expectEnds(ws.scene.Line4[0], 400, 300, 400, 300);
    gamenMouseMove(ws, kLeftButton, 0, 430, 310);
    gamenMouseMove(ws, kLeftButton, 0, 450, 330);
    expectEnds(ws.scene.Line4[0], 400, 300, 400, 300);
    gamenMouseUp(ws, kLeftButton, 0, 455, 335);

    EXPECT_EQ(ws.state.stage, Stage::figureDone);
    expectEnds(ws.scene.Line4[0], 400, 300, 455, 335);
    EXPECT_TRUE(ws.controls.Check1[0].ticked);
    EXPECT_EQ(ws.state.lineSlot, 2);
}

// The tool does not remember which button began the line, so the first release ends it. A second
// press during the stretch must not move the start from (10, 10).
TEST_F(StraightLineTool, ReleasingAnyButtonEndsTheLine) {
    command5Click(ws);
    int slot = 0;
    for (int released : {kLeftButton, kRightButton, kMiddleButton}) {
        SCOPED_TRACE(released);
        gamenMouseDown(ws, kLeftButton, 0, 10, 10);
        gamenMouseMove(ws, kLeftButton, 0, 20, 20);
        if (released != kLeftButton) {
            gamenMouseDown(ws, released, 0, 25, 25);  // starts no second line
        }
        gamenMouseUp(ws, released, 0, 30, 30);
        expectEnds(ws.scene.Line4[slot], 10, 10, 30, 30);
        EXPECT_TRUE(ws.controls.Check1[slot].ticked);
        EXPECT_EQ(ws.state.lineDragging, 0);
        gamenMouseMove(ws, kLeftButton, 0, 40, 40);  // the left button still held
        expectEnds(ws.scene.Line4[slot], 10, 10, 30, 30);
        // The left button comes up after the line has ended. It must neither change the line nor
        // take another slot, which the check on lineSlot below confirms.
        gamenMouseUp(ws, kLeftButton, 0, 40, 40);
        ++slot;
        EXPECT_EQ(ws.state.lineSlot, slot + 1);
    }
}

// A press of the right button starts nothing, so the move and release after it find no line, and
// slot 1 stays free.
TEST_F(StraightLineTool, ARightPressStartsNoLine) {
    command5Click(ws);
    gamenMouseDown(ws, kRightButton, 0, 10, 10);
    gamenMouseMove(ws, kRightButton, 0, 20, 20);
    gamenMouseUp(ws, kRightButton, 0, 20, 20);
    EXPECT_TRUE(parked(0));
    EXPECT_FALSE(ws.controls.Check1[0].ticked);
    EXPECT_EQ(ws.state.lineSlot, 1);
}

}  // namespace
}  // namespace worksheet

/*
 * Checks the freehand pen: switching it on and off, its colour and width buttons, the segments a
 * stroke leaves in the ink, and clearing with the right button. Tests on the base fixture call the
 * pen's pieces directly and store the pointer themselves; those on the derived fixture go through
 * the surface's mouse handlers, where construction steps and dragging compete with the pen for the
 * same press. Each test reads back the state, controls and ink of its worksheet. One button turns
 * the pen both on and off, so the number of clicks before an assertion matters.
 */
#include <gtest/gtest.h>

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

using testing::Segment;

class MemoPen : public ::testing::Test {
  protected:
    void SetUp() override {
        form1Load(ws);
        // Drops whatever was recorded while the form loaded, so that a test sees just the calls
        // its own actions cause.
        platform.calls.clear();
    }

    // The pen's pieces in the order the surface's handlers run them in a stage given to the
    // tools; the handlers store the pointer after a press and after every move.
    void press(float x, float y) {
        memoPenDown(ws);
        ws.state.lastX = x;
        ws.state.lastY = y;
    }
    void move(float x, float y) {
        // Draws before the pointer is stored, because the segment starts at the stored point and
        // ends at x, y. Stored first, both ends would coincide and the stroke would fall apart
        // into dots.
        memoPenMove(ws, x, y);
        ws.state.lastX = x;
        ws.state.lastY = y;
    }
    void release() { memoPenUp(ws); }

    // Declared before ws, which is built from a reference to it: members are constructed in this
    // order and destroyed in reverse, so the platform outlives the worksheet.
    testing::RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
};

TEST_F(MemoPen, EachPenButtonSetsItsColourAndWidth) {
    struct Row {
        int index;
        int penColor;
        Rgb colour;
        int width;
    };
    // Indexes 3 and 7 are the erasers, which draw ordinary segments in white, 15 and 20 wide. Row
    // 0 repeats what turning the pen on has already set, so a change first shows at row 1.
    const Row rows[] = {
        {0, 12, kRed, 3}, {1, 10, kGreen, 3}, {2, 9, kBlue, 3}, {3, 15, kWhite, 15},
        {4, 12, kRed, 6}, {5, 10, kGreen, 6}, {6, 9, kBlue, 6}, {7, 15, kWhite, 20},
    };
    command3Click(ws);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        pupilClicksOption(ws, option1(r.index));
        EXPECT_EQ(ws.state.penColor, r.penColor);
        EXPECT_EQ(ws.ink.drawWidth(), r.width);
        EXPECT_EQ(ws.controls.selectedOption, option1(r.index));

        // Without this the picture would still hold the segments of the earlier rows.
        ws.ink.clear();
        press(10, 20);
        move(30, 40);
        release();
        EXPECT_EQ(testing::picture(ws.ink),
                  (std::vector<Segment>{{10, 20, 30, 40, r.colour, r.width}}));
    }
}

TEST_F(MemoPen, TurningOnGivesThinRedAndTakesTheLineToolsPlace) {
    command5Click(ws);
    pupilClicksOption(ws, option2(3));
    // The line tool has to be on here, or finding it off after the next click would prove nothing.
    ASSERT_EQ(ws.state.lineToolOn, 1);

    command3Click(ws);

    const Controls& c = ws.controls;
    EXPECT_EQ(ws.state.memoOn, 1);
    EXPECT_EQ(ws.state.lineToolOn, 0);
    EXPECT_EQ(ws.state.penColor, 12);
    EXPECT_EQ(ws.ink.drawWidth(), 3);
    // Both button groups share one selection, so choosing a pen button also takes it away from
    // option2(3).
    EXPECT_EQ(c.selectedOption, option1(0));
    for (const OptionButton& b : c.Option1)
        EXPECT_TRUE(b.enabled);
    for (const OptionButton& b : c.Option2)
        EXPECT_FALSE(b.enabled);
    EXPECT_TRUE(c.Command3.bold);
    EXPECT_FALSE(c.Command5.bold);
    EXPECT_EQ(ws.state.lineColor, 0);  // the line colour waits for the tool's next turn-on
}

TEST_F(MemoPen, TurningOffDisablesThePenButtonsAndKeepsTheSelection) {
    command3Click(ws);
    // Picks a button other than thin red, so a selection reset by turning off would show as
    // option1(0) and colour 12.
    pupilClicksOption(ws, option1(6));

    command3Click(ws);

    const Controls& c = ws.controls;
    EXPECT_EQ(ws.state.memoOn, 0);
    EXPECT_EQ(ws.state.lineToolOn, 0);
    for (const OptionButton& b : c.Option1)
        EXPECT_FALSE(b.enabled);
    for (const OptionButton& b : c.Option2)
        EXPECT_FALSE(b.enabled);
    EXPECT_FALSE(c.Command3.bold);
    EXPECT_FALSE(c.Command5.bold);
    EXPECT_EQ(c.selectedOption, option1(6));
    EXPECT_EQ(ws.state.penColor, 9);
}

TEST_F(MemoPen, EraserThenOffAndOnGivesThinRedAgain) {
    for (int eraser : {3, 7}) {
        SCOPED_TRACE(eraser);
        command3Click(ws);
        pupilClicksOption(ws, option1(eraser));
        ASSERT_EQ(ws.state.penColor, 15);
        command3Click(ws);
        command3Click(ws);
        EXPECT_EQ(ws.state.penColor, 12);
        EXPECT_EQ(ws.ink.drawWidth(), 3);
        EXPECT_EQ(ws.controls.selectedOption, option1(0));
        // Leaves the pen off, so that the first click of the next pass turns it on and not off.
        command3Click(ws);
    }
}

TEST_F(MemoPen, TurningOnAgainWithThinRedSelectedRaisesNoClick) {
    command3Click(ws);
    // The pen is now off but option1(0) is still selected, so turning on again finds the wanted
    // button already chosen.
    command3Click(ws);
    // A width no click sets: a click raised would put 3 back.
    ws.ink.setDrawWidth(99);
    command3Click(ws);
    EXPECT_EQ(ws.ink.drawWidth(), 99);
    EXPECT_EQ(ws.state.penColor, 12);
}

TEST_F(MemoPen, DisabledPenButtonsIgnoreThePupil) {
    // The pen is off after loading. Had this click counted, the colour would be 15 and the width
    // 20 in place of the starting 12 and 3.
    pupilClicksOption(ws, option1(7));
    EXPECT_EQ(ws.controls.selectedOption, option2(0));
    EXPECT_EQ(ws.state.penColor, 12);
    EXPECT_EQ(ws.ink.drawWidth(), 3);
}

TEST_F(MemoPen, AStrokeIsAChainOfSegmentsFromThePress) {
    command3Click(ws);
    press(100, 100);
    move(110, 105);
    move(130, 90);
    // Repeats the last position: a move of no length still adds a segment, whose two ends are
    // equal.
    move(130, 90);
    release();
    EXPECT_EQ(testing::picture(ws.ink), (std::vector<Segment>{
                                            {100, 100, 110, 105, kRed, 3},
                                            {110, 105, 130, 90, kRed, 3},
                                            {130, 90, 130, 90, kRed, 3},
                                        }));
    EXPECT_EQ(ws.state.penDown, 0);
}

TEST_F(MemoPen, OnlyMovesWithThePenOnAndDownDraw) {
    // Off: nothing at all.
    press(5, 5);
    move(50, 50);
    release();
    EXPECT_EQ(ws.state.penDown, 0);

    // On, a click without a move.
    command3Click(ws);
    press(60, 60);
    EXPECT_EQ(ws.state.penDown, 1);
    release();
    EXPECT_EQ(ws.state.penDown, 0);

    // On, moving with no press.
    move(70, 70);
    // Two moves, because a pen wrongly taken as down would link 70, 70 to 80, 80.
    move(80, 80);

    EXPECT_EQ(ws.ink.segments(), 0u);
}

TEST_F(MemoPen, ThePenTurnedOffMidStrokeDoesNotDrawWhenTurnedOnAgain) {
    command3Click(ws);
    press(10, 10);
    command3Click(ws);  // reached from the keyboard while the pointer is held
    release();          // the pen is off: the release does not lift it
    command3Click(ws);
    // With penDown still 1 from the first press, this move would draw a segment from 10, 10 to 40,
    // 40.
    move(40, 40);  // a hovering pointer
    EXPECT_EQ(ws.state.penDown, 0);
    EXPECT_EQ(ws.ink.segments(), 0u);
}

TEST_F(MemoPen, TheRightButtonClearsOnlyTheInk) {
    command3Click(ws);
    press(10, 10);
    move(20, 20);
    release();
    // Splits the ink in two: the stroke so far becomes background and survives the clear, while
    // the stroke drawn next does not.
    ws.ink.keepAsBackground();  // what a print does
    press(30, 30);
    move(40, 40);
    release();
    // Gives the scene and the controls something to lose, so a clear that reached beyond the ink
    // would be noticed.
    ws.scene.Line4[1] = {1, 2, 3, 4, kBlue, true};
    ws.controls.Check1[1].ticked = true;

    clearByRightButton(ws);

    EXPECT_EQ(testing::picture(ws.ink), (std::vector<Segment>{{10, 10, 20, 20, kRed, 3}}));
    EXPECT_EQ(ws.scene.Line4[1].X1, 1);
    EXPECT_EQ(ws.scene.Line4[1].X2, 3);
    EXPECT_TRUE(ws.controls.Check1[1].ticked);
    EXPECT_EQ(ws.state.memoOn, 1);
}

// Through the surface's handlers.

class MemoPenOnTheSurface : public MemoPen {
  protected:
    // The finished figure: P inside the circle, A at its right, C at its top.
    void finishFigure() {
        // Each button opens a step that the next press completes, so the order of these pairs
        // matters. The closing ASSERT leaves just this helper when it fails; the calling test
        // still runs on.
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
        ASSERT_EQ(ws.state.stage, Stage::figureDone);
    }
};

TEST_F(MemoPenOnTheSurface, PickingAPointOfTheFigurePutsThePenDownButTheMovesDragIt) {
    finishFigure();
    command3Click(ws);

    // Lands exactly on P, and both the drag and the pen react. The pen being down does no harm,
    // since the moves go to the figure while the stage is moveP.
    gamenMouseDown(ws, kLeftButton, 0, 400, 300);
    EXPECT_EQ(ws.state.stage, Stage::moveP);
    EXPECT_EQ(ws.state.penDown, 1);
    gamenMouseMove(ws, kLeftButton, 0, 420, 310);
    gamenMouseMove(ws, kLeftButton, 0, 440, 320);
    EXPECT_NE(ws.state.ptPX, 400);  // the figure moved
    gamenMouseUp(ws, kLeftButton, 0, 440, 320);

    EXPECT_EQ(ws.state.stage, Stage::figureDone);
    EXPECT_EQ(ws.state.penDown, 0);
    EXPECT_EQ(ws.ink.segments(), 0u);

    // Away from the points the same press writes.
    gamenMouseDown(ws, kLeftButton, 0, 100, 500);
    gamenMouseMove(ws, kLeftButton, 0, 120, 520);
    gamenMouseUp(ws, kLeftButton, 0, 120, 520);
    EXPECT_EQ(testing::picture(ws.ink), (std::vector<Segment>{{100, 500, 120, 520, kRed, 3}}));
}

TEST_F(MemoPenOnTheSurface, ReleasingAnyButtonEndsTheStroke) {
    command3Click(ws);
    for (int released : {kLeftButton, kRightButton, kMiddleButton}) {
        SCOPED_TRACE(released);
        ws.ink.clear();
        gamenMouseDown(ws, kLeftButton, 0, 10, 10);
        gamenMouseMove(ws, kLeftButton, 0, 20, 20);
        // For the left button no second press is needed, as it is the one already down.
        if (released != kLeftButton) {
            gamenMouseDown(ws, released, 0, 20, 20);  // a second button joins
        }
        gamenMouseUp(ws, released, 0, 20, 20);
        EXPECT_EQ(ws.state.penDown, 0);
        // The left button may still be held: the stroke has ended all the same.
        gamenMouseMove(ws, kLeftButton, 0, 30, 30);
        // The stroke had one segment, 10, 10 to 20, 20, when the button was released. A pen still
        // down would add a second one up to 30, 30; after the right button the count is 0 because
        // its press cleared the ink.
        const std::size_t expected = released == kRightButton ? 0 : 1;  // right clears
        EXPECT_EQ(testing::picture(ws.ink).size(), expected);
        gamenMouseUp(ws, kLeftButton, 0, 30, 30);
    }
}

TEST_F(MemoPenOnTheSurface, APressThatAConstructionStepTakesStartsNoStroke) {
    command3Click(ws);
    // The step is opened with the pen already on, so the press could go to either; the step must
    // win.
    command4Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 400, 300);  // places P
    EXPECT_EQ(ws.state.penDown, 0);
    gamenMouseMove(ws, kLeftButton, 0, 420, 320);
    gamenMouseUp(ws, kLeftButton, 0, 420, 320);
    EXPECT_EQ(ws.ink.segments(), 0u);
}

TEST_F(MemoPenOnTheSurface, ARightPressClearsInEveryStageWithThePenOnOrOff) {
    for (bool penOn : {false, true}) {
        // Relies on the stages being consecutive integers from idle to moveC. The stage is set
        // directly, without building the figure that would normally lead to it.
        for (int stage = Stage::idle; stage <= Stage::moveC; ++stage) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " pen " << penOn);
            // The button toggles, so it is clicked just when the pen is not yet as wanted. This
            // comes before the calls are emptied, which keeps the toggle's own calls out of the
            // check.
            if ((ws.state.memoOn == 1) != penOn)
                command3Click(ws);
            ws.state.stage = stage;
            platform.calls.clear();
            // Puts ink down without the pen, so there is something to clear even when the pen is
            // off.
            ws.ink.drawSegment({1, 1}, {2, 2}, kRed);
            gamenMouseDown(ws, kRightButton, 0, 50, 60);
            EXPECT_TRUE(ws.ink.blank());
            EXPECT_TRUE(platform.calls.empty());
            EXPECT_EQ(ws.state.penDown, 0);
            EXPECT_EQ(ws.state.stage, stage);
            gamenMouseUp(ws, kRightButton, 0, 50, 60);
        }
    }
}

}  // namespace
}  // namespace worksheet

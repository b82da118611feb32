/*
 * Loads, resets and quits the worksheet and checks the state, scene and controls that result, then
 * checks which ways of selecting an option button raise its click. expectInitialScreen holds what
 * loading and Command1 have in common, and the tests add what differs, such as the colours that a
 * reset leaves alone. The platform is a recorder, so a test reads the calls made on it as a list
 * of strings.
 */
#include <gtest/gtest.h>

#include "support/recording_platform.h"
#include "tools/click_handlers.h"
#include "worksheet/control_changes.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

class Startup : public ::testing::Test {
  protected:
    testing::RecordingPlatform platform;
    // Must stay below platform: members are built in declaration order, and the worksheet takes
    // the platform in its constructor.
    Worksheet ws{platform, kToolClickHandlers};
};

// Leaves out the colours, the selected option and points such as A and D, because a reset keeps
// them and this check runs after a reset too.
void expectInitialScreen(const Worksheet& ws) {
    const WorksheetState& st = ws.state;
    const Controls& c = ws.controls;
    EXPECT_EQ(st.stage, Stage::idle);
    EXPECT_EQ(st.ptPX, 0);
    EXPECT_EQ(st.ptPY, 0);
    EXPECT_EQ(st.centerX, 525);
    EXPECT_EQ(st.centerY, 325);
    EXPECT_EQ(st.radius, 250);
    EXPECT_EQ(st.memoOn, 0);
    EXPECT_EQ(st.lineToolOn, 0);
    EXPECT_EQ(st.lineSlot, 0);

    // The box follows from the centre and radius: 525 - 250 = 275, 325 - 250 = 75, and the side is
    // 2 * 250 = 500.
    const ShapeObject& circle = ws.scene.Shape2;
    EXPECT_TRUE(circle.visible);
    EXPECT_EQ(circle.left, 275);
    EXPECT_EQ(circle.top, 75);
    EXPECT_EQ(circle.width, 500);
    EXPECT_EQ(circle.height, 500);
    EXPECT_FALSE(ws.scene.Shape4.visible);
    for (const ShapeObject& s : ws.scene.Shape6)
        EXPECT_FALSE(s.visible);
    for (const TextObject& l : ws.scene.Label2)
        EXPECT_FALSE(l.visible);
    for (const LineObject& l : ws.scene.Line1)
        EXPECT_FALSE(l.visible);
    // These lines are put away by their x coordinates, not by visible. Their y coordinates are not
    // checked, because parking keeps them.
    for (const LineObject& l : ws.scene.Line4) {
        EXPECT_EQ(l.X1, kParkedX);
        EXPECT_EQ(l.X2, kParkedX);
    }

    EXPECT_EQ(c.Command4.background, ButtonFace::highlight);
    EXPECT_TRUE(c.Command4.enabled);
    for (const CommandButton* b : {&c.Command7, &c.Command8, &c.Command9, &c.Command10}) {
        EXPECT_EQ(b->background, ButtonFace::system) << b->caption;
    }
    EXPECT_FALSE(c.Command7.enabled);
    EXPECT_FALSE(c.Command10.enabled);
    EXPECT_FALSE(c.Command8.visible);
    EXPECT_FALSE(c.Command9.visible);
    EXPECT_FALSE(c.Command3.bold);
    EXPECT_FALSE(c.Command5.bold);
    for (const CommandButton* b : {&c.Command1, &c.Command2, &c.Command6}) {
        EXPECT_TRUE(b->enabled) << b->caption;
    }
    for (const OptionButton& b : c.Option1)
        EXPECT_FALSE(b.enabled);
    for (const OptionButton& b : c.Option2)
        EXPECT_FALSE(b.enabled);
    for (const CheckBox& b : c.Check1)
        EXPECT_FALSE(b.ticked);
    EXPECT_FALSE(c.Label5[0].visible);
    EXPECT_FALSE(c.Label5[1].visible);
    EXPECT_TRUE(c.Label5[2].visible);
    for (const Label& l : c.Label3)
        EXPECT_FALSE(l.visible);
}

TEST_F(Startup, LoadEventLeavesTheInitialScreen) {
    form1Load(ws);

    EXPECT_EQ(ws.controls.caption, "円周角の定理　　 by t.Orvane");
    expectInitialScreen(ws);
    EXPECT_EQ(ws.state.penColor, 12);
    EXPECT_EQ(ws.state.lineColor, 12);  // raised by the selection of Option2(0)
    EXPECT_EQ(ws.controls.selectedOption, option2(0));
    EXPECT_EQ(ws.ink.drawWidth(), 3);
    EXPECT_TRUE(ws.ink.blank());
}

// The values set here differ from those a fresh load gives, so a field that was reset and one that
// was kept cannot be confused.
TEST_F(Startup, ResetFromTheMiddleOfAConstructionKeepsTheStalePoints) {
    form1Load(ws);
    WorksheetState& st = ws.state;
    st.stage = 8;
    st.ptPX = 300;
    st.ptPY = 200;
    st.ptAX = 775;
    st.ptAY = 325;
    st.ptDX = 12.5;
    st.angleA = 33;
    st.dirPC = -4;
    st.labelCX = 99;
    st.lastX = 17;
    st.memoOn = 1;
    st.penDown = 1;
    st.penColor = 9;
    st.lineColor = 0;
    ws.scene.Shape4.visible = true;
    ws.scene.Label2[3].visible = true;
    ws.scene.Line1[1].visible = true;
    ws.controls.Command3.bold = true;
    ws.controls.Command8.visible = true;
    ws.controls.Option1[2].enabled = true;
    // Both x values must change to kParkedX, while 50, 70 and kBlue must survive.
    ws.scene.Line4[2] = {40, 50, 60, 70, kBlue, true};
    setCheck1(ws, 2, true);
    ws.ink.setDrawWidth(20);
    ws.ink.drawSegment({10, 10}, {30, 40}, kBlue);

    command1Click(ws);

    expectInitialScreen(ws);
    EXPECT_EQ(ws.ink.drawWidth(), 3);
    EXPECT_TRUE(ws.ink.blank());
    EXPECT_EQ(st.ptAX, 775);
    EXPECT_EQ(st.ptAY, 325);
    EXPECT_EQ(st.ptDX, 12.5);
    EXPECT_EQ(st.angleA, 33);
    EXPECT_EQ(st.dirPC, -4);
    EXPECT_EQ(st.labelCX, 99);
    EXPECT_EQ(st.lastX, 17);
    EXPECT_EQ(st.penDown, 1);
    EXPECT_EQ(st.penColor, 9);
    EXPECT_EQ(st.lineColor, 0);
    // The parked line keeps its y coordinates and colour.
    EXPECT_EQ(ws.scene.Line4[2].Y1, 50);
    EXPECT_EQ(ws.scene.Line4[2].Y2, 70);
    EXPECT_EQ(ws.scene.Line4[2].colour, kBlue);
}

TEST_F(Startup, ResetLeavesTheSelectedOptionButton) {
    form1Load(ws);
    ws.controls.selectedOption = option1(5);
    command1Click(ws);
    EXPECT_EQ(ws.controls.selectedOption, option1(5));
}

TEST_F(Startup, QuitEndsTheProgramAtOnce) {
    form1Load(ws);
    ws.state.stage = Stage::moveA;
    // Drops the calls made while loading, so the comparison below proves that quitting makes one
    // call and no other, even in the middle of a move.
    platform.calls.clear();
    command2Click(ws);
    EXPECT_EQ(platform.calls, std::vector<std::string>{"endProgram"});
}

// form1Load is not run here, so option1(0) is selected from construction. Both groups share
// selectedOption: choosing option2(3) replaces option1(7).
TEST(OptionGroup, ProgramSelectionRaisesTheClickOnlyWhenItChanges) {
    testing::RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
    selectOption(ws, option1(0));  // already selected as laid out
    EXPECT_TRUE(platform.calls.empty());
    selectOption(ws, option1(7));
    EXPECT_EQ(ws.state.penColor, 15);
    EXPECT_EQ(ws.ink.drawWidth(), 20);
    selectOption(ws, option2(3));
    EXPECT_EQ(ws.state.lineColor, 0);
    EXPECT_EQ(ws.controls.selectedOption, option2(3));
}

// An accepted click on this button would set lineColor to 10 and move the selection, so 0 and
// option1(0) show that it was ignored.
TEST(OptionGroup, ADisabledButtonIgnoresThePupil) {
    testing::RecordingPlatform platform;
    Worksheet ws{platform, kToolClickHandlers};
    ws.controls.Option2[1].enabled = false;
    pupilClicksOption(ws, option2(1));
    EXPECT_EQ(ws.controls.selectedOption, option1(0));
    EXPECT_EQ(ws.state.lineColor, 0);
}

}  // namespace
}  // namespace worksheet

/*
 * Drives the step buttons and the mouse handlers as a state machine and checks the stage, the
 * controls and the lines they leave behind. One table runs the button actions from three different
 * starting screens and compares the controls with a copy taken just before the action. Another
 * writes a stage straight into the state, performs one action and checks the stage that follows.
 * The loops call SetUp themselves before each case, so that no case inherits the screen of the one
 * before.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "session/pointer_routing.h"
#include "construction/step_workflow.h"
#include "support/opened_worksheet.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

using Face = ButtonFace;
constexpr Face H = Face::highlight;
constexpr Face F = Face::system;

// One row of the button table, written as the table reads, for Command4, Command7, Command8,
// Command9 and Command10 in turn: "h" highlight, "f" face colour, "e" enabled, "d" disabled,
// "s" shown, "x" hidden; "-" leaves the button as it was.
using ButtonRow = std::array<const char*, 5>;
// One row of the label table for Label5(0..2) then Label3(0..4): S shown, H hidden, - unchanged.
using LabelRow = const char*;

// The order is that of the columns in ButtonRow, since the tests pair the two by index. The
// pointers lead into c, so c must outlive the array.
std::array<CommandButton*, 5> stepButtons(Controls& c) {
    return {&c.Command4, &c.Command7, &c.Command8, &c.Command9, &c.Command10};
}

// The order is that of the characters in LabelRow: index 2 is Label5(2) and index 3 is Label3(0).
std::array<Label*, 8> instructionLabels(Controls& c) {
    return {&c.Label5[0], &c.Label5[1], &c.Label5[2], &c.Label3[0],
            &c.Label3[1], &c.Label3[2], &c.Label3[3], &c.Label3[4]};
}

class StepButtons : public testing::OpenedWorksheet {
  protected:
    // Runs before each test and again inside the loops. The calls made while starting are dropped,
    // so that counts and comparisons see those of the case alone.
    void SetUp() override {
        startAfresh();
        platform.calls.clear();
    }

    // Every step button and instruction label the other way round from the initial screen, so
    // that an action that leaves a control alone cannot pass by chance.
    void invertControls() {
        for (CommandButton* b : stepButtons(ws.controls)) {
            b->background = b->background == H ? F : H;
            b->enabled = !b->enabled;
            b->visible = !b->visible;
        }
        for (Label* l : instructionLabels(ws.controls)) {
            l->visible = !l->visible;
        }
    }

    // A figure in the middle, as the pupil leaves it: ③ pressed, then 直線ＡＢをひく, so that
    // ③ and 直線ＡＢをひく are highlighted and Label3(4) is shown beside Label3(0) and (1).
    void buildFigureThenLineAB() {
        // The order matters: Command7 refuses to go on until P is placed, and a press places the
        // point that belongs to the stage set by the button before it. A at (775, 325) is the
        // right end of the circle, 525 + 250, and C at (525, 75) is its top, 325 - 250.
        command4Click(ws);
        gamenMouseDown(ws, kLeftButton, 0, 300, 200);
        command7Click(ws);
        gamenMouseDown(ws, kLeftButton, 0, 775, 325);
        command9Click(ws);
        gamenMouseDown(ws, kLeftButton, 0, 525, 75);
        command10Click(ws);
        // Comes last so that the stage is back at placeA while Command10 keeps its highlight, a
        // mixture that the other two starting screens do not have.
        command8Click(ws);
        platform.calls.clear();
    }
};

// One action with the stage it must lead to and its row in both tables. labels is indexed by
// label, so it needs eight characters.
struct ActionCase {
    const char* name;
    std::function<void(Worksheet&)> action;
    int stageAfter;
    ButtonRow buttons;
    LabelRow labels;
};

// For example, "Command7 with P" turns Command4 to the face colour and disables it, highlights
// Command7, shows Command8 highlighted and Command9 in the face colour, and enables Command10. Its
// labels "HH-SSHH-" hide Label5(0) and (1), leave Label5(2), show Label3(0) and (1), hide
// Label3(2) and (3) and leave Label3(4).
const ActionCase kActions[] = {
    {"reset", command1Click, Stage::idle, {"he", "fd", "fx", "fx", "fd"}, "HHSHHHHH"},
    {"Command4", command4Click, Stage::placeP, {"-", "e", "-", "-", "-"}, "SSH-----"},
    {"Command7 with P", command7Click, Stage::placeA, {"fd", "h", "hs", "fs", "e"}, "HH-SSHH-"},
    {"Command8", command8Click, Stage::placeA, {"-", "-", "h", "f", "-"}, "---SSHH-"},
    {"Command9", command9Click, Stage::placeC, {"-", "-", "f", "h", "-"}, "---HHSS-"},
    {"Command10", command10Click, Stage::figureDone, {"-", "fd", "f", "f", "h"}, "---HHHHS"},
};

// The expected button starts as a copy of the old one and the letters of the row override it one
// at a time, so whatever the row does not name must be unchanged. "hs" on a hidden, disabled
// button expects it highlighted and shown, but still disabled.
void expectButton(const CommandButton& now, const CommandButton& old, std::string_view row,
                  const std::string& where) {
    Face face = old.background;
    bool enabled = old.enabled;
    bool visible = old.visible;
    for (char token : row) {
        switch (token) {
            case 'h':
                face = H;
                break;
            case 'f':
                face = F;
                break;
            case 'e':
                enabled = true;
                break;
            case 'd':
                enabled = false;
                break;
            case 's':
                visible = true;
                break;
            case 'x':
                visible = false;
                break;
            // "-" ends up here and changes nothing.
            default:
                break;
        }
    }
    EXPECT_EQ(now.background, face) << where << " " << now.caption;
    EXPECT_EQ(now.enabled, enabled) << where << " " << now.caption;
    EXPECT_EQ(now.visible, visible) << where << " " << now.caption;
}

// Three starting screens times six actions give 18 runs. An action that forgets to set a control
// may still look right from one screen, but not from the one where that control is inverted.
TEST_F(StepButtons, ButtonsAndLabelsAfterEachAction) {
    enum class Start { initialScreen, inverted, figureThenLineAB };
    for (const Start start : {Start::initialScreen, Start::inverted, Start::figureThenLineAB}) {
        for (const ActionCase& c : kActions) {
            SetUp();
            if (start == Start::figureThenLineAB) {
                buildFigureThenLineAB();
            } else {
                // P is written directly, so that Command7 finds a point without step one having
                // been pressed. None of the six actions leads to moveC, so a stage left unwritten
                // shows up as a failure.
                ws.state.ptPX = 300;
                ws.state.ptPY = 200;
                ws.state.stage = Stage::moveC;
            }
            if (start == Start::inverted) {
                invertControls();
            }
            // Has to be a copy taken before the action, because the action changes ws.controls in
            // place.
            const Controls before = ws.controls;
            c.action(ws);

            // Indexed by the enumerators of Start, so both must keep the same order.
            const char* const starts[] = {"", " (inverted)", " (after ③ and 直線ＡＢをひく)"};
            const std::string where = std::string(c.name) + starts[static_cast<int>(start)];
            EXPECT_EQ(ws.state.stage, c.stageAfter) << where;
            // stepButtons and instructionLabels take a non-const reference, which the const copy
            // cannot give.
            Controls beforeCopy = before;
            const auto old = stepButtons(beforeCopy);
            const auto now = stepButtons(ws.controls);
            for (std::size_t i = 0; i < now.size(); ++i) {
                expectButton(*now[i], *old[i], c.buttons[i], where);
            }
            const auto oldLabels = instructionLabels(beforeCopy);
            const auto nowLabels = instructionLabels(ws.controls);
            for (std::size_t i = 0; i < nowLabels.size(); ++i) {
                const char want = c.labels[i];
                const bool visible = want == '-' ? oldLabels[i]->visible : want == 'S';
                EXPECT_EQ(nowLabels[i]->visible, visible) << where << " " << nowLabels[i]->text;
            }
            // Shows that Command7 was not refused, which would leave the controls as they were.
            EXPECT_EQ(platform.count("showErrorMessage"), 0) << where;
        }
    }
}

// A way to reach step two while P counts as missing.
struct MissingPCase {
    const char* what;
    std::function<void(Worksheet&)> setUp;
};

// P counts as missing when both its coordinates are 0. That is so before the first press, after a
// press on the pixel (0, 0), and after a reset, which writes 0 to both.
TEST_F(StepButtons, StepTwoWithoutPShowsTheErrorAndChangesNothing) {
    const std::vector<MissingPCase> cases = {
        {"no press since ①", [](Worksheet& w) { command4Click(w); }},
        {"P placed at the corner pixel",
         [](Worksheet& w) {
             command4Click(w);
             gamenMouseDown(w, kLeftButton, 0, 0, 0);
             gamenMouseUp(w, kLeftButton, 0, 0, 0);
         }},
        {"after a reset that followed a figure",
         [](Worksheet& w) {
             command4Click(w);
             gamenMouseDown(w, kLeftButton, 0, 300, 200);
             command1Click(w);
             command4Click(w);
         }},
    };
    for (const MissingPCase& c : cases) {
        SetUp();
        c.setUp(ws);
        platform.calls.clear();
        const WorksheetState st = ws.state;
        Controls before = ws.controls;
        const Scene scene = ws.scene;

        command7Click(ws);

        // Comparing the whole list proves that the message appears once and that no other platform
        // call is made.
        EXPECT_EQ(platform.calls,
                  std::vector<std::string>{"showErrorMessage エラー 点Pをとってください｡"})
            << c.what;
        EXPECT_EQ(ws.state.stage, st.stage) << c.what;
        const auto old = stepButtons(before);
        const auto now = stepButtons(ws.controls);
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i]->background, old[i]->background) << c.what;
            EXPECT_EQ(now[i]->enabled, old[i]->enabled) << c.what;
            EXPECT_EQ(now[i]->visible, old[i]->visible) << c.what;
        }
        const auto oldLabels = instructionLabels(before);
        const auto nowLabels = instructionLabels(ws.controls);
        for (std::size_t i = 0; i < nowLabels.size(); ++i) {
            EXPECT_EQ(nowLabels[i]->visible, oldLabels[i]->visible) << c.what;
        }
        // Step one must stay highlighted and enabled, so that the pupil can still place P after
        // reading the message.
        EXPECT_EQ(ws.controls.Command4.background, H) << c.what;
        EXPECT_TRUE(ws.controls.Command4.enabled) << c.what;
        EXPECT_FALSE(ws.scene.Line1[0].visible) << c.what;
    }
}

// One zero coordinate is a valid place: (0, 200) and (300, 0) lie on the edges of the surface. A
// check that refused P when either value is 0 would fail here.
TEST_F(StepButtons, StepTwoTakesAPOnOneAxisOnly) {
    const struct { float x, y; } places[] = {{0, 200}, {300, 0}};
    for (const auto& p : places) {
        SetUp();
        command4Click(ws);
        gamenMouseDown(ws, kLeftButton, 0, p.x, p.y);
        command7Click(ws);
        const std::string where = "P at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        EXPECT_EQ(platform.count("showErrorMessage"), 0) << where;
        EXPECT_EQ(ws.state.stage, Stage::placeA) << where;
        EXPECT_EQ(ws.controls.Command7.background, H) << where;
    }
}

// Command10 does not ask whether the points were placed. It joins A to C with Line1[2] and B to D
// with Line1[3] from the values in the state, so at the start both lines are visible but have no
// length.
TEST_F(StepButtons, StepThreeDrawsTheAuxiliaryLinesBetweenWhatTheRecordHolds) {
    command10Click(ws);  // straight after start-up: every point reads 0
    for (int i : {2, 3}) {
        const LineObject& l = ws.scene.Line1[i];
        EXPECT_TRUE(l.visible);
        EXPECT_EQ(l.X1, 0);
        EXPECT_EQ(l.Y1, 0);
        EXPECT_EQ(l.X2, 0);
        EXPECT_EQ(l.Y2, 0);
    }

    WorksheetState& st = ws.state;
    st.ptAX = 775;
    st.ptAY = 325;
    // The fractions show that the ends are not rounded to whole pixels: 275.004 must arrive as
    // 275.004f, not as 275.
    st.ptBX = 275.004;
    st.ptBY = 324.6;
    st.ptCX = 525.2;
    st.ptCY = 75;
    st.ptDX = 524.4;
    st.ptDY = 575;
    command10Click(ws);
    const LineObject& ac = ws.scene.Line1[2];
    const LineObject& bd = ws.scene.Line1[3];
    EXPECT_FLOAT_EQ(ac.X1, 775);
    EXPECT_FLOAT_EQ(ac.Y1, 325);
    EXPECT_FLOAT_EQ(ac.X2, 525.2f);
    EXPECT_FLOAT_EQ(ac.Y2, 75);
    EXPECT_FLOAT_EQ(bd.X1, 275.004f);
    EXPECT_FLOAT_EQ(bd.Y1, 324.6f);
    EXPECT_FLOAT_EQ(bd.X2, 524.4f);
    EXPECT_FLOAT_EQ(bd.Y2, 575);
    // Step three shows its own two lines and leaves the other two hidden.
    EXPECT_FALSE(ws.scene.Line1[0].visible);
    EXPECT_FALSE(ws.scene.Line1[1].visible);
}

TEST_F(StepButtons, LinesAbAndCdAfterStepThreeKeepTheAuxiliaryLinesAndTheHighlight) {
    command4Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 525, 325);
    command7Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 775, 325);
    command9Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 525, 75);
    command10Click(ws);
    // A copy, not a reference, because the checks below compare the line with its earlier ends.
    const LineObject ac = ws.scene.Line1[2];

    command8Click(ws);
    EXPECT_EQ(ws.state.stage, Stage::placeA);
    // The left end of the circle, 525 - 250 = 275. Line1[2] must still start at the old A, because
    // Command10 is not clicked again.
    gamenMouseDown(ws, kLeftButton, 0, 275, 325);  // a new A
    EXPECT_EQ(ws.controls.Command10.background, H);
    EXPECT_TRUE(ws.controls.Command10.enabled);
    EXPECT_TRUE(ws.controls.Label3[4].visible);
    EXPECT_TRUE(ws.controls.Command8.visible);
    EXPECT_TRUE(ws.controls.Command9.visible);
    EXPECT_EQ(ws.scene.Line1[2].X1, ac.X1);
    EXPECT_EQ(ws.scene.Line1[2].Y1, ac.Y1);
    command9Click(ws);
    EXPECT_EQ(ws.state.stage, Stage::placeC);
}

// The figure used by the transition table: P inside, A at angle 0, C at angle 90 (as placed).
void placeFigure(Worksheet& ws) {
    // Leaves the stage wherever the last press put it, since the transition test writes its own
    // stage afterwards.
    command4Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 600, 300);
    command7Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 775, 325);
    command9Click(ws);
    gamenMouseDown(ws, kLeftButton, 0, 525, 75);
}

// from is written into the state without the clicks that normally lead there, so a case tests one
// step and not a whole path.
struct TransitionCase {
    const char* cause;
    int from;
    std::function<void(Worksheet&)> act;
    int to;
};

void leftPress(Worksheet& ws, float x, float y) {
    gamenMouseDown(ws, kLeftButton, 0, x, y);
}

TEST_F(StepButtons, StageTransitions) {
    // x and y are captured by value, because the returned action runs later, when the parameters
    // are gone.
    const auto press = [](float x, float y) {
        return [x, y](Worksheet& w) { leftPress(w, x, y); };
    };
    // The release is at (10, 10), far from the figure, so a drag must end wherever the pointer is.
    // The table uses all three buttons, as the button released does not matter either.
    const auto release = [](int button) {
        return [button](Worksheet& w) { gamenMouseUp(w, button, 0, 10, 10); };
    };
    // A at (775, 325), C at about (526, 75), P at (600, 300).
    std::vector<TransitionCase> cases = {
        {"press places P", Stage::placeP, press(100, 600), Stage::pPlaced},
        {"press hits P", Stage::pPlaced, press(610, 310), Stage::dragP},
        {"press misses P", Stage::pPlaced, press(620, 300), Stage::pPlaced},
        {"release ends the drag of P", Stage::dragP, release(kLeftButton), Stage::pPlaced},
        {"press places A", Stage::placeA, press(10, 10), Stage::aPlaced},
        {"press hits A", Stage::aPlaced, press(780, 330), Stage::dragA},
        {"press misses A", Stage::aPlaced, press(600, 300), Stage::aPlaced},
        {"release ends the drag of A", Stage::dragA, release(kRightButton), Stage::aPlaced},
        {"press places C", Stage::placeC, press(10, 10), Stage::cPlaced},
        {"press hits C", Stage::cPlaced, press(526, 80), Stage::dragC},
        {"press misses C", Stage::cPlaced, press(775, 325), Stage::cPlaced},
        {"release ends the drag of C", Stage::dragC, release(kMiddleButton), Stage::cPlaced},
        {"press hits P in the figure", Stage::figureDone, press(600, 300), Stage::moveP},
        {"press hits A in the figure", Stage::figureDone, press(775, 325), Stage::moveA},
        {"press hits C in the figure", Stage::figureDone, press(526, 75), Stage::moveC},
        {"press misses the figure", Stage::figureDone, press(10, 10), Stage::figureDone},
        {"release ends moving P", Stage::moveP, release(kLeftButton), Stage::figureDone},
        {"release ends moving A", Stage::moveA, release(kLeftButton), Stage::figureDone},
        {"release ends moving C", Stage::moveC, release(kLeftButton), Stage::figureDone},
    };
    // These eight and the six drag and move stages in the table above make up the fourteen stages
    // 0 to 13.
    for (int s : {0, 1, 2, 4, 5, 7, 8, 10}) {
        cases.push_back({"release outside a drag", s, release(kLeftButton), s});
    }
    // The idle stage and the stages of a drag in progress: a left press at P itself must not start
    // anything new for the figure.
    for (int s : {0, 3, 6, 9, 11, 12, 13}) {
        cases.push_back({"left press in a stage given to the tools", s, press(600, 300), s});
    }
    // A button leads to the same stage from all fourteen stages, and a right press, a middle press
    // or a move changes none of them. Nine cases a stage add 126 to the table.
    for (int s = 0; s <= 13; ++s) {
        cases.push_back({"reset", s, command1Click, Stage::idle});
        cases.push_back({"Command4", s, command4Click, Stage::placeP});
        cases.push_back({"Command7 with P", s, command7Click, Stage::placeA});
        cases.push_back({"Command8", s, command8Click, Stage::placeA});
        cases.push_back({"Command9", s, command9Click, Stage::placeC});
        cases.push_back({"Command10", s, command10Click, Stage::figureDone});
        cases.push_back({"right press", s,
                         [](Worksheet& w) { gamenMouseDown(w, kRightButton, 0, 600, 300); }, s});
        cases.push_back({"middle press", s,
                         [](Worksheet& w) { gamenMouseDown(w, kMiddleButton, 0, 600, 300); }, s});
        cases.push_back(
            {"move", s, [](Worksheet& w) { gamenMouseMove(w, kLeftButton, 0, 640, 280); }, s});
    }
    for (const TransitionCase& c : cases) {
        // The figure is placed first because its clicks change the stage. It gives the presses
        // something to hit and Command7 a point P. P at (600, 300) is hit from (610, 310), 10 away
        // on both axes, and missed from (620, 300).
        SetUp();
        placeFigure(ws);
        ws.state.stage = c.from;
        c.act(ws);
        EXPECT_EQ(ws.state.stage, c.to) << c.cause << " from " << c.from;
    }
}

}  // namespace
}  // namespace worksheet

/*
 * Checks how pointer moves change a worksheet while P, A or C is held, by comparing the stored
 * state and the drawn scene with worked numbers or with values recomputed through the geometry
 * helpers. The fixture builds a finished figure by commands and presses; a test then sets the drag
 * stage and the last pointer position directly and sends moves. P moves by the difference between
 * successive pointer positions, so the last position matters for it, while A and C go to the
 * circle in the direction of the pointer. From the new positions follow the line directions, the
 * second points B and D, the line ends, markers and labels. Drag stages leave the auxiliary lines
 * AC and BD alone, whereas the move stages carry them along.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "construction/dragging.h"
#include "construction/geometry.h"
#include "session/pointer_routing.h"
#include "construction/step_workflow.h"
#include "support/opened_worksheet.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

// Half a unit in the second decimal: expected values written with two decimals match when the
// result rounds to them.
constexpr double kTwoDecimals = 0.005;
const Circle kCircle{525, 325, 250};

// A finished figure built with the pupil's own presses: P at (600, 300), A at angle 0,
// C straight above the centre (its x guarded to 526), the auxiliary lines drawn.
class Dragging : public testing::OpenedWorksheet {
  protected:
    // The commands and presses must keep this order, as each press places the point its preceding
    // command asked for. Tests also call this again inside their loops, so startAfresh() has to
    // wipe whatever the previous case left; otherwise a shifted x or a moved P would leak into the
    // next case.
    void SetUp() override {
        startAfresh();
        command4Click(ws);
        press(600, 300);
        command7Click(ws);
        press(775, 325);
        command9Click(ws);
        press(525, 75);
        command10Click(ws);
    }

    // These three send an event with the left button and no shift key. The coordinates are floats,
    // as P and the last pointer position are, so a value such as 70.7 is already rounded before
    // the handler sees it.
    void press(float x, float y) { gamenMouseDown(ws, kLeftButton, 0, x, y); }
    void move(float x, float y) { gamenMouseMove(ws, kLeftButton, 0, x, y); }
    void release(float x, float y) { gamenMouseUp(ws, kLeftButton, 0, x, y); }

    // Starts a drag in the given stage as a pick would, with the pointer at (x, y).
    void holdAt(int stage, float x, float y) {
        // Setting the last position is what makes the first move of P measurable: with (317, 205)
        // held and a move to (319.5, 204), P shifts by (2.5, -1). For A and C the values don't
        // affect the result, so those tests pass zeros.
        ws.state.stage = stage;
        ws.state.lastX = x;
        ws.state.lastY = y;
    }

    // Changes only the stored position. P's marker, label and lines keep their old places until a
    // move recomputes them, so a test that reads them afterwards proves they were derived from P
    // itself and not shifted from where they were.
    void placePAt(float x, float y) {
        ws.state.ptPX = x;
        ws.state.ptPY = y;
    }
};

// Compares in single precision, allowing the few units in the last place that EXPECT_FLOAT_EQ
// accepts. The order of the ends counts: a line with its ends swapped fails, although it would
// look the same on the screen.
void expectChord(const LineObject& l, double x1, double y1, double x2, double y2,
                 const std::string& where) {
    EXPECT_FLOAT_EQ(l.X1, static_cast<float>(x1)) << where;
    EXPECT_FLOAT_EQ(l.Y1, static_cast<float>(y1)) << where;
    EXPECT_FLOAT_EQ(l.X2, static_cast<float>(x2)) << where;
    EXPECT_FLOAT_EQ(l.Y2, static_cast<float>(y2)) << where;
}

// A snapshot held by value, so that later moves on the worksheet can't change what a test compares
// against.
struct Everything {
    WorksheetState st;
    Scene scene;
};

// --- Dragging P --------------------------------------------------------------------------------

TEST_F(Dragging, PMovesByThePointersDisplacementWithExactTotals) {
    // Both stages in which P is held are run, since the rules for P's own position, marker and
    // label are the same in step one and in the finished figure.
    for (const int stage : {Stage::dragP, Stage::moveP}) {
        SetUp();
        placePAt(300.25f, 200.5f);
        holdAt(stage, 317, 205);  // picked away from its centre: P must not jump
        const WorksheetState before = ws.state;
        const Scene sceneBefore = ws.scene;
        // The coordinates are multiples of a quarter pixel, which floats of this size hold
        // exactly, so exact equality is fair. The steps add up to (327 - 317, 201 - 205) = (10,
        // -4), which takes P from (300.25, 200.5) to (310.25, 196.5).
        const float path[][2] = {{319.5f, 204}, {323, 203.25f}, {321, 202}, {327, 201}};
        for (const auto& p : path) {
            move(p[0], p[1]);
            EXPECT_EQ(ws.state.lastX, p[0]);
            EXPECT_EQ(ws.state.lastY, p[1]);
        }
        const std::string where = "stage " + std::to_string(stage);
        EXPECT_EQ(ws.state.ptPX, 310.25f) << where;
        EXPECT_EQ(ws.state.ptPY, 196.5f) << where;
        // The marker lies 5 pixels left of and above P; the label has the same left edge and lies
        // 15 pixels below P: 196.5 + 15 = 211.5.
        EXPECT_EQ(ws.scene.Shape4.left, 305.25f) << where;
        EXPECT_EQ(ws.scene.Shape4.top, 191.5f) << where;
        EXPECT_EQ(ws.scene.Label2[0].left, 305.25f) << where;
        EXPECT_EQ(ws.scene.Label2[0].top, 211.5f) << where;
        // A and C, their markers and labels never move with P.
        EXPECT_EQ(ws.state.ptAX, before.ptAX) << where;
        EXPECT_EQ(ws.state.ptAY, before.ptAY) << where;
        EXPECT_EQ(ws.state.ptCX, before.ptCX) << where;
        EXPECT_EQ(ws.state.angleA, before.angleA) << where;
        EXPECT_EQ(ws.state.angleC, before.angleC) << where;
        EXPECT_EQ(ws.state.labelAX, before.labelAX) << where;
        EXPECT_EQ(ws.state.labelCY, before.labelCY) << where;
        for (int i : {0, 1}) {
            EXPECT_EQ(ws.scene.Shape6[i].left, sceneBefore.Shape6[i].left) << where;
            EXPECT_EQ(ws.scene.Shape6[i].top, sceneBefore.Shape6[i].top) << where;
        }
        for (int i : {1, 3}) {
            EXPECT_EQ(ws.scene.Label2[i].left, sceneBefore.Label2[i].left) << where;
            EXPECT_EQ(ws.scene.Label2[i].top, sceneBefore.Label2[i].top) << where;
        }
    }
}

TEST_F(Dragging, PKeepsSinglePrecisionSumsOfTheDisplacements) {
    // Neither P nor the pointer positions are held exactly by a float, and each sum rounds:
    // summed in double and rounded once at the end, P would come out at (771, 47.6000214).
    for (const int stage : {Stage::dragP, Stage::moveP}) {
        SetUp();
        placePAt(550.8f, 121.3f);
        holdAt(stage, 70.7f, 510.8f);
        // The first two moves take x to about 1188.3 and 1320.1. Above 1024 neighbouring floats
        // are 0.000122 apart, twice as far as at 771, so the rounding made there is still visible
        // in the final 771.000122. Adding the same displacements in another order or precision
        // would change the last digits.
        move(708.2f, 569.3f);
        move(840, 893);
        move(290.9f, 437.1f);
        const std::string where = "stage " + std::to_string(stage);
        EXPECT_EQ(ws.state.ptPX, 771.000122f) << where;
        EXPECT_EQ(ws.state.ptPY, 47.6000061f) << where;
        EXPECT_EQ(ws.scene.Shape4.left, 771.000122f - 5) << where;
        EXPECT_EQ(ws.scene.Label2[0].top, 47.6000061f + 15) << where;
    }
}

TEST_F(Dragging, PInStepOneMovesNothingElse) {
    placePAt(300, 200);
    holdAt(Stage::dragP, 300, 200);
    const Everything before{ws.state, ws.scene};
    // The fixture's figure already has its lines, so this move shows that the stage alone decides:
    // in dragP the directions, B, D and the line ends keep their values, even though they no
    // longer pass through P.
    move(340, 250);
    EXPECT_EQ(ws.state.dirPA, before.st.dirPA);
    EXPECT_EQ(ws.state.ptBX, before.st.ptBX);
    EXPECT_EQ(ws.state.ptDY, before.st.ptDY);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ws.scene.Line1[i].X1, before.scene.Line1[i].X1);
        EXPECT_EQ(ws.scene.Line1[i].Y2, before.scene.Line1[i].Y2);
    }
    EXPECT_EQ(ws.scene.Label2[2].left, before.scene.Label2[2].left);
}

TEST_F(Dragging, PressAndReleaseWithoutAMoveLeavesP) {
    command1Click(ws);
    command4Click(ws);
    press(300, 200);
    // The press is 10 pixels off P in both directions and still picks it, without pulling P to the
    // pointer. The release at (400, 400) must not count as a move either; it only ends the drag
    // and returns to pPlaced.
    press(310, 210);  // picks P
    ASSERT_EQ(ws.state.stage, Stage::dragP);
    release(400, 400);
    EXPECT_EQ(ws.state.ptPX, 300);
    EXPECT_EQ(ws.state.ptPY, 200);
    EXPECT_EQ(ws.state.stage, Stage::pPlaced);
}

// --- Dragging A and C ---------------------------------------------------------------------------

struct AbsoluteCase {
    const char* what;
    float x, y;
    double angle, ptX, ptY;
    // NaN can't be compared with ==, so the tests ask std::isnan whether a value was given.
    double labelLeft, labelTop;  // NaN: not given
};

const double kNone = NAN;

// The numbers rest on 3.14 being used for pi. Angle 90 becomes 1.57 radians, whose cosine is about
// 0.0008, so x is 525 + 250 * 0.0008 = 525.20 and not 525; at 180 degrees y comes out as 324.60. A
// pointer with the centre's x has no slope to divide by and gets a fixed angle: 270 below the
// centre, and 90 above it or on the centre itself. The two lower right rows share a ray, so
// distance must not matter.
const std::vector<AbsoluteCase> kAbsoluteCases = {
    {"the centre itself", 525, 325, 90, 525.20, 75.00, kNone, kNone},
    {"straight above, outside", 525, -40, 90, 525.20, 75.00, kNone, kNone},
    {"straight above, inside", 525, 300, 90, 525.20, 75.00, kNone, kNone},
    {"straight below", 525, 400, 270, 524.40, 575.00, kNone, kNone},
    {"right on the horizontal", 600, 325, 0, 775, 325, 800, 310},
    {"left on the horizontal", 0, 325, 180, 275.00, 324.60, 240.00, 309.55},
    {"upper right", 775, 75, 45.0228, 701.78, 148.22, kNone, kNone},
    {"lower right", 775, 575, 314.9772, 701.21, 502.34, kNone, kNone},
    {"lower right, far out on the same ray", 1025, 825, 314.9772, 701.21, 502.34, kNone, kNone},
};

// Lets one test body run for both lines. The member pointers choose the state fields and the
// integers index the scene arrays: marker into Shape6, line into Line1, label and secondLabel into
// Label2. Label2[0] is P's label, and Line1[2] and Line1[3] are the auxiliary lines, which belong
// to neither side.
struct SideFields {
    const char* name;
    int dragStage, moveStage;
    double WorksheetState::*angle;
    double WorksheetState::*ptX;
    double WorksheetState::*ptY;
    double WorksheetState::*labelX;
    double WorksheetState::*dir;
    double WorksheetState::*secondX;
    double WorksheetState::*secondY;
    int marker, label, line, secondLabel;
};

const SideFields kAB{"AB",
                     Stage::dragA,
                     Stage::moveA,
                     &WorksheetState::angleA,
                     &WorksheetState::ptAX,
                     &WorksheetState::ptAY,
                     &WorksheetState::labelAX,
                     &WorksheetState::dirPA,
                     &WorksheetState::ptBX,
                     &WorksheetState::ptBY,
                     0,
                     1,
                     0,
                     2};
const SideFields kCD{"CD",
                     Stage::dragC,
                     Stage::moveC,
                     &WorksheetState::angleC,
                     &WorksheetState::ptCX,
                     &WorksheetState::ptCY,
                     &WorksheetState::labelCX,
                     &WorksheetState::dirPC,
                     &WorksheetState::ptDX,
                     &WorksheetState::ptDY,
                     1,
                     3,
                     1,
                     4};

TEST_F(Dragging, AAndCGoToTheCircleInThePointersDirection) {
    for (const SideFields* side : {&kAB, &kCD}) {
        const SideFields& other = side == &kAB ? kCD : kAB;
        for (const int stage : {side->dragStage, side->moveStage}) {
            for (const AbsoluteCase& c : kAbsoluteCases) {
                SetUp();
                holdAt(stage, 0, 0);
                // Taken after holdAt, so the differences found below come from the single move and
                // not from entering the stage.
                const Everything before{ws.state, ws.scene};
                move(c.x, c.y);

                const WorksheetState& st = ws.state;
                const std::string where =
                    std::string(side->name) + " stage " + std::to_string(stage) + ": " + c.what;
                EXPECT_NEAR(st.*side->angle, c.angle, 5e-5) << where;
                EXPECT_NEAR(st.*side->ptX, c.ptX, kTwoDecimals) << where;
                EXPECT_NEAR(st.*side->ptY, c.ptY, kTwoDecimals) << where;
                const ShapeObject& marker = ws.scene.Shape6[side->marker];
                EXPECT_FLOAT_EQ(marker.left, static_cast<float>(st.*side->ptX - 5)) << where;
                EXPECT_FLOAT_EQ(marker.top, static_cast<float>(st.*side->ptY - 5)) << where;
                const TextObject& label = ws.scene.Label2[side->label];
                // The ring is computed from the table's angle, which is rounded to four decimals.
                // An error of 0.00005 degrees shifts the label by less than 0.0003 pixels, within
                // the 0.001 allowed. The worked labels, 800 at angle 0 and 240 at 180, fit a
                // radius of 280 with the label's corner 5 pixels left of and 15 above the ring
                // point.
                const Point ring = labelRing(kCircle, c.angle);
                EXPECT_NEAR(label.left, ring.x, 1e-3) << where;
                EXPECT_NEAR(label.top, ring.y, 1e-3) << where;
                if (!std::isnan(c.labelLeft)) {
                    EXPECT_NEAR(label.left, c.labelLeft, kTwoDecimals) << where;
                    EXPECT_NEAR(label.top, c.labelTop, kTwoDecimals) << where;
                }

                // The line turns about P: its direction is from P towards the new point, its
                // second point follows the circle rule, and with P inside it is the chord.
                double ptX = st.*side->ptX;
                const double dir = polarAngle(ptX, st.*side->ptY, 600, 300);
                EXPECT_DOUBLE_EQ(st.*side->dir, dir) << where;
                const Point second =
                    pointOnCircle(kCircle, secondIntersection(st.*side->angle, dir), 250);
                EXPECT_DOUBLE_EQ(st.*side->secondX, second.x) << where;
                EXPECT_DOUBLE_EQ(st.*side->secondY, second.y) << where;
                expectChord(ws.scene.Line1[side->line], st.*side->ptX, st.*side->ptY, second.x,
                            second.y, where);

                // The other line and P stay.
                EXPECT_EQ(st.*other.ptX, before.st.*other.ptX) << where;
                EXPECT_EQ(st.*other.angle, before.st.*other.angle) << where;
                EXPECT_EQ(st.*other.dir, before.st.*other.dir) << where;
                EXPECT_EQ(st.*other.secondX, before.st.*other.secondX) << where;
                EXPECT_EQ(ws.scene.Line1[other.line].X1, before.scene.Line1[other.line].X1)
                    << where;
                // Nor do the labels of P and of the other line's points.
                for (const int l : {0, other.label, other.secondLabel}) {
                    EXPECT_EQ(ws.scene.Label2[l].left, before.scene.Label2[l].left) << where;
                    EXPECT_EQ(ws.scene.Label2[l].top, before.scene.Label2[l].top) << where;
                }
                EXPECT_EQ(st.ptPX, 600) << where;
                EXPECT_EQ(st.ptPY, 300) << where;
                EXPECT_EQ(st.lastX, c.x) << where;
                EXPECT_EQ(st.lastY, c.y) << where;

                // Only the finished figure carries the auxiliary lines along.
                const LineObject& ac = ws.scene.Line1[2];
                const LineObject& bd = ws.scene.Line1[3];
                // The auxiliary lines were drawn in SetUp, so they exist in both stages. In the
                // drag stage they must keep their old ends even though A or C has moved.
                if (stage == side->moveStage) {
                    expectChord(ac, st.ptAX, st.ptAY, st.ptCX, st.ptCY, where);
                    expectChord(bd, st.ptBX, st.ptBY, st.ptDX, st.ptDY, where);
                } else {
                    EXPECT_EQ(ac.X1, before.scene.Line1[2].X1) << where;
                    EXPECT_EQ(ac.X2, before.scene.Line1[2].X2) << where;
                    EXPECT_EQ(bd.X1, before.scene.Line1[3].X1) << where;
                    EXPECT_EQ(bd.Y2, before.scene.Line1[3].Y2) << where;
                }
            }
        }
    }
}

// The drag's angle rule and what follows from it, written out here in double precision apart
// from the code: the results must agree to the last bit.
TEST_F(Dragging, TurningALineIsComputedInDoublePrecision) {
    // The value must be 3.14 here too. With a closer pi the exact comparisons below would fail,
    // since the same constant serves for turning radians into degrees and back.
    const double pi = 3.14;
    // The pointer is 250 right of the centre and 175 below it, so atan gives about -35.01 degrees,
    // and 360 is added to bring the drag angle to about 324.99.
    const double angle = std::atan(-(500.0 - 325) / (775.0 - 525)) * 180 / pi + 360;
    const double aX = 525 + 250 * std::cos((angle * pi) / 180);
    const double aY = 325 - 250 * std::sin((angle * pi) / 180);
    // No 360 is added here: the direction from P to a point at its lower right stays negative,
    // about -52.6 degrees. The drag angle and the line direction therefore follow different rules
    // in the same quadrant.
    const double dir = std::atan(-(aY - 300) / (aX - 600)) * 180 / pi;  // A right of P
    // The angle of the second point where the line meets the circle. A line through the centre
    // shows the rule: with the point at 0 and direction 0 it gives 180, the opposite side.
    const double beta = 2 * dir + (180 - angle);
    for (const SideFields* side : {&kAB, &kCD}) {
        for (const int stage : {side->dragStage, side->moveStage}) {
            SetUp();
            holdAt(stage, 0, 0);
            move(775, 500);  // lower right of the centre
            const WorksheetState& st = ws.state;
            const std::string where = std::string(side->name) + " stage " + std::to_string(stage);
            EXPECT_EQ(st.*side->angle, angle) << where;
            EXPECT_EQ(st.*side->ptX, aX) << where;
            EXPECT_EQ(st.*side->ptY, aY) << where;
            EXPECT_EQ(st.*side->dir, dir) << where;
            EXPECT_EQ(st.*side->secondX, 525 + 250 * std::cos((beta * pi) / 180)) << where;
            EXPECT_EQ(st.*side->secondY, 325 - 250 * std::sin((beta * pi) / 180)) << where;
        }
    }
}

TEST_F(Dragging, TurningALineWithPOutsideDrawsTheSecantFromP) {
    const struct {
        const char* what;
        float pX, pY, pointerX, pointerY;
        double dir, beta, secondX, secondY;
        bool firstFarther;
    } cases[] = {
        {"A above the centre, P far right", 900, 325, 525, 0, 146.28, 382.56, 756.20, 229.88, true},
        {"A on the far side from P", 100, 325, 800, 325, 0, 180, 275.00, 324.60, true},
        {"B on the far side from P", 100, 325, 0, 325, kNone, kNone, kNone, kNone, false},
    };
    for (const SideFields* side : {&kAB, &kCD}) {
        for (const auto& c : cases) {
            SetUp();
            placePAt(c.pX, c.pY);
            holdAt(side->dragStage, 0, 0);
            move(c.pointerX, c.pointerY);
            const WorksheetState& st = ws.state;
            const std::string where = std::string(side->name) + ": " + c.what;
            if (!std::isnan(c.dir)) {
                EXPECT_NEAR(st.*side->dir, c.dir, kTwoDecimals) << where;
                EXPECT_NEAR(secondIntersection(st.*side->angle, st.*side->dir), c.beta,
                            kTwoDecimals)
                    << where;
                EXPECT_NEAR(st.*side->secondX, c.secondX, kTwoDecimals) << where;
                EXPECT_NEAR(st.*side->secondY, c.secondY, kTwoDecimals) << where;
            }
            const LineObject& l = ws.scene.Line1[side->line];
            if (c.firstFarther) {
                expectChord(l, st.*side->ptX, st.*side->ptY, c.pX, c.pY, where);
            } else {
                expectChord(l, c.pX, c.pY, st.*side->secondX, st.*side->secondY, where);
            }
        }
    }
}

TEST_F(Dragging, POnTheCircleCountsAsInside) {
    // P is exactly 250 pixels from the centre, so only a strict "greater than" keeps it inside.
    // The second point comes out about 1.2 pixels below P, not on it, which lets the check tell a
    // chord ending at B from a secant ending at P.
    placePAt(775, 325);
    holdAt(Stage::dragA, 0, 0);
    move(525, 0);
    const WorksheetState& st = ws.state;
    expectChord(ws.scene.Line1[0], st.ptAX, st.ptAY, st.ptBX, st.ptBY, "P on the circle");
}

TEST_F(Dragging, ANewPointStraightAboveOrBelowPIsStoredOnePixelRight) {
    for (const SideFields* side : {&kAB, &kCD}) {
        for (const int stage : {side->dragStage, side->moveStage}) {
            SetUp();
            placePAt(775, 400);
            holdAt(stage, 0, 0);
            // Without the one-pixel shift the slope from P would be 75 divided by 0. With it the
            // direction is atan(75 / 1), 89.28 degrees when converted with 3.14, and the second
            // point lies at 2 * 89.28 + 180 = 358.56 degrees, near (774.90, 332.06).
            move(900, 325);  // angle 0: the point at (775, 325), straight above P
            const WorksheetState& st = ws.state;
            const std::string where = std::string(side->name) + " stage " + std::to_string(stage);
            EXPECT_EQ(st.*side->ptX, 776) << where;
            EXPECT_EQ(st.*side->ptY, 325) << where;
            // The marker and the label stay unmoved.
            EXPECT_EQ(ws.scene.Shape6[side->marker].left, 770) << where;
            EXPECT_EQ(ws.scene.Shape6[side->marker].top, 320) << where;
            EXPECT_EQ(ws.scene.Label2[side->label].left, 800) << where;
            EXPECT_EQ(st.*side->labelX, 805) << where;
            EXPECT_NEAR(st.*side->dir, 89.28, kTwoDecimals) << where;
            EXPECT_NEAR(st.*side->secondX, 774.90, kTwoDecimals) << where;
            EXPECT_NEAR(st.*side->secondY, 332.06, kTwoDecimals) << where;
            // P at (775, 400) lies outside the circle. It is nearer to the second point than to
            // (776, 325), so the line ends at P and uses the shifted x.
            expectChord(ws.scene.Line1[side->line], 776, 325, 775, 400, where);
            if (stage == side->moveStage) {
                const LineObject& ac = ws.scene.Line1[2];
                EXPECT_EQ(side == &kAB ? ac.X1 : ac.X2, 776) << where;
            }
        }
    }
}

// --- Moving the finished figure -----------------------------------------------------------------

TEST_F(Dragging, MovingPTurnsBothLinesAboutTheirCirclePoints) {
    const struct {
        const char* what;
        float pX, pY;  // where P is moved to
        bool outside;
    } cases[] = {
        {"inside", 560, 340, false},        {"at the centre", 525, 325, false},
        {"on the circle", 775, 325, false}, {"outside, right", 900, 325, true},
        {"outside, below", 525, 620, true}, {"outside, far", -300, -900, true},
    };
    for (const auto& c : cases) {
        SetUp();
        placePAt(600, 300);
        holdAt(Stage::moveP, 600, 300);
        const Everything before{ws.state, ws.scene};
        move(c.pX, c.pY);
        const WorksheetState& st = ws.state;
        ASSERT_EQ(st.ptPX, c.pX) << c.what;
        ASSERT_EQ(st.ptPY, c.pY) << c.what;

        for (const SideFields* side : {&kAB, &kCD}) {
            const std::string where = std::string(c.what) + " " + side->name;
            EXPECT_EQ(st.*side->angle, before.st.*side->angle) << where;
            double ptX = st.*side->ptX;
            const double dir = polarAngle(ptX, st.*side->ptY, c.pX, c.pY);
            // If the stored x still equalled P's, polarAngle would have raised the copy by one and
            // this would fail. Equality shows that the move itself already stored the guarded
            // value.
            EXPECT_EQ(st.*side->ptX, ptX) << where;  // a guard would have been applied
            EXPECT_DOUBLE_EQ(st.*side->dir, dir) << where;
            const double beta = secondIntersection(st.*side->angle, dir);
            const Point second = pointOnCircle(kCircle, beta, 250);
            EXPECT_DOUBLE_EQ(st.*side->secondX, second.x) << where;
            EXPECT_DOUBLE_EQ(st.*side->secondY, second.y) << where;
            const Point ring = labelRing(kCircle, beta);
            EXPECT_FLOAT_EQ(ws.scene.Label2[side->secondLabel].left, static_cast<float>(ring.x))
                << where;
            EXPECT_FLOAT_EQ(ws.scene.Label2[side->secondLabel].top, static_cast<float>(ring.y))
                << where;

            // Squared distances are enough for finding the farther point. That end of the chord
            // stays and the nearer one is replaced by P, so the drawn line covers the whole
            // stretch from P through the circle.
            const double toPoint =
                std::pow(c.pX - st.*side->ptX, 2) + std::pow(c.pY - st.*side->ptY, 2);
            const double toSecond = std::pow(c.pX - second.x, 2) + std::pow(c.pY - second.y, 2);
            const LineObject& l = ws.scene.Line1[side->line];
            if (!c.outside) {
                expectChord(l, st.*side->ptX, st.*side->ptY, second.x, second.y, where);
            } else if (toPoint > toSecond) {
                expectChord(l, st.*side->ptX, st.*side->ptY, c.pX, c.pY, where);
            } else {
                expectChord(l, c.pX, c.pY, second.x, second.y, where);
            }
        }
        expectChord(ws.scene.Line1[2], st.ptAX, st.ptAY, st.ptCX, st.ptCY, c.what);
        expectChord(ws.scene.Line1[3], st.ptBX, st.ptBY, st.ptDX, st.ptDY, c.what);
    }
}

TEST_F(Dragging, MovingPWorkedNumbers) {
    // P to the centre with A at angle 0.
    placePAt(520, 330);
    // With (0, 0) as the last position, the coordinates of the next move are themselves the
    // displacement: (5, -5) takes P from (520, 330) to the centre.
    holdAt(Stage::moveP, 0, 0);
    move(5, -5);
    EXPECT_EQ(ws.state.ptPX, 525);
    EXPECT_EQ(ws.state.ptPY, 325);
    EXPECT_EQ(ws.state.dirPA, 0);
    EXPECT_NEAR(ws.state.ptBX, 275.00, kTwoDecimals);
    EXPECT_NEAR(ws.state.ptBY, 324.60, kTwoDecimals);
    EXPECT_NEAR(ws.scene.Label2[2].left, 240.00, kTwoDecimals);
    EXPECT_NEAR(ws.scene.Label2[2].top, 309.55, kTwoDecimals);

    // P out to (900, 325) with A at angle 90.
    ws.state.stage = Stage::moveA;
    // The pointer on the centre gives A the angle 90. The move also records (525, 325) as the last
    // position, which happens to be where P stands, so the next move to (900, 325) shifts P by 375
    // to exactly that point.
    move(525, 325);
    ASSERT_EQ(ws.state.angleA, 90);
    ws.state.stage = Stage::moveP;
    move(900, 325);
    EXPECT_EQ(ws.state.ptPX, 900);
    EXPECT_NEAR(ws.state.ptAX, 525.20, kTwoDecimals);
    EXPECT_NEAR(ws.state.ptAY, 75.00, kTwoDecimals);
    EXPECT_NEAR(ws.state.dirPA, 146.28, kTwoDecimals);
    EXPECT_NEAR(secondIntersection(ws.state.angleA, ws.state.dirPA), 382.56, kTwoDecimals);
    EXPECT_NEAR(ws.state.ptBX, 756.20, kTwoDecimals);
    EXPECT_NEAR(ws.state.ptBY, 229.88, kTwoDecimals);
    expectChord(ws.scene.Line1[0], ws.state.ptAX, ws.state.ptAY, 900, 325, "A to P");
}

TEST_F(Dragging, MovingPStraightBelowAKeepsTheGuardedX) {
    // A was placed at (775, 325); P is moved under it.
    placePAt(700, 400);
    holdAt(Stage::moveP, 0, 0);
    move(75, 0);
    const WorksheetState& st = ws.state;
    EXPECT_EQ(st.ptAX, 776);
    EXPECT_NEAR(st.dirPA, 89.28, kTwoDecimals);
    EXPECT_NEAR(st.ptBX, 774.90, kTwoDecimals);
    EXPECT_NEAR(st.ptBY, 332.06, kTwoDecimals);
    expectChord(ws.scene.Line1[0], 776, 325, 775, 400, "A to P");
    EXPECT_EQ(ws.scene.Line1[2].X1, 776);
    EXPECT_EQ(ws.scene.Line1[2].Y1, 325);
    EXPECT_EQ(ws.scene.Shape6[0].left, 770);
    EXPECT_EQ(ws.scene.Shape6[0].top, 320);

    // The moved x stays until A itself is next computed from its angle.
    move(85, 10);
    EXPECT_EQ(st.ptAX, 776);
    ws.state.stage = Stage::moveA;
    move(900, 325);
    EXPECT_EQ(st.ptAX, 775);
}

// Both lines after P has moved: chords with P inside, secants from P with P outside, the end
// at the circle point nearer to P moved to P.
void expectLinesThroughP(const Worksheet& ws, float pX, float pY, const std::string& where) {
    const WorksheetState& st = ws.state;
    // A point exactly on the circle counts as inside, matching the strict comparison that the
    // drags are held to.
    const bool outside = std::pow(pX - 525.0, 2) + std::pow(pY - 325.0, 2) > 250.0 * 250.0;
    for (const SideFields* side : {&kAB, &kCD}) {
        const double x = st.*side->ptX, y = st.*side->ptY;
        const double sx = st.*side->secondX, sy = st.*side->secondY;
        const bool pointFarther =
            std::pow(pX - x, 2) + std::pow(pY - y, 2) > std::pow(pX - sx, 2) + std::pow(pY - sy, 2);
        const LineObject& l = ws.scene.Line1[side->line];
        const std::string what = where + " " + side->name;
        if (!outside) {
            expectChord(l, x, y, sx, sy, what);
        } else if (pointFarther) {
            expectChord(l, x, y, pX, pY, what);
        } else {
            expectChord(l, pX, pY, sx, sy, what);
        }
    }
}

// P dragged in one-pixel steps across the vertical of a circle point at x 775: the guard moves
// the stored x to 776 as P reaches 775, and when P reaches 776 too the stored x goes back to
// the point's own 775 instead of walking on with P.
TEST_F(Dragging, MovingPAcrossACirclePointsVerticalKeepsItsXWithinAPixel) {
    const struct {
        float pX;
        double storedX;
    } steps[] = {{774, 775}, {775, 776}, {776, 775}, {777, 775},
                 {778, 775}, {776, 775}, {775, 776}, {774, 776}};
    for (const SideFields* side : {&kAB, &kCD}) {
        const SideFields& other = side == &kAB ? kCD : kAB;
        SetUp();
        placePAt(700, 400);
        holdAt(other.moveStage, 0, 0);
        // SetUp leaves A at x 775, so when C is the side under test A has to be moved away first.
        // Otherwise both guards would act at the same P positions and the checks could not tell
        // the two sides apart.
        move(525, 0);  // the other point at angle 90, well away from x 775
        holdAt(side->moveStage, 0, 0);
        move(900, 325);  // this one at angle 0: (775, 325)
        // The last x equals P's own 700, so from here on the pointer's x is P's x, while an
        // unchanged y of 0 keeps P at 400.
        holdAt(Stage::moveP, 700, 0);
        const WorksheetState& st = ws.state;
        // The stored x depends on the path: with P at 774 it is 775 on the way out but 776 on the
        // way back, because the shift made at 775 is undone only when P's x meets the stored x
        // again.
        for (const auto& step : steps) {
            move(step.pX, 0);
            const std::string where =
                std::string(side->name) + ", P at x " + std::to_string(static_cast<int>(step.pX));
            ASSERT_EQ(st.ptPX, step.pX) << where;
            EXPECT_EQ(st.*side->ptX, step.storedX) << where;
            EXPECT_EQ(ws.scene.Shape6[side->marker].left, 770) << where;
            expectLinesThroughP(ws, step.pX, 400, where);
            const LineObject& ac = ws.scene.Line1[2];
            EXPECT_EQ(side == &kAB ? ac.X1 : ac.X2, static_cast<float>(step.storedX)) << where;
            double x = st.*side->ptX;
            EXPECT_EQ(st.*side->dir, polarAngle(x, 325, step.pX, 400)) << where;
        }
    }
}

// An A placed by a click may have a negative angle; moving P takes it as it is, not brought
// into 0..360, which would turn B by the 0.8 pixels that 360 degrees fall short of a turn.
TEST_F(Dragging, MovingPKeepsANegativePlacementAngleOfA) {
    command8Click(ws);
    press(775, 575);  // A about (701.78, 501.78), angle -45.0228
    ASSERT_NEAR(ws.state.angleA, -45.0228, 5e-5);
    holdAt(Stage::moveP, 0, 0);
    move(10, -4);
    const WorksheetState& st = ws.state;
    EXPECT_NEAR(st.angleA, -45.0228, 5e-5);
    // B is expected from the negative angle as stored. Adding 360 to the angle takes 360 off beta,
    // and with 3.14 for pi that is 6.28 radians, 0.0032 short of a full turn; on a radius of 250
    // this is about 0.8 pixels.
    const Point b = pointOnCircle(kCircle, 2 * st.dirPA + (180 - st.angleA), 250);
    EXPECT_EQ(st.ptBX, b.x);
    EXPECT_EQ(st.ptBY, b.y);
    // Makes sure the test can tell the two apart: if both angles gave the same B, the exact checks
    // above would prove nothing.
    const Point turned = pointOnCircle(kCircle, 2 * st.dirPA + (180 - (st.angleA + 360)), 250);
    EXPECT_GT(std::hypot(turned.x - b.x, turned.y - b.y), 0.5);
}

TEST_F(Dragging, ASecantBecomesAChordAgainWhenPComesBackInsideAndASecantWhenItLeaves) {
    placePAt(600, 300);
    holdAt(Stage::moveP, 600, 300);
    // Out to the right, where P is nearer to A (end 1 moves), back in, then out to the left,
    // where P is nearer to B for line AB (end 2 moves).
    const struct {
        float x, y;
        const char* what;
        int abEndAtP;  // the end of line AB that lies at P, 0 for none
    } path[] = {
        {900, 300, "out right", 1}, {600, 300, "back inside", 0}, {100, 350, "out left", 2}};
    const LineObject& ab = ws.scene.Line1[0];
    for (const auto& p : path) {
        move(p.x, p.y);
        // P and the last pointer position both start at (600, 300), so P is at the pointer after
        // each move and the line ends below can be compared with the pointer's coordinates.
        ASSERT_EQ(ws.state.ptPX, p.x);
        expectLinesThroughP(ws, p.x, p.y, p.what);
        EXPECT_EQ(ab.X1 == p.x && ab.Y1 == p.y, p.abEndAtP == 1) << p.what;
        EXPECT_EQ(ab.X2 == p.x && ab.Y2 == p.y, p.abEndAtP == 2) << p.what;
    }
}

TEST_F(Dragging, MovesNeverLookAtTheButtons) {
    for (const int buttons : {0, kLeftButton, kRightButton, kMiddleButton, 7}) {
        SetUp();
        holdAt(Stage::moveA, 0, 0);
        // Straight below the centre must give 270 with no button, with a button or with shift
        // held. The stage alone tells a move what is being dragged.
        gamenMouseMove(ws, buttons, kShiftMask, 525, 400);
        EXPECT_EQ(ws.state.angleA, 270) << buttons;
    }
}

TEST_F(Dragging, FarPointerPositionsStayFinite) {
    // Each value fits a float, whose limit is about 3.4e38, but its square does not: 1e38 squared
    // is 1e76, which needs double precision. The points are visited in turn without a reset, so P
    // also has to survive the jumps from one extreme to the next.
    const float far[][2] = {{1e30f, -1e30f}, {-1e7f, 3}, {525, 1e30f}, {1e38f, 1e38f}};
    for (const int stage : {Stage::dragA, Stage::moveA, Stage::moveC, Stage::moveP}) {
        SetUp();
        holdAt(stage, 0, 0);
        for (const auto& p : far) {
            move(p[0], p[1]);
        }
        for (const LineObject& l : ws.scene.Line1) {
            EXPECT_TRUE(std::isfinite(l.X1) && std::isfinite(l.Y2)) << stage;
        }
        EXPECT_TRUE(std::isfinite(ws.state.dirPA)) << stage;
        EXPECT_TRUE(std::isfinite(ws.state.dirPC)) << stage;
    }
}

}  // namespace
}  // namespace worksheet

/*
 * Checks placing P, A and C on the figure and picking them up again, calling the construction
 * functions directly with pointer positions. A table of worked presses is run for both circle
 * points, since A with its second point B and C with D follow the same rules on different fields.
 * Further tests compare results bit for bit with rules written out in the test, and probe the
 * limits where rounding would change a decision. The picking tests fix how near a press must be
 * and which point wins when several are in reach. The stage decides what a press may do, so tests
 * set it before calling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "construction/placing_picking.h"
#include "support/opened_worksheet.h"
#include "worksheet/startup.h"

namespace worksheet {
namespace {

class Placing : public testing::OpenedWorksheet {};

TEST_F(Placing, PGoesWhereThePressIs) {
    // Label and marker hang at fixed offsets from the press: the marker at -5, -5 and the label at
    // -5, +15, hence 295, 195 and 295, 215.
    ws.state.stage = Stage::placeP;
    placeP(ws, 300, 200);
    EXPECT_EQ(ws.state.stage, Stage::pPlaced);
    EXPECT_EQ(ws.state.ptPX, 300);
    EXPECT_EQ(ws.state.ptPY, 200);
    EXPECT_EQ(ws.scene.Shape4.left, 295);
    EXPECT_EQ(ws.scene.Shape4.top, 195);
    EXPECT_TRUE(ws.scene.Shape4.visible);
    EXPECT_EQ(ws.scene.Label2[0].left, 295);
    EXPECT_EQ(ws.scene.Label2[0].top, 215);
    EXPECT_TRUE(ws.scene.Label2[0].visible);
    EXPECT_EQ(ws.state.lastX, 0);  // a placing press does not store the pointer
}

TEST_F(Placing, PKeepsTheSinglePrecisionPointerValues) {
    placeP(ws, 1e-3f, -2.5f);
    EXPECT_EQ(ws.state.ptPX, 1e-3f);
    EXPECT_EQ(ws.state.ptPY, -2.5f);
    EXPECT_FLOAT_EQ(ws.scene.Label2[0].top, 12.5f);
}

// Where the circle point, its second point and the line end up, for either side of the figure.
struct CirclePointCase {
    const char* what;
    float pX, pY;
    float pressX, pressY;
    double angle, ptX, ptY, labelLeft, labelTop, dir, secondX, secondY;
    double secondLabelLeft, secondLabelTop;  // NaN: not given
    // The line's ends after the secant rule, or NaN for "the chord from the point to its second".
    double x1, y1, x2, y2;
};

// NaN is unequal even to itself, so entries holding it must be found with std::isnan and not with
// ==.
constexpr double kNone = NAN;

const std::vector<CirclePointCase>& circlePointCases() {
    // Angles are in degrees but converted with 3.14 for pi, which shows in the numbers. In the
    // first row the second point lies at 180 degrees: 250 * sin(3.14) is about 0.40, so its y is
    // 324.60 and not 325. In the row with two guards, the direction 89.5871 is that of 125 up and
    // 1 across, so the press has been moved off P's vertical as well as the centre's.
    static const std::vector<CirclePointCase> cases = {
        {"P at the centre, press on the circle", 525, 325, 775, 325, 0, 775, 325, 800, 310, 0,
         275.00, 324.60, 240.00, 309.55, kNone, kNone, kNone, kNone},
        {"P at the centre, press outside the circle", 525, 325, 800, 325, 0, 775, 325, 800, 310, 0,
         275.00, 324.60, 240.00, 309.55, kNone, kNone, kNone, kNone},
        {"P outside: line from A to P", 100, 325, 775, 325, 0, 775, 325, 800, 310, 0, 275.00,
         324.60, 240.00, 309.55, 775, 325, 100, 325},
        {"press straight above the centre", 600, 300, 525, 75, 89.8164, 526.00, 75.00, 521.12,
         30.00, 108.169, 673.24, 526.31, 686.02, 535.47, kNone, kNone, kNone, kNone},
        {"two guards in one press", 526, 200, 525, 75, 89.8164, 526.00, 75.00, 521.12, 30.00,
         89.5871, 521.60, 574.98, kNone, kNone, kNone, kNone, kNone, kNone},
        {"press off the circle", 525, 225, 725, 125, 45.0228, 701.78, 148.22, kNone, kNone, 26.579,
         277.46, 359.96, kNone, kNone, kNone, kNone, kNone, kNone},
    };
    return cases;
}

// The decimals the worked numbers are given to.
constexpr double kTwoDecimals = 0.005;
// Directions are listed to three decimals or more, so they get a tighter limit than the
// coordinates.
constexpr double kDirection = 5e-4;

// Describes one circle point through pointers to members, so a single test body can read A's or
// C's fields from the same state. The four integers are indexes into the scene's arrays of
// markers, labels and lines.
struct Side {
    const char* name;
    int placeStage, placedStage;
    std::function<void(Worksheet&, float, float)> place;
    double WorksheetState::*angle;
    double WorksheetState::*ptX;
    double WorksheetState::*ptY;
    double WorksheetState::*dir;
    double WorksheetState::*secondX;
    double WorksheetState::*secondY;
    int marker, label, line, secondLabel;
};

const Side kSides[] = {
    {"A", Stage::placeA, Stage::aPlaced, placeA, &WorksheetState::angleA, &WorksheetState::ptAX,
     &WorksheetState::ptAY, &WorksheetState::dirPA, &WorksheetState::ptBX, &WorksheetState::ptBY, 0,
     1, 0, 2},
    {"C", Stage::placeC, Stage::cPlaced, placeC, &WorksheetState::angleC, &WorksheetState::ptCX,
     &WorksheetState::ptCY, &WorksheetState::dirPC, &WorksheetState::ptDX, &WorksheetState::ptDY, 1,
     3, 1, 4},
};

TEST_F(Placing, CirclePointSecondPointAndLine) {
    for (const Side& side : kSides) {
        for (const CirclePointCase& c : circlePointCases()) {
            // Starts each row from a fresh worksheet. The check that the other side's line is
            // hidden depends on it, because the rows for A would otherwise leave that line showing
            // when C's turn comes.
            SetUp();
            WorksheetState& st = ws.state;
            st.ptPX = c.pX;
            st.ptPY = c.pY;
            st.stage = side.placeStage;
            // Copied after P and the stage are set, so any later difference comes from the placing
            // call.
            const WorksheetState before = st;
            side.place(ws, c.pressX, c.pressY);

            const std::string where = std::string(side.name) + ": " + c.what;
            EXPECT_EQ(st.stage, side.placedStage) << where;
            EXPECT_NEAR(st.*side.angle, c.angle, 5e-5) << where;
            EXPECT_NEAR(st.*side.ptX, c.ptX, kTwoDecimals) << where;
            EXPECT_NEAR(st.*side.ptY, c.ptY, kTwoDecimals) << where;
            EXPECT_NEAR(st.*side.dir, c.dir, kDirection) << where;
            EXPECT_NEAR(st.*side.secondX, c.secondX, kTwoDecimals) << where;
            EXPECT_NEAR(st.*side.secondY, c.secondY, kTwoDecimals) << where;

            const ShapeObject& marker = ws.scene.Shape6[side.marker];
            EXPECT_TRUE(marker.visible) << where;
            // Compared with the computed point and not the table, whose two decimals are too
            // coarse for this comparison.
            EXPECT_FLOAT_EQ(marker.left, static_cast<float>(st.*side.ptX - 5)) << where;
            EXPECT_FLOAT_EQ(marker.top, static_cast<float>(st.*side.ptY - 5)) << where;
            const TextObject& label = ws.scene.Label2[side.label];
            EXPECT_TRUE(label.visible) << where;
            // One NaN stands for the whole pair, so the top is skipped together with the left.
            if (!std::isnan(c.labelLeft)) {
                EXPECT_NEAR(label.left, c.labelLeft, kTwoDecimals) << where;
                EXPECT_NEAR(label.top, c.labelTop, kTwoDecimals) << where;
            }
            const TextObject& secondLabel = ws.scene.Label2[side.secondLabel];
            EXPECT_TRUE(secondLabel.visible) << where;
            if (!std::isnan(c.secondLabelLeft)) {
                EXPECT_NEAR(secondLabel.left, c.secondLabelLeft, kTwoDecimals) << where;
                EXPECT_NEAR(secondLabel.top, c.secondLabelTop, kTwoDecimals) << where;
            }

            const LineObject& line = ws.scene.Line1[side.line];
            EXPECT_TRUE(line.visible) << where;
            // X1 alone tells whether the row gives line ends. In the row with P at 100, 325 the
            // chord would stop at x 275, short of P, so the line runs from A to P instead.
            const bool chord = std::isnan(c.x1);
            EXPECT_FLOAT_EQ(line.X1, chord ? static_cast<float>(st.*side.ptX) : c.x1) << where;
            EXPECT_FLOAT_EQ(line.Y1, chord ? static_cast<float>(st.*side.ptY) : c.y1) << where;
            EXPECT_FLOAT_EQ(line.X2, chord ? static_cast<float>(st.*side.secondX) : c.x2) << where;
            EXPECT_FLOAT_EQ(line.Y2, chord ? static_cast<float>(st.*side.secondY) : c.y2) << where;

            // The other side, P and the pointer store are left alone.
            const Side& other = &side == &kSides[0] ? kSides[1] : kSides[0];
            EXPECT_EQ(st.*other.ptX, before.*other.ptX) << where;
            EXPECT_EQ(st.*other.dir, before.*other.dir) << where;
            EXPECT_FALSE(ws.scene.Line1[other.line].visible) << where;
            EXPECT_EQ(st.ptPX, c.pX) << where;
            EXPECT_EQ(st.ptPY, c.pY) << where;
            EXPECT_EQ(st.lastX, before.lastX) << where;
            EXPECT_EQ(st.lastY, before.lastY) << where;
        }
    }
}

// The worked press straight above the centre with P at (600, 300), each rule written out here
// in double precision, apart from the code: the results must agree to the last bit. In single
// precision the angles and points would come out a few units of the last place off.
TEST_F(Placing, EveryRuleIsComputedInDoublePrecision) {
    const double pi = 3.14;  // as taught, both ways
    const double x = 526;    // the press at x 525, moved off the centre's vertical
    const double angleA = std::atan(-(75.0 - 325) / (x - 525)) * 180 / pi;
    const double aX = 525 + 250 * std::cos((angleA * pi) / 180);
    const double aY = 325 - 250 * std::sin((angleA * pi) / 180);
    const double labelAX = 525 + 280 * std::cos((angleA * pi) / 180);
    const double labelAY = 325 - 280 * std::sin((angleA * pi) / 180);
    // The arctangent gives only directions between -90 and 90 degrees, so a press to the left of P
    // needs half a turn added: about -71.831 becomes 108.169.
    const double dirPA = std::atan(-(75.0 - 300) / (x - 600)) * 180 / pi + 180;  // left of P
    // Follows from the geometry of a chord: its direction is the mean of the angles of its two
    // ends, plus a quarter turn. Solved for the other end, and up to full turns, that is twice the
    // direction plus 180 minus the known angle. Here 2 * 108.169 + 180 - 89.8164 gives about
    // 306.52 degrees, which puts B near 673.24, 526.31.
    const double beta = 2 * dirPA + (180 - angleA);
    const double bX = 525 + 250 * std::cos((beta * pi) / 180);
    const double bY = 325 - 250 * std::sin((beta * pi) / 180);
    const double labelBX = 525 + 280 * std::cos((beta * pi) / 180);
    const double labelBY = 325 - 280 * std::sin((beta * pi) / 180);

    ws.state.ptPX = 600;
    ws.state.ptPY = 300;
    placeA(ws, 525, 75);
    const WorksheetState& st = ws.state;
    EXPECT_EQ(st.angleA, angleA);
    EXPECT_EQ(st.ptAX, aX);
    EXPECT_EQ(st.ptAY, aY);
    EXPECT_EQ(st.labelAX, labelAX);
    EXPECT_EQ(st.labelAY, labelAY);
    EXPECT_EQ(st.dirPA, dirPA);
    EXPECT_EQ(st.ptBX, bX);
    EXPECT_EQ(st.ptBY, bY);
    const Scene& sc = ws.scene;
    // Scene objects hold single precision, so the narrowing happens once, after the offset is
    // subtracted in double.
    EXPECT_EQ(sc.Shape6[0].left, static_cast<float>(aX - 5));
    EXPECT_EQ(sc.Shape6[0].top, static_cast<float>(aY - 5));
    EXPECT_EQ(sc.Label2[1].left, static_cast<float>(labelAX - 5));
    EXPECT_EQ(sc.Label2[1].top, static_cast<float>(labelAY - 15));
    EXPECT_EQ(sc.Label2[2].left, static_cast<float>(labelBX - 5));
    EXPECT_EQ(sc.Label2[2].top, static_cast<float>(labelBY - 15));
    EXPECT_EQ(sc.Line1[0].X1, static_cast<float>(aX));
    EXPECT_EQ(sc.Line1[0].X2, static_cast<float>(bX));
    EXPECT_EQ(sc.Line1[0].Y2, static_cast<float>(bY));

    // The hit test squares in double: 300.00000015 square pixels from A, which single
    // precision would round down to 299.9997 and pick.
    ws.state.stage = Stage::aPlaced;
    // The stage must stay as it is, because the press is just beyond the limit of 300 square
    // pixels.
    pickA(ws, 543.320496f, 75.0144501f);
    EXPECT_EQ(st.stage, Stage::aPlaced);
}

// P a hair outside the circle: 62500.00000006 square pixels from the centre, which single
// precision would round to the radius squared and take for inside.
TEST_F(Placing, TheSecantRuleTellsOutsideInDoublePrecision) {
    ws.state.ptPX = 775;
    ws.state.ptPY = 325.000244f;
    placeA(ws, 525, 75);
    const LineObject& l = ws.scene.Line1[0];
    // Either end may be P, as the order is not the point here. The equality has to be exact: taken
    // for inside, the line would be the chord, whose second point comes out near 775.00, 326.20,
    // only about a pixel from P.
    EXPECT_TRUE((l.X1 == 775 && l.Y1 == 325.000244f) || (l.X2 == 775 && l.Y2 == 325.000244f));
}

TEST_F(Placing, LineFromAPressOffTheCirclePassesNearP) {
    ws.state.ptPX = 525;
    ws.state.ptPY = 225;
    // The direction is taken from P to the press at 725, 125, but A is then put on the circle at
    // about 701.78, 148.22. The line through A with that direction therefore misses P by about 10
    // pixels.
    placeA(ws, 725, 125);
    const LineObject& l = ws.scene.Line1[0];
    const double dx = l.X2 - l.X1;
    const double dy = l.Y2 - l.Y1;
    // Distance of P from the line: the cross product of the line's vector and the vector to P,
    // divided by the line's length.
    const double distance = std::abs(dy * (525 - l.X1) - dx * (225 - l.Y1)) / std::hypot(dx, dy);
    EXPECT_NEAR(distance, 10, 1);
}

TEST_F(Placing, PlacingAgainMovesTheSameObjects) {
    ws.state.ptPX = 525;
    ws.state.ptPY = 325;
    placeA(ws, 775, 325);
    ws.state.stage = Stage::placeA;
    // Straight below the centre this time: the press is moved to x 526, and atan(-250 / 1) gives
    // -89.8164 degrees.
    placeA(ws, 525, 575);
    EXPECT_NEAR(ws.state.angleA, -89.8164, 5e-5);
    EXPECT_NEAR(ws.state.ptAX, 526.00, kTwoDecimals);
    EXPECT_NEAR(ws.state.ptAY, 575.00, kTwoDecimals);
    EXPECT_FLOAT_EQ(ws.scene.Line1[0].X1, static_cast<float>(ws.state.ptAX));
    EXPECT_FALSE(ws.scene.Shape6[1].visible);
}

struct PickCase {
    const char* what;
    int stage;
    float x, y;
    int stageAfter;  // the stage itself when the press misses
};

class Picking : public Placing {
  protected:
    void SetUp() override {
        Placing::SetUp();
        WorksheetState& st = ws.state;
        st.ptPX = 300;
        st.ptPY = 200;
        st.ptAX = 310;  // A within reach of presses near P, to show that P comes first
        st.ptAY = 200;
        st.ptCX = 700;
        st.ptCY = 500;
        // Values that no press in these tests uses, so it shows whether a pick has stored the
        // pointer.
        st.lastX = -1;
        st.lastY = -2;
    }
};

TEST_F(Picking, APressWithinReachStartsTheDrag) {
    // The numbers in the names are squared distances: 17 across gives 289, while 10 and 14 give
    // 100 + 196 = 296, both under 300. 18 across gives 324, and 12 with 13 gives 313, both too
    // far.
    const std::vector<PickCase> cases = {
        {"P at 289", Stage::pPlaced, 317, 200, Stage::dragP},
        {"P at 296", Stage::pPlaced, 290, 186, Stage::dragP},
        {"P at 324 misses", Stage::pPlaced, 318, 200, Stage::pPlaced},
        {"P at 313 misses", Stage::pPlaced, 288, 187, Stage::pPlaced},
        {"A", Stage::aPlaced, 327, 200, Stage::dragA},
        {"A at 324 misses", Stage::aPlaced, 328, 200, Stage::aPlaced},
        {"C", Stage::cPlaced, 690, 514, Stage::dragC},
        {"C at 313 misses", Stage::cPlaced, 712, 513, Stage::cPlaced},
        {"C is not picked in stage 5", Stage::aPlaced, 700, 500, Stage::aPlaced},
        {"P is not picked in stage 8", Stage::cPlaced, 300, 200, Stage::cPlaced},
    };
    // Indexed by stage, with pickP at 2, pickA at 5 and pickC at 8. The other entries are empty
    // and calling one would throw, so a new case needs a stage that has a function here.
    const std::function<void(Worksheet&, float, float)> pickFor[14] = {
        {}, {}, pickP, {}, {}, pickA, {}, {}, pickC,
    };
    for (const PickCase& c : cases) {
        SetUp();
        ws.state.stage = c.stage;
        const WorksheetState before = ws.state;
        pickFor[c.stage](ws, c.x, c.y);
        EXPECT_EQ(ws.state.stage, c.stageAfter) << c.what;
        // A hit is recognised by the change of stage. It must also store the pointer, and the
        // points themselves stay put, since picking does not move them yet.
        const bool hit = c.stageAfter != c.stage;
        EXPECT_EQ(ws.state.lastX, hit ? c.x : before.lastX) << c.what;
        EXPECT_EQ(ws.state.lastY, hit ? c.y : before.lastY) << c.what;
        EXPECT_EQ(ws.state.ptPX, before.ptPX) << c.what;
        EXPECT_EQ(ws.state.ptAX, before.ptAX) << c.what;
        EXPECT_EQ(ws.state.ptCX, before.ptCX) << c.what;
    }
}

TEST_F(Picking, InTheFinishedFigurePThenAThenC) {
    // The press at 305 is 5 pixels from both P and A, so the order decides for P. At 326 P is 26
    // pixels away, 676 squared, and A is 16, 256 squared, so only A is in reach.
    const std::vector<PickCase> cases = {
        {"P and A both within reach: P", Stage::figureDone, 305, 200, Stage::moveP},
        {"only A within reach", Stage::figureDone, 326, 200, Stage::moveA},
        {"C", Stage::figureDone, 700, 510, Stage::moveC},
        {"nothing within reach", Stage::figureDone, 500, 300, Stage::figureDone},
    };
    for (const PickCase& c : cases) {
        SetUp();
        ws.state.stage = c.stage;
        pickInFigure(ws, c.x, c.y);
        EXPECT_EQ(ws.state.stage, c.stageAfter) << c.what;
        // The pointer is stored by the pointer handler after the tools, not by the pick.
        EXPECT_EQ(ws.state.lastX, -1) << c.what;
    }
}

TEST_F(Picking, CoincidingPointsGoToTheFirstInOrder) {
    // P stays at 300, 200, far out of reach, so this checks the order between A and C alone.
    ws.state.ptAX = 700;  // C and A on one spot
    ws.state.ptAY = 500;
    ws.state.stage = Stage::figureDone;
    pickInFigure(ws, 700, 500);
    EXPECT_EQ(ws.state.stage, Stage::moveA);
}

}  // namespace
}  // namespace worksheet

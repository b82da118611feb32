/*
 * Pins down the numbers of the worksheet's geometry: angles, points on the circle, label places,
 * the second end of a chord, the secant rule and picking by distance. Angles are in degrees,
 * counted anticlockwise from the right, while y grows downward. The conversions take 3.14 for pi,
 * so many expected values are slightly off the exact ones, and the tests hold those offsets in
 * place. Angles found by polarAngle go back through pointOnCircle with the same factor, which
 * cancels the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construction/geometry.h"

namespace worksheet {
namespace {

// The circle spans x from 275 to 775 and y from 75 to 575, which is where the round coordinates
// below come from.
const Circle kCircle{525, 325, 250};

TEST(AngleConversion, UsesThreePointOneFourBothWays) {
    EXPECT_DOUBLE_EQ(degreesToRadians(180), 3.14);
    EXPECT_DOUBLE_EQ(degreesToRadians(360), 6.28);
    EXPECT_DOUBLE_EQ(radiansToDegrees(3.14), 180);
    for (double d : {-89.8164, 0.0, 45.0228, 270.0, 382.56}) {
        EXPECT_NEAR(radiansToDegrees(degreesToRadians(d)), d, 1e-12);
    }
    // 360 degrees is a little short of a full turn: about 0.8 pixels on this circle.
    const Point p0 = pointOnCircle(kCircle, 10, 250);
    // 360 degrees become 6.28 radians, about 0.0032 short of a full turn; times the radius 250
    // that is 0.8 pixels. An angle must therefore not be reduced by 360 as if the point stayed the
    // same.
    const Point p1 = pointOnCircle(kCircle, 370, 250);
    EXPECT_NEAR(std::hypot(p1.x - p0.x, p1.y - p0.y), 0.8, 0.01);
}

// pxAfter is the x left in the caller's variable: when px equals ox, polarAngle moves it one pixel
// right, which keeps the slope finite. Straight above the centre, 525 becomes 526 and the angle is
// that of 250 up over 1 across, 89.8164 and not 90.
struct PolarCase {
    const char* what;
    float px, py;
    double ox, oy;
    double angle;
    float pxAfter;
};

TEST(PolarAngle, AboutTheCentreAndAboutP) {
    const std::vector<PolarCase> cases = {
        {"right of the centre", 775, 325, 525, 325, 0, 775},
        {"straight above", 525, 75, 525, 325, 89.8164, 526},
        {"straight below", 525, 575, 525, 325, -89.8164, 526},
        {"the centre itself", 525, 325, 525, 325, 0, 526},
        {"left of the centre", 275, 325, 525, 325, 180, 275},
        {"upper right", 775, 75, 525, 325, 45.0228, 775},
        {"lower right", 775, 575, 525, 325, -45.0228, 775},
        {"about P, from P to the press", 526, 75, 600, 300, 108.169, 526},
        {"straight above P", 526, 75, 526, 200, 89.5871, 527},
    };
    for (const PolarCase& c : cases) {
        // A copy, since polarAngle writes to its first argument and the rows are const. The angle
        // is checked first because that call is what moves px.
        float px = c.px;
        EXPECT_NEAR(polarAngle(px, c.py, c.ox, c.oy), c.angle, 5e-4) << c.what;
        EXPECT_EQ(px, c.pxAfter) << c.what;
    }
}

TEST(PolarAngle, GuardMovesAStoredDoubleToo) {
    double ptAX = 775;
    EXPECT_NEAR(polarAngle(ptAX, 325, 775, 400), 89.28, 0.005);
    EXPECT_EQ(ptAX, 776);
}

TEST(PolarAngle, StaysWithinItsRange) {
    for (float y : {-1e6f, -1.0f, 0.0f, 1.0f, 1e6f}) {
        for (float x : {-1e6f, -1.0f, 1.0f, 1e6f}) {
            float px = x;
            const double a = polarAngle(px, y, 0, 0);
            // A quarter turn is 1.5708 radians, which 3.14 turns into 90.0457 degrees; points on
            // the left add 180, giving at most 270.0457.
            EXPECT_GT(a, -90.047);
            EXPECT_LT(a, 270.047);
        }
    }
}

TEST(PolarAngle, FarCoordinateWithoutRoomForOnePixelStaysFinite) {
    float px = 3e8f;  // px + 1 rounds back to px in single precision
    // Floats near 3e8 are 32 apart, so the one-pixel move is lost. With y equal too, a plain
    // quotient would be 0/0, which is not a number.
    const double a = polarAngle(px, 300e6, 3e8, 300e6);
    EXPECT_TRUE(std::isfinite(a));
}

struct CirclePointCase {
    double t, d;
    double x, y;
};

TEST(PointOnCircle, CircleAndLabelRing) {
    // At 180 degrees the sine of 3.14 is about 0.0016, which lifts the point 0.4 pixels to 324.60.
    // -45.0228 and 314.9772 differ by 360 and so land 0.8 pixels apart.
    const std::vector<CirclePointCase> cases = {
        {0, 250, 775, 325},
        {89.8164, 250, 526.00, 75.00},
        {-89.8164, 250, 526.00, 575.00},
        {180, 250, 275.00, 324.60},
        {45.0228, 250, 701.78, 148.22},
        {-45.0228, 250, 701.78, 501.78},
        {314.9772, 250, 701.21, 502.34},
        {90, 250, 525.20, 75.00},
        {270, 250, 524.40, 575.00},
    };
    for (const CirclePointCase& c : cases) {
        const Point p = pointOnCircle(kCircle, c.t, c.d);
        EXPECT_NEAR(p.x, c.x, 0.005) << c.t;
        EXPECT_NEAR(p.y, c.y, 0.005) << c.t;
    }
}

// The ring has radius 280, and the label then goes 5 left and 15 up: at angle 0, 525 + 280 - 5 =
// 800 and 325 - 15 = 310.
TEST(LabelRing, ThirtyOutsideMovedUpAndLeft) {
    const struct {
        double t, left, top;
    } cases[] = {{0, 800, 310}, {89.8164, 521.12, 30.00}, {180, 240.00, 309.55}};
    for (const auto& c : cases) {
        const Point p = labelRing(kCircle, c.t);
        EXPECT_NEAR(p.x, c.left, 0.005) << c.t;
        EXPECT_NEAR(p.y, c.top, 0.005) << c.t;
    }
}

TEST(MarkersAndLabelOfP, SitAroundTheirPoint) {
    const Point m = markerPosition({300, 200});
    EXPECT_EQ(m.x, 295);
    EXPECT_EQ(m.y, 195);
    const Point l = labelOfP(300, 200);
    EXPECT_EQ(l.x, 295);
    EXPECT_EQ(l.y, 215);
}

TEST(SecondIntersection, IsTwiceTheDirectionPlusOneEightyLessTheAngle) {
    EXPECT_EQ(secondIntersection(0, 0), 180);
    // 2 * 146.28 + 180 - 90 = 382.56: the result is left above 360.
    EXPECT_DOUBLE_EQ(secondIntersection(90, 146.28), 382.56);
    const Point b = pointOnCircle(kCircle, secondIntersection(0, 0), 250);
    EXPECT_NEAR(b.x, 275.00, 0.005);
    EXPECT_NEAR(b.y, 324.60, 0.005);
}

struct SecantCase {
    const char* what;
    Point p, first, second;
    // Expected ends of the line after the rule.
    Point end1, end2;
};

// With P outside, the nearer end is replaced by P, so the line reaches it; at equal distances the
// first end moves. With P on the circle or inside, both ends stay.
TEST(SecantRule, MovesTheEndNearerToAnOutsideP) {
    const Point a{775, 325};
    const Point b = pointOnCircle(kCircle, 180, 250);
    const std::vector<SecantCase> cases = {
        {"outside, first farther", {100, 325}, a, b, a, {100, 325}},
        {"outside, second farther", {900, 325}, a, b, {900, 325}, b},
        {"outside, equal distances", {525, 700}, {425, 325}, {625, 325}, {525, 700}, {625, 325}},
        {"on the circle counts inside", {775, 325}, {525, 75}, {525, 575}, {525, 75}, {525, 575}},
        {"inside", {600, 300}, a, b, a, b},
    };
    for (const SecantCase& c : cases) {
        LineObject line;
        // Both ends are set beforehand because the rule moves one at most.
        setEnd1(line, c.first);
        setEnd2(line, c.second);
        applySecantRule(kCircle, line, c.first, c.second, c.p);
        EXPECT_FLOAT_EQ(line.X1, static_cast<float>(c.end1.x)) << c.what;
        EXPECT_FLOAT_EQ(line.Y1, static_cast<float>(c.end1.y)) << c.what;
        EXPECT_FLOAT_EQ(line.X2, static_cast<float>(c.end2.x)) << c.what;
        EXPECT_FLOAT_EQ(line.Y2, static_cast<float>(c.end2.y)) << c.what;
    }
}

TEST(SecantRule, OutsideIsStrictAgainstTheSquaredRadius) {
    EXPECT_FALSE(liesOutside(kCircle, {775, 325}));
    // 250.0001 squared is about 62500.05, just over the squared radius 62500.
    EXPECT_TRUE(liesOutside(kCircle, {775.0001, 325}));
    EXPECT_FALSE(liesOutside(kCircle, {525, 325}));
}

TEST(HitTest, SquaredDistanceBelowThreeHundredPicks) {
    const Point p{300, 200};
    const struct {
        double x, y;
        bool picked;
    } cases[] = {
        {317, 200, true},   // 289
        {310, 214, true},   // 296
        {312, 213, false},  // 313
        {318, 200, false},  // 324
        {300, 200, true},   // 0
        {283, 200, true},   // 289 on the other side
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hits(p, c.x, c.y), c.picked) << c.x << "," << c.y;
    }
}

TEST(HitTest, ExactlyThreeHundredDoesNotPick) {
    // No two whole-pixel offsets give 300; these do in double precision.
    const double dy = std::sqrt(200.0);
    // Makes sure that rounding leaves exactly 300 here; otherwise the next check would not test
    // the limit itself.
    ASSERT_EQ(10 * 10 + dy * dy, 300.0);
    EXPECT_FALSE(hits({0, 0}, 10, dy));
    EXPECT_TRUE(hits({0, 0}, 10, 14.14));
}

struct DragAngleCase {
    const char* what;
    double x, y;
    double angle;
};

// Unlike polarAngle, the result runs from 0 up to 360, so the lower right gives 360 - 45.0228 =
// 314.9772. Straight above and below give exactly 90 and 270 with no one-pixel move, and the
// centre itself gives 90.
TEST(DragAngle, SixCases) {
    const std::vector<DragAngleCase> cases = {
        {"right on the horizontal", 800, 325, 0},  {"upper right", 775, 75, 45.0228},
        {"lower right", 775, 575, 314.9772},       {"straight below", 525, 400, 270},
        {"straight above", 525, 10, 90},           {"the centre", 525, 325, 90},
        {"left on the horizontal", 100, 325, 180}, {"upper left", 275, 75, 134.9772},
        {"lower left", 275, 575, 225.0228},
    };
    for (const DragAngleCase& c : cases) {
        EXPECT_NEAR(dragAngle(kCircle, c.x, c.y), c.angle, 5e-5) << c.what;
    }
    // A hair below the horizontal the angle jumps from 0 to just under 360, but must not reach it.
    EXPECT_GE(dragAngle(kCircle, 800, 325.0001), 359.99);
    EXPECT_LT(dragAngle(kCircle, 800, 325.0001), 360);
}

// The three points lie 20, 200 and 500 pixels right of the centre and as far above it, so the
// slope is the same; the last has a negative y.
TEST(DragAngle, DistanceFromTheCentreDoesNotMatter) {
    const double near = dragAngle(kCircle, 545, 305);
    EXPECT_DOUBLE_EQ(dragAngle(kCircle, 725, 125), near);
    EXPECT_DOUBLE_EQ(dragAngle(kCircle, 1025, -175), near);
}

}  // namespace
}  // namespace worksheet

#pragma once

#include "../worksheet/scene.h"
#include "../worksheet/worksheet_state.h"

namespace worksheet {

// The rules of the one circle on which the figure stands. Angles are degrees, counter-clockwise
// as seen on the screen, so every formula takes y upward and negates a difference of y values.
// Degrees and radians are converted with 3.14, not π, in both directions: adding 180 or 360
// degrees turns by 3.14 or 6.28 radians, a little short of a half or a full turn. The figure's
// points land where pupils have always seen them land, and the tests hold the numbers.

inline constexpr double kPiAsTaught = 3.14;

constexpr double degreesToRadians(double degrees) {
    return degrees * kPiAsTaught / 180;
}
constexpr double radiansToDegrees(double radians) {
    return radians * 180 / kPiAsTaught;
}

struct Point {
    double x = 0;
    double y = 0;
};

struct Circle {
    int centerX = 0;
    int centerY = 0;
    float radius = 0;

    static Circle of(const WorksheetState& st) { return {st.centerX, st.centerY, st.radius}; }
};

// The label ring lies this far outside the circle.
inline constexpr double kLabelRingGap = 30;
// A press picks a point when its squared distance from it is below this.
inline constexpr double kPickSquaredDistance = 300;

// Direction of p = (px, py) seen from o. A point straight above or below o is taken one pixel to
// its right, and that move is written back into the caller's px, so that the caller's later
// steps see it too. The result lies between about -90.046 and 270.046, never brought into 0..360.
double polarAngle(float& px, double py, double ox, double oy);
double polarAngle(double& px, double py, double ox, double oy);

// The pointer's direction about the centre while A or C is dragged: it leaves the pointer alone,
// takes the vertical through the centre exactly and gives 0 up to (not including) 360.
double dragAngle(const Circle& c, double x, double y);

// The point at angle t (degrees) and distance d from the centre.
Point pointOnCircle(const Circle& c, double t, double d);

// The cosine and sine of an angle, for placing a circle point and its label at that angle
// without computing them twice; pointAt(c, heading(t), d) is pointOnCircle(c, t, d).
struct Heading {
    double cos = 1;
    double sin = 0;
};
Heading heading(double t);
constexpr Point pointAt(const Circle& c, Heading h, double d) {
    return {c.centerX + d * h.cos, c.centerY - d * h.sin};
}

// The angle, seen from the centre, where the line through the circle point at angle g with
// direction f meets the circle again. Not reduced to any range.
constexpr double secondIntersection(double g, double f) {
    return 2 * f + (180 - g);
}

// Top-left corner of the label of the circle point at angle t.
Point labelRing(const Circle& c, double t);
Point labelRing(const Circle& c, Heading h);

// Top-left corner of a 9 x 9 marker centred near the point.
constexpr Point markerPosition(Point p) {
    return {p.x - 5, p.y - 5};
}

// Top-left corner of the label of P, which sits below P.
constexpr Point labelOfP(float ptPX, float ptPY) {
    return {ptPX - 5.0, ptPY + 15.0};
}

// P strictly outside the circle; a P on the circumference counts as inside.
bool liesOutside(const Circle& c, Point p);

// With P outside the circle a figure line is drawn as a secant from P: the end at the circle
// point nearer to P moves to P (end 1 when both are equally far). The line's ends must already
// lie at first (end 1) and second (end 2).
void laySecantFromP(LineObject& line, Point first, Point second, Point p);

// The whole secant rule: laySecantFromP when P lies outside, else the line stays the chord.
void applySecantRule(const Circle& c, LineObject& line, Point first, Point second, Point p);

// Whether a press at (x, y) picks the point.
bool hits(Point point, double x, double y);

// Handing a computed position to a scene object.
inline void placeAt(ShapeObject& s, Point topLeft) {
    s.left = static_cast<float>(topLeft.x);
    s.top = static_cast<float>(topLeft.y);
}
inline void placeAt(TextObject& t, Point topLeft) {
    t.left = static_cast<float>(topLeft.x);
    t.top = static_cast<float>(topLeft.y);
}
inline void setEnd1(LineObject& line, Point p) {
    line.X1 = static_cast<float>(p.x);
    line.Y1 = static_cast<float>(p.y);
}
inline void setEnd2(LineObject& line, Point p) {
    line.X2 = static_cast<float>(p.x);
    line.Y2 = static_cast<float>(p.y);
}

}  // namespace worksheet

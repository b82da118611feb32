#include "geometry.h"

#include "trigonometry.h"

namespace worksheet {

namespace {

// Shared by both overloads of polarAngle once the guard has run; dx is never 0 here.
double angleOfDifference(double dx, double dy) {
    double a = radiansToDegrees(arcTangent(-dy / dx));
    if (dx < 0) {
        a += 180;
    }
    return a;
}

// A coordinate so far out that one more pixel is lost in its rounding would leave dx at 0;
// such a point is taken one pixel to the right all the same rather than dividing by zero.
double guardedDifference(double px, double ox) {
    const double dx = px - ox;
    return dx == 0 ? 1 : dx;
}

}  // namespace

double polarAngle(float& px, double py, double ox, double oy) {
    if (static_cast<double>(px) - ox == 0) {
        px = static_cast<float>(ox + 1);
    }
    return angleOfDifference(guardedDifference(px, ox), py - oy);
}

double polarAngle(double& px, double py, double ox, double oy) {
    if (px - ox == 0) {
        px = ox + 1;
    }
    return angleOfDifference(guardedDifference(px, ox), py - oy);
}

double dragAngle(const Circle& c, double x, double y) {
    const double dx = x - c.centerX;
    const double dy = y - c.centerY;
    if (dx == 0) {
        return dy > 0 ? 270 : 90;
    }
    const double a = radiansToDegrees(arcTangent(-dy / dx));
    if (dx < 0) {
        return a + 180;
    }
    if (dy > 0) {
        return a + 360;
    }
    return dy == 0 ? 0 : a;
}

Heading heading(double t) {
    const SineCosine sc = sineAndCosine(degreesToRadians(t));
    return {sc.cos, sc.sin};
}

Point pointOnCircle(const Circle& c, double t, double d) {
    return pointAt(c, heading(t), d);
}

Point labelRing(const Circle& c, Heading h) {
    const Point p = pointAt(c, h, c.radius + kLabelRingGap);
    return {p.x - 5, p.y - 15};
}

Point labelRing(const Circle& c, double t) {
    return labelRing(c, heading(t));
}

bool liesOutside(const Circle& c, Point p) {
    const double dx = p.x - c.centerX;
    const double dy = p.y - c.centerY;
    const double r = c.radius;
    return dx * dx + dy * dy > r * r;
}

void laySecantFromP(LineObject& line, Point first, Point second, Point p) {
    const double toFirst = (p.x - first.x) * (p.x - first.x) + (p.y - first.y) * (p.y - first.y);
    const double toSecond =
        (p.x - second.x) * (p.x - second.x) + (p.y - second.y) * (p.y - second.y);
    if (toFirst > toSecond) {
        setEnd2(line, p);
    } else {
        setEnd1(line, p);
    }
}

void applySecantRule(const Circle& c, LineObject& line, Point first, Point second, Point p) {
    if (liesOutside(c, p)) {
        laySecantFromP(line, first, second, p);
    }
}

bool hits(Point point, double x, double y) {
    const double dx = point.x - x;
    const double dy = point.y - y;
    return dx * dx + dy * dy < kPickSquaredDistance;
}

}  // namespace worksheet

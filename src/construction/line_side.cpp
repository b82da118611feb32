#include "line_side.h"

namespace worksheet {

void setCirclePoint(const Circle& c, const LineSide& side, double angle) {
    side.angle = angle;
    const Heading h = heading(angle);
    const Point pt = pointAt(c, h, c.radius);
    side.ptX = pt.x;
    side.ptY = pt.y;
    placeAt(side.marker, markerPosition(pt));
    const Point anchor = pointAt(c, h, c.radius + kLabelRingGap);
    side.labelX = anchor.x;
    side.labelY = anchor.y;
    placeAt(side.label, {anchor.x - 5, anchor.y - 15});
}

void layChord(const Circle& c, const LineSide& side) {
    setEnd1(side.line, side.point());
    const Heading beta = heading(secondIntersection(side.angle, side.dir));
    const Point second = pointAt(c, beta, c.radius);
    side.secondX = second.x;
    side.secondY = second.y;
    setEnd2(side.line, second);
    placeAt(side.secondLabel, labelRing(c, beta));
}

void aimAtCirclePoint(const Circle& c, const LineSide& side, Point p) {
    if (side.ptX == p.x) {
        // The guard moves a stored x exactly one pixel right of the point's own x, and only from
        // there; an x that was never computed from the angle (a point not yet placed) is not one.
        const double ownX = pointOnCircle(c, side.angle, c.radius).x;
        if (side.ptX == ownX + 1) {
            side.ptX = ownX;
        }
    }
    side.dir = polarAngle(side.ptX, side.ptY, p.x, p.y);
}

}  // namespace worksheet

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

void aimAtCirclePoint(const LineSide& side, Point p) {
    side.dir = polarAngle(side.ptX, side.ptY, p.x, p.y);
}

}  // namespace worksheet

#pragma once

#include "../worksheet/worksheet.h"
#include "geometry.h"

namespace worksheet {

// One of the figure's two lines through P with everything that hangs on it: the circle point
// the pupil places and drags (A or C), the line's other circle point (B or D) and their labels.
// Placing, turning and moving treat both lines alike through this.
struct LineSide {
    double& angle;  // polar angle of the circle point about the centre
    double& ptX;
    double& ptY;
    ShapeObject& marker;
    double& labelX;  // anchor of the point's label on the label ring
    double& labelY;
    TextObject& label;
    double& dir;  // direction of the line seen from P
    double& secondX;
    double& secondY;
    LineObject& line;
    TextObject& secondLabel;

    Point point() const { return {ptX, ptY}; }
    Point second() const { return {secondX, secondY}; }
};

inline LineSide sideAB(Worksheet& ws) {
    WorksheetState& st = ws.state;
    Scene& sc = ws.scene;
    return {st.angleA,    st.ptAX,  st.ptAY, sc.Shape6[0], st.labelAX,  st.labelAY,
            sc.Label2[1], st.dirPA, st.ptBX, st.ptBY,      sc.Line1[0], sc.Label2[2]};
}

inline LineSide sideCD(Worksheet& ws) {
    WorksheetState& st = ws.state;
    Scene& sc = ws.scene;
    return {st.angleC,    st.ptCX,  st.ptCY, sc.Shape6[1], st.labelCX,  st.labelCY,
            sc.Label2[3], st.dirPC, st.ptDX, st.ptDY,      sc.Line1[1], sc.Label2[4]};
}

inline Point pointP(const WorksheetState& st) {
    return {st.ptPX, st.ptPY};
}

// The circle point at the given angle, with its marker and its label on the label ring.
void setCirclePoint(const Circle& c, const LineSide& side, double angle);

// The line from the circle point through the side's stored direction to its other circle
// point, laid as the chord, with the label of the other point. The secant rule comes after.
void layChord(const Circle& c, const LineSide& side);

// The side's direction towards its circle point as seen from P. A circle point straight above
// or below P is moved one pixel to the right in the stored ptAX or ptCX; its marker and label
// stay where they were put. When P then comes onto that moved x as well, the stored x goes back
// to the point's own x on the circle instead of one pixel further: dragging P along the circle
// point's vertical must not walk the stored x, and the lines with it, away from the marker.
void aimAtCirclePoint(const Circle& c, const LineSide& side, Point p);

}  // namespace worksheet

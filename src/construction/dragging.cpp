/*
 * Turns a pointer position into new figure geometry. P is shifted by the displacement since the
 * stored last position, whereas A and C are set from the pointer's angle about the centre. The
 * move functions end by laying the auxiliary lines from the stored points, so those must be up to
 * date by then. storeLastPosition has to run after dragP, or the displacement would be zero.
 */
#include "dragging.h"

#include <algorithm>

#include "line_side.h"

namespace worksheet {

namespace {

void turnLine(Worksheet& ws, const LineSide& side, float x, float y) {
    const Circle c = Circle::of(ws.state);
    const Point p = pointP(ws.state);
    setCirclePoint(c, side, dragAngle(c, x, y));
    aimAtCirclePoint(c, side, p);
    // The chord comes first because applySecantRule moves one end at most and relies on the other
    // already lying at its circle point.
    layChord(c, side);
    applySecantRule(c, side.line, side.point(), side.second(), p);
}

}  // namespace

void dragP(Worksheet& ws, float x, float y) {
    WorksheetState& st = ws.state;
    const float dx = x - st.lastX;
    const float dy = y - st.lastY;
    // However far the moves add up, each coordinate stays within kPointerReach either side of
    // zero.
    st.ptPX = std::clamp(st.ptPX + dx, -kPointerReach, kPointerReach);
    st.ptPY = std::clamp(st.ptPY + dy, -kPointerReach, kPointerReach);
    placeAt(ws.scene.Shape4, markerPosition(pointP(st)));
    placeAt(ws.scene.Label2[0], labelOfP(st.ptPX, st.ptPY));
}

void turnLineAB(Worksheet& ws, float x, float y) {
    turnLine(ws, sideAB(ws), x, y);
}

void turnLineCD(Worksheet& ws, float x, float y) {
    turnLine(ws, sideCD(ws), x, y);
}

void moveP(Worksheet& ws, float x, float y) {
    dragP(ws, x, y);
    const Circle c = Circle::of(ws.state);
    const Point p = pointP(ws.state);
    const LineSide ab = sideAB(ws);
    const LineSide cd = sideCD(ws);
    for (const LineSide* side : {&ab, &cd}) {
        aimAtCirclePoint(c, *side, p);
        layChord(c, *side);
    }
    // One test serves both lines, since they share P; otherwise the chords just laid stay.
    if (liesOutside(c, p)) {
        for (const LineSide* side : {&ab, &cd}) {
            laySecantFromP(side->line, side->point(), side->second(), p);
        }
    }
    refreshAuxiliaryLines(ws);
}

void moveA(Worksheet& ws, float x, float y) {
    turnLineAB(ws, x, y);
    refreshAuxiliaryLines(ws);
}

void moveC(Worksheet& ws, float x, float y) {
    turnLineCD(ws, x, y);
    refreshAuxiliaryLines(ws);
}

void refreshAuxiliaryLines(Worksheet& ws) {
    const WorksheetState& st = ws.state;
    LineObject& ac = ws.scene.Line1[2];
    LineObject& bd = ws.scene.Line1[3];
    setEnd1(ac, {st.ptAX, st.ptAY});
    setEnd2(ac, {st.ptCX, st.ptCY});
    setEnd1(bd, {st.ptBX, st.ptBY});
    setEnd2(bd, {st.ptDX, st.ptDY});
}

void storeLastPosition(Worksheet& ws, float x, float y) {
    ws.state.lastX = x;
    ws.state.lastY = y;
}

}  // namespace worksheet

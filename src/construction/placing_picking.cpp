#include "placing_picking.h"

#include "line_side.h"

namespace worksheet {

namespace {

// x is the press's own copy: the guards of polarAngle move it one pixel right when it lies
// straight above or below the centre, and again when it lies straight above or below P, and
// each later step sees the moved value.
void placeCirclePointAndLine(Worksheet& ws, const LineSide& side, int nextStage, float x, float y) {
    WorksheetState& st = ws.state;
    const Circle c = Circle::of(st);
    const Point p = pointP(st);

    st.stage = nextStage;
    setCirclePoint(c, side, polarAngle(x, y, c.centerX, c.centerY));
    side.marker.visible = true;
    side.label.visible = true;
    side.dir = polarAngle(x, y, p.x, p.y);
    layChord(c, side);
    applySecantRule(c, side.line, side.point(), side.second(), p);
    side.line.visible = true;
    side.secondLabel.visible = true;
}

void pick(Worksheet& ws, Point point, int dragStage, float x, float y) {
    if (!hits(point, x, y)) {
        return;
    }
    WorksheetState& st = ws.state;
    st.stage = dragStage;
    st.lastX = x;
    st.lastY = y;
}

}  // namespace

void placeP(Worksheet& ws, float x, float y) {
    WorksheetState& st = ws.state;
    st.stage = Stage::pPlaced;
    st.ptPX = x;
    st.ptPY = y;
    placeAt(ws.scene.Shape4, markerPosition(pointP(st)));
    ws.scene.Shape4.visible = true;
    placeAt(ws.scene.Label2[0], labelOfP(st.ptPX, st.ptPY));
    ws.scene.Label2[0].visible = true;
}

void placeA(Worksheet& ws, float x, float y) {
    placeCirclePointAndLine(ws, sideAB(ws), Stage::aPlaced, x, y);
}

void placeC(Worksheet& ws, float x, float y) {
    placeCirclePointAndLine(ws, sideCD(ws), Stage::cPlaced, x, y);
}

void pickP(Worksheet& ws, float x, float y) {
    pick(ws, pointP(ws.state), Stage::dragP, x, y);
}

void pickA(Worksheet& ws, float x, float y) {
    pick(ws, {ws.state.ptAX, ws.state.ptAY}, Stage::dragA, x, y);
}

void pickC(Worksheet& ws, float x, float y) {
    pick(ws, {ws.state.ptCX, ws.state.ptCY}, Stage::dragC, x, y);
}

void pickInFigure(Worksheet& ws, float x, float y) {
    WorksheetState& st = ws.state;
    if (hits(pointP(st), x, y)) {
        st.stage = Stage::moveP;
    } else if (hits({st.ptAX, st.ptAY}, x, y)) {
        st.stage = Stage::moveA;
    } else if (hits({st.ptCX, st.ptCY}, x, y)) {
        st.stage = Stage::moveC;
    }
}

}  // namespace worksheet

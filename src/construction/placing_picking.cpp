#include "placing_picking.h"

#include <array>
#include <cstddef>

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

// The points that a press may pick in a stage, in the order they are tried: where the reaches
// of two overlap, the first wins.
struct PickOrder {
    int stage;
    std::array<FigurePoint, 3> points;
    std::size_t count;
};
constexpr PickOrder kPickOrders[] = {
    {Stage::pPlaced, {FigurePoint::P}, 1},
    {Stage::aPlaced, {FigurePoint::A}, 1},
    {Stage::cPlaced, {FigurePoint::C}, 1},
    {Stage::figureDone, {FigurePoint::P, FigurePoint::A, FigurePoint::C}, 3},
};

Point positionOf(const WorksheetState& st, FigurePoint point) {
    switch (point) {
        case FigurePoint::A:
            return {st.ptAX, st.ptAY};
        case FigurePoint::C:
            return {st.ptCX, st.ptCY};
        default:
            return pointP(st);
    }
}

void pick(Worksheet& ws, FigurePoint point, int dragStage, float x, float y) {
    if (pickedAt(ws.state, x, y) != point) {
        return;
    }
    WorksheetState& st = ws.state;
    st.stage = dragStage;
    st.lastX = x;
    st.lastY = y;
}

}  // namespace

std::optional<FigurePoint> pickedAt(const WorksheetState& st, double x, double y) {
    for (const PickOrder& order : kPickOrders) {
        if (order.stage != st.stage) {
            continue;
        }
        for (std::size_t i = 0; i < order.count; ++i) {
            if (hits(positionOf(st, order.points[i]), x, y)) {
                return order.points[i];
            }
        }
    }
    return std::nullopt;
}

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
    pick(ws, FigurePoint::P, Stage::dragP, x, y);
}

void pickA(Worksheet& ws, float x, float y) {
    pick(ws, FigurePoint::A, Stage::dragA, x, y);
}

void pickC(Worksheet& ws, float x, float y) {
    pick(ws, FigurePoint::C, Stage::dragC, x, y);
}

void pickInFigure(Worksheet& ws, float x, float y) {
    WorksheetState& st = ws.state;
    if (const std::optional<FigurePoint> point = pickedAt(st, x, y)) {
        st.stage = *point == FigurePoint::P   ? Stage::moveP
                   : *point == FigurePoint::A ? Stage::moveA
                                              : Stage::moveC;
    }
}

}  // namespace worksheet

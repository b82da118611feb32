#include "pointer_routing.h"

#include "../construction/dragging.h"
#include "../construction/placing_picking.h"
#include "../tools/memo_pen.h"
#include "../tools/straight_line_tool.h"

namespace worksheet {

// The construction goes first. While a step waits for a press that places or picks a point,
// that press belongs to the construction alone; while a point is held, the moves belong to its
// drag. Everything else is left to the memo pen and then the straight-line tool, each only
// while it is on (the tools' pieces are safe to call either way).

namespace {

void serveToolsOnMove(Worksheet& ws, float x, float y) {
    const WorksheetState& st = ws.state;
    if (st.memoOn == 1 && st.penDown == 1) {
        memoPenMove(ws, x, y);
    }
    if (st.lineDragging == 1 && st.lineToolOn == 1) {
        straightLineMove(ws, x, y);
    }
}

}  // namespace

void gamenMouseDown(Worksheet& ws, int button, int shift, float x, float y) {
    WorksheetState& st = ws.state;
    if (button != kLeftButton) {
        if (button == kRightButton) {
            clearByRightButton(ws);
        }
        st.lastX = x;
        st.lastY = y;
        return;
    }
    const bool lineOnly = (shift & kStraightLineOnly) != 0 && st.lineToolOn == 1;
    switch (lineOnly ? Stage::idle : st.stage) {
        case Stage::placeP:
            placeP(ws, x, y);
            return;
        case Stage::pPlaced:
            pickP(ws, x, y);
            return;
        case Stage::placeA:
            placeA(ws, x, y);
            return;
        case Stage::aPlaced:
            pickA(ws, x, y);
            return;
        case Stage::placeC:
            placeC(ws, x, y);
            return;
        case Stage::cPlaced:
            pickC(ws, x, y);
            return;
        case Stage::figureDone:
            pickInFigure(ws, x, y);
            break;
        default:
            break;
    }
    if (st.memoOn == 1) {
        memoPenDown(ws);
    }
    if (st.lineToolOn == 1) {
        straightLineDown(ws, x, y);
    }
    st.lastX = x;
    st.lastY = y;
}

void gamenMouseMove(Worksheet& ws, int, int, float x, float y) {
    switch (ws.state.stage) {
        case Stage::dragP:
            dragP(ws, x, y);
            break;
        case Stage::dragA:
            turnLineAB(ws, x, y);
            break;
        case Stage::dragC:
            turnLineCD(ws, x, y);
            break;
        case Stage::moveP:
            moveP(ws, x, y);
            break;
        case Stage::moveA:
            moveA(ws, x, y);
            break;
        case Stage::moveC:
            moveC(ws, x, y);
            break;
        default:
            serveToolsOnMove(ws, x, y);
            break;
    }
    storeLastPosition(ws, x, y);
}

void gamenMouseUp(Worksheet& ws, int, int, float x, float y) {
    WorksheetState& st = ws.state;
    switch (st.stage) {
        case Stage::dragP:
            // The end of placing P in step 1 is the whole of this release.
            st.stage = Stage::pPlaced;
            return;
        case Stage::dragA:
            st.stage = Stage::aPlaced;
            break;
        case Stage::dragC:
            st.stage = Stage::cPlaced;
            break;
        case Stage::moveP:
        case Stage::moveA:
        case Stage::moveC:
            st.stage = Stage::figureDone;
            break;
        default:
            break;
    }
    if (st.memoOn == 1 && st.penDown == 1) {
        memoPenUp(ws);
    }
    if (st.lineDragging == 1 && st.lineToolOn == 1) {
        straightLineUp(ws, x, y);
    }
}

}  // namespace worksheet

#include "memo_pen.h"

#include "../worksheet/control_changes.h"
#include "straight_line_tool.h"

namespace worksheet {

namespace {

struct PenButton {
    int penColor;
    int drawWidth;
};

// Option1(0..3) is the thin row, Option1(4..7) the thick row; the last of each is the eraser,
// which is the pen in the surface's white, wider than the coloured pens.
constexpr PenButton kPenButtons[8] = {
    {12, 3}, {10, 3}, {9, 3}, {15, 15}, {12, 6}, {10, 6}, {9, 6}, {15, 20},
};

void enablePenButtons(Controls& c, bool enabled) {
    for (OptionButton& b : c.Option1) {
        b.enabled = enabled;
    }
}

}  // namespace

void command3Click(Worksheet& ws) {
    WorksheetState& st = ws.state;
    Controls& c = ws.controls;
    if (st.memoOn == 0) {
        enablePenButtons(c, true);
        for (OptionButton& b : c.Option2) {
            b.enabled = false;
        }
        // Raises the thin red pen only when another button held the selection; otherwise its
        // last click already set red and 3 px.
        selectOption(ws, option1(0));
        // A stroke starts with a press; one left over from before the pen went off (reset or
        // button reached while the pointer was held) must not draw under a hovering pointer.
        st.penDown = 0;
        st.memoOn = 1;
        c.Command3.bold = true;
        c.Command5.bold = false;
    } else {
        enablePenButtons(c, false);
        st.memoOn = 0;
        c.Command3.bold = false;
    }
    // Either way the line tool is off afterwards.
    dropUnfinishedLine(ws);
    st.lineToolOn = 0;
}

void option1Click(Worksheet& ws, int index) {
    if (index < 0 || index >= 8) {
        return;
    }
    const PenButton& b = kPenButtons[index];
    ws.state.penColor = b.penColor;
    ws.ink.setDrawWidth(b.drawWidth);
}

void memoPenDown(Worksheet& ws) {
    if (ws.state.memoOn == 1) {
        ws.state.penDown = 1;
    }
}

// The segment runs from the last pointer position, which the caller stores after every
// move, so a stroke is a chain of segments sharing their end points.
void memoPenMove(Worksheet& ws, float x, float y) {
    const WorksheetState& st = ws.state;
    if (st.memoOn == 1 && st.penDown == 1) {
        ws.ink.drawSegment({st.lastX, st.lastY}, {x, y}, paletteColour(st.penColor));
    }
}

void memoPenUp(Worksheet& ws) {
    if (ws.state.memoOn == 1 && ws.state.penDown == 1) {
        ws.state.penDown = 0;
    }
}

void clearByRightButton(Worksheet& ws) {
    ws.ink.clear();
}

}  // namespace worksheet

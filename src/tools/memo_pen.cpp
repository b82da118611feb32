#include "memo_pen.h"

namespace worksheet {

namespace {

struct PenButton {
    int penColor;
    int drawWidth;
};

// Option1(0..3) is the thin row, Option1(4..7) the thick row; the last of each is the eraser.
constexpr PenButton kPenButtons[8] = {
    {12, 3}, {10, 3}, {9, 3}, {15, 15}, {12, 6}, {10, 6}, {9, 6}, {15, 20},
};

}  // namespace

void command3Click(Worksheet&) {}

void option1Click(Worksheet& ws, int index) {
    const PenButton& b = kPenButtons[index];
    ws.state.penColor = b.penColor;
    ws.platform.setDrawWidth(b.drawWidth);
}

void memoPenDown(Worksheet&) {}
void memoPenMove(Worksheet&, float, float) {}
void memoPenUp(Worksheet&) {}
void clearByRightButton(Worksheet& ws) { ws.platform.clearSurface(); }

}  // namespace worksheet

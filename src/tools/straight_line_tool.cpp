#include "straight_line_tool.h"

namespace worksheet {

namespace {

constexpr int kLineColours[4] = {12, 10, 9, 0};  // 赤, 緑, 青, 黒

}  // namespace

void command5Click(Worksheet&) {}

void option2Click(Worksheet& ws, int index) { ws.state.lineColor = kLineColours[index]; }

void check1Click(Worksheet& ws, int index) {
    if (!ws.controls.Check1[index].ticked) {
        ws.scene.Line4[index].X1 = kParkedX;
        ws.scene.Line4[index].X2 = kParkedX;
    }
}

void straightLineDown(Worksheet&, float, float) {}
void straightLineMove(Worksheet&, float, float) {}
void straightLineUp(Worksheet&, float, float) {}

}  // namespace worksheet

#include "straight_line_tool.h"

#include "../worksheet/control_changes.h"

namespace worksheet {

namespace {

constexpr int kLineColours[4] = {12, 10, 9, 0};  // 赤, 緑, 青, 黒
constexpr int kSlotCount = 5;

// The lowest slot whose box is unticked, 1-based; 0 when all five are in use. A box ticked
// by hand reserves its slot although its line stays parked.
void findFreeSlot(Worksheet& ws) {
    ws.state.lineSlot = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!ws.controls.Check1[i].ticked) {
            ws.state.lineSlot = i + 1;
            return;
        }
    }
}

// The line being filled. While the tool is on the slot is always 1..5; the check keeps a
// stray value from reaching past the five lines.
LineObject* slotLine(Worksheet& ws) {
    const int slot = ws.state.lineSlot;
    if (slot < 1 || slot > kSlotCount) {
        return nullptr;
    }
    return &ws.scene.Line4[slot - 1];
}

bool stretching(const WorksheetState& st) {
    return st.lineDragging == 1 && st.lineToolOn == 1;
}

void park(LineObject& line) {
    line.X1 = kParkedX;
    line.X2 = kParkedX;
}

}  // namespace

void dropUnfinishedLine(Worksheet& ws) {
    WorksheetState& st = ws.state;
    if (st.lineDragging == 1) {
        if (LineObject* line = slotLine(ws); line && !ws.controls.Check1[st.lineSlot - 1].ticked) {
            park(*line);
        }
    }
    st.lineDragging = 0;
}

void command5Click(Worksheet& ws) {
    WorksheetState& st = ws.state;
    Controls& c = ws.controls;
    if (st.lineToolOn != 0) {
        dropUnfinishedLine(ws);
        for (OptionButton& b : c.Option2) {
            b.enabled = false;
        }
        st.lineToolOn = 0;
        c.Command5.bold = false;
        return;
    }

    findFreeSlot(ws);
    if (st.lineSlot == 0) {
        return;  // all five lines in use: the tool stays off and the pen as it was
    }
    for (OptionButton& b : c.Option2) {
        b.enabled = true;
    }
    for (OptionButton& b : c.Option1) {
        b.enabled = false;
    }
    // Raises red only when another button held the selection; otherwise its last click
    // already set red.
    selectOption(ws, option2(0));
    // A line starts with a press; a stretch left over from before the tool went off (a reset
    // while the pointer was held) must not follow a hovering pointer.
    st.lineDragging = 0;
    st.lineToolOn = 1;
    c.Command5.bold = true;
    c.Command3.bold = false;
    st.memoOn = 0;
}

void option2Click(Worksheet& ws, int index) {
    if (index < 0 || index >= 4) {
        return;
    }
    ws.state.lineColor = kLineColours[index];
}

void check1Click(Worksheet& ws, int index) {
    if (index < 0 || index >= kSlotCount) {
        return;
    }
    if (!ws.controls.Check1[index].ticked) {
        park(ws.scene.Line4[index]);
    }
}

// The line takes its colour now, so a colour chosen later applies to the next line only.
void straightLineDown(Worksheet& ws, float x, float y) {
    WorksheetState& st = ws.state;
    if (st.lineToolOn != 1) {
        return;
    }
    LineObject* line = slotLine(ws);
    if (!line) {
        return;
    }
    st.lineDragging = 1;
    line->colour = paletteColour(st.lineColor);
    line->X1 = x;
    line->Y1 = y;
    line->X2 = x;
    line->Y2 = y;
}

void straightLineMove(Worksheet& ws, float x, float y) {
    if (!stretching(ws.state)) {
        return;
    }
    if (LineObject* line = slotLine(ws)) {
        line->X2 = x;
        line->Y2 = y;
    }
}

void straightLineUp(Worksheet& ws, float x, float y) {
    WorksheetState& st = ws.state;
    if (!stretching(st)) {
        return;
    }
    LineObject* line = slotLine(ws);
    if (!line) {
        st.lineDragging = 0;
        return;
    }
    line->X2 = x;
    line->Y2 = y;
    setCheck1(ws, st.lineSlot - 1, true);
    st.lineDragging = 0;
    findFreeSlot(ws);
    if (st.lineSlot == 0) {
        command5Click(ws);  // the last slot is filled: the tool turns itself off
    }
}

}  // namespace worksheet

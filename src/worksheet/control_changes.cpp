/*
 * Guards each change to the option group or a check box, stores it, then calls the matching
 * handler from the worksheet's own table. The pupil's clicks end in the same two setters.
 */
#include "control_changes.h"

namespace worksheet {

namespace {

bool exists(OptionId id) {
    const int count = id.array == OptionId::Array::Option1 ? 8 : 4;
    return id.index >= 0 && id.index < count;
}

bool existsCheck1(int index) {
    return index >= 0 && index < 5;
}

}  // namespace

void selectOption(Worksheet& ws, OptionId id) {
    if (!exists(id) || ws.controls.selectedOption == id) {
        return;
    }
    // Stored before the handler runs, so the handler sees the new selection, and selecting the
    // same option again from inside it returns early.
    ws.controls.selectedOption = id;
    if (id.array == OptionId::Array::Option1) {
        ws.clickHandlers.option1Click(ws, id.index);
    } else {
        ws.clickHandlers.option2Click(ws, id.index);
    }
}

void setCheck1(Worksheet& ws, int index, bool ticked) {
    if (!existsCheck1(index)) {
        return;
    }
    CheckBox& box = ws.controls.Check1[index];
    if (box.ticked == ticked) {
        return;
    }
    box.ticked = ticked;
    ws.clickHandlers.check1Click(ws, index);
}

void pupilClicksOption(Worksheet& ws, OptionId id) {
    // The range check must come first, because option() indexes its array unchecked.
    if (!exists(id) || !ws.controls.option(id).enabled) {
        return;
    }
    selectOption(ws, id);
}

void pupilClicksCheck1(Worksheet& ws, int index) {
    if (!existsCheck1(index)) {
        return;
    }
    setCheck1(ws, index, !ws.controls.Check1[index].ticked);
}

}  // namespace worksheet

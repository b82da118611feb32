#pragma once

#include "../worksheet/worksheet.h"

namespace worksheet {

// "直線": turns the straight-line tool on (red, lowest free slot) or off.
void command5Click(Worksheet& ws);

// When the tool goes off with a line half-stretched (a button reached from the keyboard while
// the pointer is held), that line is dropped rather than left standing in a slot whose box
// says it is free.
void dropUnfinishedLine(Worksheet& ws);

// The four line-colour buttons.
void option2Click(Worksheet& ws, int index);

// A slot's check box after its value changed: an unticked box parks its line.
void check1Click(Worksheet& ws, int index);

// The tool's pieces of the surface's pointer handlers, after the memo pen's.
void straightLineDown(Worksheet& ws, float x, float y);
void straightLineMove(Worksheet& ws, float x, float y);
void straightLineUp(Worksheet& ws, float x, float y);

}  // namespace worksheet

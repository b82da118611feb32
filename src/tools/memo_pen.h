#pragma once

#include "../worksheet/worksheet.h"

namespace worksheet {

// "メモ": turns the memo pen on (thin red) or off; turning it on turns the line tool off.
void command3Click(Worksheet& ws);

// The eight pen buttons: colour and drawing width.
void option1Click(Worksheet& ws, int index);

// The pen's pieces of the surface's pointer handlers, in the stages given to the tools.
void memoPenDown(Worksheet& ws);
void memoPenMove(Worksheet& ws, float x, float y);
void memoPenUp(Worksheet& ws);

// A right press clears the ink back to the background picture, in every stage.
void clearByRightButton(Worksheet& ws);

}  // namespace worksheet

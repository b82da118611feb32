#pragma once

#include "../worksheet/worksheet.h"

namespace worksheet {

// Mouse buttons as the surface reports them; a move reports the set of buttons held.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Shift state: 1 Shift, 2 Ctrl, 4 Alt; the handlers look at none of them.
inline constexpr int kShiftMask = 1;
// Not a key of the keyboard: a press for the straight-line tool alone, which picks no point
// of the figure (the keyboard's line starts where its cursor is, on a point too).
inline constexpr int kStraightLineOnly = 8;

// The drawing surface's three pointer handlers, dispatched by stage to the construction and
// then to the memo pen and the straight-line tool. x and y are surface pixels. They stand
// above both, so that the construction needs nothing of the tools.
void gamenMouseDown(Worksheet& ws, int button, int shift, float x, float y);
void gamenMouseMove(Worksheet& ws, int buttons, int shift, float x, float y);
void gamenMouseUp(Worksheet& ws, int button, int shift, float x, float y);

}  // namespace worksheet

#pragma once

#include <optional>
#include <string>

#include "../worksheet/worksheet.h"
#include "figure_texts.h"
#include "geometry.h"

namespace worksheet {

// What the keyboard adds to the surface, for the words that tell it (see SurfaceKeyboard in
// session/surface_keyboard.h). Not part of the pupil's work.
struct KeyboardSight {
    std::optional<FigurePoint> chosen;     // the point the arrow keys move: P, A or C
    std::optional<FigurePoint> coveredBy;  // a press on the chosen point's marker picks this one
    std::optional<Point> cursor;           // where Return presses, while the arrows move it
    bool stretching = false;               // a straight line held by the keyboard
};

// The surface in words, for a pupil who cannot see it: which points stand where (P inside, on
// or outside the circle; a point by the clock hour it lies at, seen from the centre), which
// lines are drawn, the instruction the window shows, then what the keys would do.
std::string describeFigure(const Worksheet& ws, const KeyboardSight& keys = {});

// The clock hour (1 to 12) at which the point lies seen from the circle's centre, the way the
// figure is seen on the screen: 3 to the right, 12 straight up.
int clockHour(const Circle& c, Point p);

}  // namespace worksheet

#pragma once

#include <array>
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
    // What the keys do now, told after the cursor and the chosen point.
    enum class Hint { none, placeP, placeA, placeC, line, stretch, choose, memo };
    Hint hint = Hint::none;
};

// The surface's facts one by one, each in words as a screen reader tells it (empty: not there),
// so that after an action only those that changed are told.
struct SurfaceFacts {
    std::string cursor;
    std::array<std::string, 5> points;  // P, A, B, C, D
    std::string lines;                  // the figure's lines drawn
    std::array<bool, 5> straightLines{};
    bool ink = false;
    bool memo = false;
    bool lineTool = false;
    std::string chosen;
    std::string_view hint;
};
SurfaceFacts surfaceFacts(const Worksheet& ws, const KeyboardSight& keys);

// What changed from `before` to `after`, in words: a tool turned on or off, the cursor and the
// points (in the order P, A, B, C, D, so that the point moved comes before those that follow
// it), then the lines, the chosen point and what the keys now do. Empty when nothing changed.
std::string describeChange(const SurfaceFacts& before, const SurfaceFacts& after);
// Where the keys are at: the cursor, or else the chosen point and its place, or else what the
// keys do. Told for a key that changed nothing, so that every press is heard.
std::string describeKeysAt(const SurfaceFacts& now, const KeyboardSight& keys);

// The surface in words, for a pupil who cannot see it: which points stand where (P inside, on
// or outside the circle; a point by the clock hour it lies at, seen from the centre), which
// lines are drawn, the instruction the window shows, then what the keys would do.
std::string describeFigure(const Worksheet& ws, const KeyboardSight& keys = {});

// The clock hour (1 to 12) at which the point lies seen from the circle's centre, the way the
// figure is seen on the screen: 3 to the right, 12 straight up.
int clockHour(const Circle& c, Point p);

// The direction of the point seen from the circle's centre on the screen, in whole degrees
// counter-clockwise from the right: 0 up to 359.
int screenDegrees(const Circle& c, Point p);

}  // namespace worksheet

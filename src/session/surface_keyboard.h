#pragma once

#include <cstdint>
#include <optional>

#include "../construction/figure_description.h"
#include "../worksheet/worksheet.h"
#include "gesture.h"

namespace worksheet {

// The keys of the drawing surface, as the shells name them: the four arrows, Return (Enter and
// Space too), Escape, and the letters P, A and C.
enum class SurfaceKey { left, right, up, down, press, escape, chooseP, chooseA, chooseC };

// The step buttons after which the surface takes the keyboard focus: ①, ②, "直線ＡＢをひく" and
// "直線ＣＤをひく", the steps that wait for the surface.
bool focusesSurface(CommandButton Controls::*button);

// The figure made with keys. Whatever a key does on the surface it does through the surface's
// pointer handlers, as presses, moves and releases that a mouse could make, so every rule of
// placing, picking and dragging holds for it alike:
// - While a step waits for P, A or C to be placed, and while the straight-line tool is on, the
//   arrows move a cursor and Return presses there (and releases at once, but for a straight
//   line: the first Return starts it, the arrows stretch it, the second ends it, Escape drops it).
//   The line's press picks no point, and its cursor starts where no point stands.
// - On the circle (the cursor for A or C, and A and C themselves) an arrow turns the way it
//   points on the screen, never past the circle's farthest point that way (there it does
//   nothing); from the point opposite, where both ways are alike, counter-clockwise.
// - Otherwise the arrows move the chosen point (the one placed last, or chosen with P, A or C),
//   each press as a press on its marker, a move and a release; a run of them on one point is
//   one action for undo. With the memo pen or the line tool on, no point moves by key.
// Neither the cursor nor the chosen point is part of the pupil's work: nothing here is kept.
class SurfaceKeyboard {
  public:
    struct Arrow;  // an arrow key's directions on the screen and on the circle
    explicit SurfaceKeyboard(const Worksheet& ws);

    // A key on the surface (shift: Shift held, the larger step). Whether it did anything.
    bool key(const Worksheet& ws, Gesture& gesture, SurfaceKey key, bool shift);
    // After every call of the front door, the key's own included; stepClicked: one of the
    // buttons of focusesSurface() was clicked, which starts its step's cursor afresh.
    void follow(const Worksheet& ws, const Gesture& gesture, bool stepClicked);
    // The surface lost the keyboard focus: a straight line the keys hold is dropped.
    void focusLost(Gesture& gesture);

    // What the shells draw while the surface has the focus and a key was the last input: the
    // cursor (a small cross) and the ring around the chosen point, in surface pixels.
    struct Marks {
        std::optional<Point> cursor;
        std::optional<Point> ring;
    };
    Marks marks(const Worksheet& ws) const;
    // The keyboard's part of the surface in words.
    KeyboardSight sight(const Worksheet& ws) const;

    std::optional<FigurePoint> chosen() const { return chosen_; }
    bool stretching() const { return holding_; }

  private:
    enum class Mode { none, freeCursor, circleCursor, lineCursor, stretch, points };
    Mode mode(const Worksheet& ws) const;
    Point circleCursor(const Worksheet& ws) const;
    // Where a press on the marker of the point picks it: none when the point does not stand on
    // the surface, no press picks anything in this stage, or another point is picked first.
    std::optional<Point> pressOn(const Worksheet& ws, FigurePoint point) const;
    bool movePoint(const Worksheet& ws, Gesture& gesture, const Arrow& arrow, int step);
    static KeyboardSight::Hint hintOf(Mode m, const WorksheetState& st, bool chosen);

    Point freeCursor_;
    int circleAngle_ = 0;  // degrees, 0 up to 359
    Point lineCursor_;
    std::optional<FigurePoint> chosen_;
    bool holding_ = false;  // the keys hold a press on the surface (a straight line)
    int seenStage_ = 0;
    bool seenLineTool_ = false;
    // The run of arrow presses on one point that undo takes back as one.
    std::optional<FigurePoint> runPoint_;
    std::uint64_t runRevision_ = 0;
    bool keyCall_ = false;  // the call that follow() sees next is a key's
};

}  // namespace worksheet

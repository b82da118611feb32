#include "surface_keyboard.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "../construction/geometry.h"
#include "../construction/placing_picking.h"
#include "pointer_routing.h"

namespace worksheet {

namespace {

constexpr int kMarkerReach = kMarkerSize / 2;  // a press this far from the marker's centre is on it

// The presses on a marker in the order they are tried: its centre first, then outwards, so
// that a point half covered by another is still picked where a mouse could pick it.
struct Offset {
    int dx, dy;
};
// Sorted at compile time by squared distance d, row by row within one distance. For a reach of 2
// there are 25 offsets: (0,0) at d = 0, then (0,-1), (-1,0), (1,0), (0,1) at d = 1, and the
// corners last at d = 8. An offset has one squared distance and the largest is twice the reach
// squared, so the array is filled exactly.
constexpr auto kMarkerPresses = [] {
    constexpr int side = 2 * kMarkerReach + 1;
    std::array<Offset, side * side> offsets{};
    std::size_t n = 0;
    for (int d = 0; d <= 2 * kMarkerReach * kMarkerReach; ++d) {
        for (int dy = -kMarkerReach; dy <= kMarkerReach; ++dy) {
            for (int dx = -kMarkerReach; dx <= kMarkerReach; ++dx) {
                if (dx * dx + dy * dy == d) {
                    offsets[n++] = {dx, dy};
                }
            }
        }
    }
    return offsets;
}();

const ShapeObject& markerOf(const Scene& sc, FigurePoint point) {
    switch (point) {
        case FigurePoint::A:
            return sc.Shape6[0];
        case FigurePoint::C:
            return sc.Shape6[1];
        default:
            return sc.Shape4;
    }
}

Point markerCentre(const ShapeObject& marker) {
    return {marker.left + marker.width / 2.0, marker.top + marker.height / 2.0};
}

// One arrow step along one axis of the surface, kept on it: a step never leaves the surface,
// and from outside it (where a mouse may have dragged P) only steps towards it are taken.
double stepWithin(double at, int step, double last) {
    // With last = 99, a step of 10 from 95 stops at 99, and a step of -10 from 5 stops at 0. From
    // 120 a step to the right stays at 120, because the outer max refuses to pull the point back,
    // while a step of -10 gives 110.
    if (step > 0) {
        return std::max(at, std::min(at + step, last));
    }
    if (step < 0) {
        return std::min(at, std::max(at + step, 0.0));
    }
    return at;
}

Point stepWithinSurface(Point at, int dx, int dy) {
    return {stepWithin(at.x, dx, kSurfaceWidth - 1), stepWithin(at.y, dy, kSurfaceHeight - 1)};
}

Point centreOf(const WorksheetState& st) {
    return {static_cast<double>(st.centerX), static_cast<double>(st.centerY)};
}

float f(double v) {
    return static_cast<float>(v);
}

// The four arrows: their direction on the screen (y down), and the circle's farthest point
// that way as an angle, counter-clockwise from the right.
}  // namespace

struct SurfaceKeyboard::Arrow {
    SurfaceKey key;
    int dx, dy;
    double farthest;
};

namespace {

using Arrow = SurfaceKeyboard::Arrow;

constexpr Arrow kArrows[] = {
    {SurfaceKey::right, 1, 0, 0},
    {SurfaceKey::up, 0, -1, 90},
    {SurfaceKey::left, -1, 0, 180},
    {SurfaceKey::down, 0, 1, 270},
};

const Arrow* arrowOf(SurfaceKey key) {
    for (const Arrow& a : kArrows) {
        if (a.key == key) {
            return &a;
        }
    }
    return nullptr;
}

// The turn, in degrees counter-clockwise, that takes a point at `angle` on the circle by `step`
// the way the arrow points on the screen: counter-clockwise or clockwise, whichever goes that
// way, but never past the circle's farthest point in that direction (where the key does
// nothing more). From the point opposite, where both ways go alike, it turns
// counter-clockwise.
double turnToward(double angle, const Arrow& arrow, int step) {
    const double farthest = arrow.farthest;
    // Within half a degree of the farthest point is there: a point placed by the mouse sits a
    // hair off the whole degree.
    constexpr double kThere = 0.5;
    const double ahead = std::fmod(std::fmod(farthest - angle, 360) + 360, 360);
    if (ahead < kThere || ahead > 360 - kThere) {
        return 0;
    }
    if (ahead <= 180) {
        return std::min<double>(step, ahead);
    }
    return -std::min<double>(step, 360 - ahead);
}

// Where a straight line by the keys may start: the first of these spots, around the centre,
// that no point of the figure covers, so that the line's first Return is not on a point.
constexpr Offset kLineStarts[] = {{0, 0}, {0, -120}, {120, 0}, {0, 120}, {-120, 0}, {-120, -120}};

bool onAnyPoint(const Worksheet& ws, Point q) {
    const WorksheetState& st = ws.state;
    const Scene& sc = ws.scene;
    const struct {
        bool shown;
        Point at;
    } points[] = {
        {sc.Shape4.visible, {st.ptPX, st.ptPY}},    {sc.Shape6[0].visible, {st.ptAX, st.ptAY}},
        {sc.Label2[2].visible, {st.ptBX, st.ptBY}}, {sc.Shape6[1].visible, {st.ptCX, st.ptCY}},
        {sc.Label2[4].visible, {st.ptDX, st.ptDY}},
    };
    for (const auto& p : points) {
        if (p.shown && std::abs(p.at.x - q.x) <= kMarkerSize &&
            std::abs(p.at.y - q.y) <= kMarkerSize) {
            return true;
        }
    }
    return false;
}

Point freeLineStart(const Worksheet& ws) {
    const Point centre = centreOf(ws.state);
    for (const Offset o : kLineStarts) {
        const Point q{centre.x + o.dx, centre.y + o.dy};
        if (!onAnyPoint(ws, q)) {
            return q;
        }
    }
    return centre;
}

}  // namespace

bool focusesSurface(CommandButton Controls::*button) {
    return button == &Controls::Command4 || button == &Controls::Command7 ||
           button == &Controls::Command8 || button == &Controls::Command9;
}

SurfaceKeyboard::SurfaceKeyboard(const Worksheet& ws)
    : freeCursor_(centreOf(ws.state)),
      lineCursor_(freeLineStart(ws)),
      seenStage_(ws.state.stage),
      seenLineTool_(ws.state.lineToolOn == 1) {
    if (ws.state.stage == Stage::placeC) {
        circleAngle_ = 90;
    }
}

// The order of the tests is the rule. A stretch comes first because it must be finished or dropped
// whatever else is on. The placing stages come before the tools, as in gamenMouseDown, where the
// construction takes such a press alone. The points come last, so they can be moved by arrows only
// while both tools are off.
SurfaceKeyboard::Mode SurfaceKeyboard::mode(const Worksheet& ws) const {
    const WorksheetState& st = ws.state;
    if (holding_) {
        return Mode::stretch;
    }
    switch (st.stage) {
        case Stage::placeP:
            return Mode::freeCursor;
        case Stage::placeA:
        case Stage::placeC:
            return Mode::circleCursor;
        default:
            break;
    }
    if (st.lineToolOn == 1) {
        return Mode::lineCursor;
    }
    if (st.memoOn == 1) {
        return Mode::none;  // the memo pen is the pointer's
    }
    switch (st.stage) {
        case Stage::pPlaced:
        case Stage::aPlaced:
        case Stage::cPlaced:
        case Stage::figureDone:
            return Mode::points;
        default:
            return Mode::none;
    }
}

// Only the angle is stored; the place is worked out from the present circle, so the cursor stays
// on it when its centre or radius changes.
Point SurfaceKeyboard::circleCursor(const Worksheet& ws) const {
    const Circle c = Circle::of(ws.state);
    return pointOnCircle(c, circleAngle_, c.radius);
}

std::optional<Point> SurfaceKeyboard::pressOn(const Worksheet& ws, FigurePoint point) const {
    const ShapeObject& marker = markerOf(ws.scene, point);
    if (!marker.visible) {
        return std::nullopt;
    }
    // Whole pixels, so that a drag of P moves it by exactly the step.
    const Point centre = markerCentre(marker);
    const double x = std::round(centre.x);
    const double y = std::round(centre.y);
    for (const Offset o : kMarkerPresses) {
        const Point q{x + o.dx, y + o.dy};
        if (pickedAt(ws.state, q.x, q.y) == point) {
            return q;
        }
    }
    return std::nullopt;
}

bool SurfaceKeyboard::key(const Worksheet& ws, Gesture& gesture, SurfaceKey key, bool shift) {
    keyCall_ = true;
    const Arrow* arrow = arrowOf(key);
    const Mode m = mode(ws);
    if (!(arrow && m == Mode::points)) {
        runPoint_.reset();
    }
    // A button the mouse holds: its gesture goes on undisturbed.
    if (gesture.held() && !holding_) {
        return false;
    }
    const int step = shift ? 10 : 1;
    const int dx = arrow != nullptr ? arrow->dx * step : 0;
    const int dy = arrow != nullptr ? arrow->dy * step : 0;

    if (arrow) {
        switch (m) {
            case Mode::freeCursor: {
                const Point to = stepWithinSurface(freeCursor_, dx, dy);
                const bool moved = to.x != freeCursor_.x || to.y != freeCursor_.y;
                freeCursor_ = to;
                return moved;
            }
            case Mode::circleCursor: {
                const int turn = static_cast<int>(turnToward(circleAngle_, *arrow, step));
                circleAngle_ = ((circleAngle_ + turn) % 360 + 360) % 360;
                return turn != 0;
            }
            case Mode::lineCursor:
            case Mode::stretch: {
                const Point to = stepWithinSurface(lineCursor_, dx, dy);
                const bool moved = to.x != lineCursor_.x || to.y != lineCursor_.y;
                lineCursor_ = to;
                if (m == Mode::stretch && moved) {
                    gesture.move(kLeftButton, 0, f(to.x), f(to.y));
                }
                return moved;
            }
            case Mode::points:
                return movePoint(ws, gesture, *arrow, step);
            case Mode::none:
                return false;
        }
    }

    switch (key) {
        case SurfaceKey::press:
            switch (m) {
                case Mode::freeCursor:
                case Mode::circleCursor: {
                    const Point at = m == Mode::freeCursor ? freeCursor_ : circleCursor(ws);
                    gesture.press(kLeftButton, 0, f(at.x), f(at.y));
                    gesture.release(kLeftButton, 0, f(at.x), f(at.y));
                    return true;
                }
                case Mode::lineCursor:
                    // A line by the keys starts where the cursor is, even on a point.
                    gesture.press(kLeftButton, kStraightLineOnly, f(lineCursor_.x),
                                  f(lineCursor_.y));
                    holding_ = (gesture.heldButtons() & kLeftButton) != 0;
                    return true;
                case Mode::stretch:
                    holding_ = false;
                    gesture.release(kLeftButton, 0, f(lineCursor_.x), f(lineCursor_.y));
                    return true;
                default:
                    return false;
            }
        case SurfaceKey::escape:
            if (m == Mode::stretch) {
                holding_ = false;
                return gesture.drop();
            }
            if (chosen_) {
                chosen_.reset();
                return true;
            }
            return false;
        case SurfaceKey::chooseP:
        case SurfaceKey::chooseA:
        case SurfaceKey::chooseC: {
            const FigurePoint point = key == SurfaceKey::chooseP   ? FigurePoint::P
                                      : key == SurfaceKey::chooseA ? FigurePoint::A
                                                                   : FigurePoint::C;
            if (!pressOn(ws, point)) {
                return false;
            }
            chosen_ = point;
            return true;
        }
        default:
            return false;
    }
}

bool SurfaceKeyboard::movePoint(const Worksheet& ws, Gesture& gesture, const Arrow& arrow,
                                int step) {
    if (!chosen_) {
        return false;
    }
    const std::optional<Point> press = pressOn(ws, *chosen_);
    if (!press) {
        return false;
    }
    const WorksheetState& st = ws.state;
    Point to;
    if (*chosen_ == FigurePoint::P) {
        to = stepWithinSurface(*press, arrow.dx * step, arrow.dy * step);
        if (to.x == press->x && to.y == press->y) {
            return false;
        }
    } else {
        const Circle c = Circle::of(st);
        const double angle = *chosen_ == FigurePoint::A ? st.angleA : st.angleC;
        const double turn = turnToward(angle, arrow, step);
        if (turn == 0) {
            return false;
        }
        to = pointOnCircle(c, angle + turn, c.radius);
    }
    if (runPoint_ == chosen_) {
        gesture.joinNextTo(runRevision_);
    }
    gesture.press(kLeftButton, 0, f(press->x), f(press->y));
    gesture.move(kLeftButton, 0, f(to.x), f(to.y));
    gesture.release(kLeftButton, 0, f(to.x), f(to.y));
    runPoint_ = chosen_;
    runRevision_ = gesture.revision();
    return true;
}

void SurfaceKeyboard::follow(const Worksheet& ws, const Gesture& gesture, bool stepClicked) {
    if (!keyCall_) {
        runPoint_.reset();
    }
    keyCall_ = false;
    if (holding_ && (gesture.heldButtons() & kLeftButton) == 0) {
        holding_ = false;  // a box that opened ended the gesture
    }
    const int stage = ws.state.stage;
    if (stage != seenStage_ || stepClicked) {
        switch (stage) {
            case Stage::idle:
                chosen_.reset();
                break;
            case Stage::placeP:
                freeCursor_ = centreOf(ws.state);
                break;
            case Stage::placeA:
                circleAngle_ = 0;
                break;
            case Stage::placeC:
                circleAngle_ = 90;
                break;
            default:
                break;
        }
        // The point placed last is the one the arrows move.
        if (seenStage_ == Stage::placeP && stage == Stage::pPlaced) {
            chosen_ = FigurePoint::P;
        } else if (seenStage_ == Stage::placeA && stage == Stage::aPlaced) {
            chosen_ = FigurePoint::A;
        } else if (seenStage_ == Stage::placeC && stage == Stage::cPlaced) {
            chosen_ = FigurePoint::C;
        }
        seenStage_ = stage;
    }
    // The line tool turned on: its cursor starts where no point is.
    const bool lineTool = ws.state.lineToolOn == 1;
    if (lineTool && !seenLineTool_ && !holding_) {
        lineCursor_ = freeLineStart(ws);
    }
    seenLineTool_ = lineTool;
    if (chosen_ && !markerOf(ws.scene, *chosen_).visible) {
        chosen_.reset();
    }
}

void SurfaceKeyboard::focusLost(Gesture& gesture) {
    runPoint_.reset();
    if (holding_) {
        holding_ = false;
        gesture.drop();
    }
}

SurfaceKeyboard::Marks SurfaceKeyboard::marks(const Worksheet& ws) const {
    Marks marks;
    switch (mode(ws)) {
        case Mode::freeCursor:
            marks.cursor = freeCursor_;
            break;
        case Mode::circleCursor:
            marks.cursor = circleCursor(ws);
            break;
        case Mode::lineCursor:
        case Mode::stretch:
            marks.cursor = lineCursor_;
            break;
        case Mode::points:
            if (chosen_) {
                // The ring goes round the marker's true centre, even when the press that moves the
                // point has to land elsewhere on it.
                marks.ring = markerCentre(markerOf(ws.scene, *chosen_));
            }
            break;
        case Mode::none:
            break;
    }
    return marks;
}

KeyboardSight::Hint SurfaceKeyboard::hintOf(Mode m, const WorksheetState& st, bool chosen) {
    using Hint = KeyboardSight::Hint;
    switch (m) {
        case Mode::freeCursor:
            return Hint::placeP;
        case Mode::circleCursor:
            return st.stage == Stage::placeA ? Hint::placeA : Hint::placeC;
        case Mode::lineCursor:
            return Hint::line;
        case Mode::stretch:
            return Hint::stretch;
        case Mode::points:
            return st.stage == Stage::figureDone || !chosen ? Hint::choose : Hint::none;
        case Mode::none:
            break;
    }
    return st.memoOn == 1 ? Hint::memo : Hint::none;
}

KeyboardSight SurfaceKeyboard::sight(const Worksheet& ws) const {
    KeyboardSight sight;
    sight.cursor = marks(ws).cursor;
    const Mode m = mode(ws);
    sight.hint = hintOf(m, ws.state, chosen_.has_value());
    if (m == Mode::points && chosen_) {
        if (pressOn(ws, *chosen_)) {
            sight.chosen = chosen_;
        } else if (const Point centre = markerCentre(markerOf(ws.scene, *chosen_));
                   const auto other = pickedAt(ws.state, centre.x, centre.y)) {
            sight.chosen = chosen_;
            sight.coveredBy = other;
        }
    }
    return sight;
}

}  // namespace worksheet

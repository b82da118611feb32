/*
 * Works out what the page has to draw to get from the ink it showed last to the ink it is given
 * now. InkOutput::update compares marks of the ink with the steps it remembers, and so tells a
 * redo, an undo and new drawing apart. Where it can, it sends only the segments added or those
 * around an undone step; otherwise it draws the ink anew. The steps before applied_ are in the
 * picture and those from applied_ on are undone. The answer and the segments live in members that
 * the next update overwrites, so they must be read before it.
 */
#include "ink_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace web {

namespace ws = worksheet;

namespace {

// Steps known at most: more than the history keeps actions.
constexpr std::size_t kMostSteps = 600;

// Where a segment's pixels reach: the pen's width and the antialiasing around its points.
ws::InkBounds reachOf(ws::InkPoint from, ws::InkPoint to, int width) {
    // For width 3 the margin is 3.5: a segment from (10,10) to (20,15) reaches from (6.5,6.5) to
    // (23.5,18.5).
    const float m = static_cast<float>(width) / 2 + 2;
    return {std::min(from.x, to.x) - m, std::min(from.y, to.y) - m, std::max(from.x, to.x) + m,
            std::max(from.y, to.y) + m};
}

// Strict comparisons: boxes that only share an edge do not meet.
bool meet(const ws::InkBounds& a, const ws::InkBounds& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Clamped first, because converting a float beyond the range of the integer is undefined.
std::int32_t whole(float v) {
    return static_cast<std::int32_t>(std::clamp(v, -1e6f, 1e6f));
}

}  // namespace

// Six values a segment, which the divisions by 6 elsewhere rely on. The colour is packed into 24
// bits, which a float holds exactly: 255,128,0 becomes 0xFF8000, that is 16744448.
void InkOutput::addSegment(ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
    const std::uint32_t rgb =
        (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | std::uint32_t{colour.b};
    segments_.insert(segments_.end(), {from.x, from.y, to.x, to.y, static_cast<float>(width),
                                       static_cast<float>(rgb)});
}

// A stroke of n points gives n - 1 segments; one with fewer than two points gives none. Writing i
// + 1 < size keeps the unsigned size from wrapping when there are no points.
void InkOutput::addStroke(const ws::InkStroke& stroke) {
    for (std::size_t i = 0; i + 1 < stroke.points.size(); ++i) {
        addSegment(stroke.points[i], stroke.points[i + 1], stroke.colour, stroke.width);
    }
}

// The ink drawn anew: from the page's background picture when it holds this ink's, else all.
InkOutput::Draw InkOutput::drawAnew(const ws::Ink& ink, std::size_t& backgroundSegments) {
    // Expects segments_ to be empty, since the background's count is taken from its whole size. On
    // this path backgroundSegments keeps the caller's 0.
    if (background_.sameBackgroundAs(ink)) {
        ink.forEachStrokeSinceClear([this](const ws::InkStroke& s) { addStroke(s); });
        return sinceClear;
    }
    ink.forEachBackgroundStroke([this](const ws::InkStroke& s) { addStroke(s); });
    backgroundSegments = segments_.size() / 6;
    ink.forEachStrokeSinceClear([this](const ws::InkStroke& s) { addStroke(s); });
    background_ = ink.mark();
    return everything;
}

// The segments since the last clear that reach into `area`, or into the pixel around it that
// the page's box of whole pixels may take in, in the order drawn.
void InkOutput::addSegmentsWithin(const ws::Ink& ink, const ws::InkBounds& area) {
    // An area from 6.5 to 23.5 becomes 5 to 25.
    const ws::InkBounds box{std::floor(area.left) - 1, std::floor(area.top) - 1,
                            std::ceil(area.right) + 1, std::ceil(area.bottom) + 1};
    ink.forEachStrokeSinceClear([&](const ws::InkStroke& s) {
        const float m = static_cast<float>(s.width) / 2 + 2;
        const ws::InkBounds b = s.bounds;
        // Passes over a whole stroke at once, with the same margin as reachOf, before its segments
        // are tried one by one.
        if (!meet({b.left - m, b.top - m, b.right + m, b.bottom + m}, box)) {
            return;
        }
        for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
            if (meet(reachOf(s.points[i], s.points[i + 1], s.width), box)) {
                addSegment(s.points[i], s.points[i + 1], s.colour, s.width);
            }
        }
    });
}

InkOutput::Step& InkOutput::newStep(bool drawnOn) {
    // A new change after an undo drops the undone steps, so they can no longer be redone. The new
    // step is then the last one, and applied_ equals the number of steps.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
    Step& s = steps_.emplace_back();
    s.from = shown_;
    s.drawnOn = drawnOn;
    s.number = nextNumber_++;
    ++applied_;
    open_ = drawnOn;
    // The 601st step pushes out the oldest, and applied_ moves down with it to keep pointing just
    // past the newest.
    if (steps_.size() > kMostSteps) {
        steps_.pop_front();
        --applied_;
    }
    return steps_.back();
}

const std::int32_t* InkOutput::update(const ws::Ink& ink) {
    segments_.clear();
    Draw draw = nothing;
    std::size_t backgroundSegments = 0;
    const Step* step = nullptr;
    Begins how = continues;
    // Collects the segments added since shown_ and, when given a step, widens its box to hold
    // them. It returns false when the ink is not shown_ with more drawn on it, and callers then
    // clear segments_ before drawing anew.
    const auto added = [this](const ws::Ink& i, Step* into) {
        return i.forEachSegmentSince(
            shown_, [this, into](ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
                addSegment(from, to, colour, width);
                if (into != nullptr) {
                    const ws::InkBounds r = reachOf(from, to, width);
                    ws::InkBounds& b = into->box;
                    b = {std::min(b.left, r.left), std::min(b.top, r.top),
                         std::max(b.right, r.right), std::max(b.bottom, r.bottom)};
                }
            });
    };
    if (shown_.sameAs(ink)) {
        draw = nothing;
    } else if (applied_ < steps_.size() && steps_[applied_].to.sameAs(ink)) {
        // A redo.
        Step& s = steps_[applied_];
        ++applied_;
        // Closed, so that drawing after a redo or an undo begins a step of its own instead of
        // growing an old one.
        open_ = false;
        // No step is passed to added: the box already holds these segments from when they were
        // first drawn.
        if (s.drawnOn && added(ink, nullptr)) {
            draw = add;
            step = &s;
            how = again;
        } else {
            segments_.clear();
            draw = drawAnew(ink, backgroundSegments);
        }
    } else if (applied_ > 0 && steps_[applied_ - 1].from.sameAs(ink)) {
        // An undo.
        const Step& s = steps_[applied_ - 1];
        --applied_;
        open_ = false;
        // The old background must still be in force, because only segments since the clear are
        // sent to fill the undone step's box.
        if (s.drawnOn && background_.sameBackgroundAs(ink)) {
            draw = undoStroke;
            step = &s;
            addSegmentsWithin(ink, s.box);
        } else {
            draw = drawAnew(ink, backgroundSegments);
        }
    } else {
        // An open step goes on growing over several updates, so that one undo takes back all of
        // it.
        Step* into = open_ ? &steps_[applied_ - 1] : nullptr;
        const bool fresh = into == nullptr;
        if (fresh) {
            into = &newStep(true);
        }
        if (added(ink, into)) {
            draw = add;
            step = into;
            how = fresh ? begins : continues;
        } else {
            // Not drawn on after all: a change of its own.
            segments_.clear();
            if (fresh) {
                into->drawnOn = false;
                open_ = false;
            } else {
                // The open step had been drawn on before this change, so it stays as it is and the
                // change gets a separate step, closed at once.
                newStep(false);
            }
            draw = drawAnew(ink, backgroundSegments);
            step = nullptr;
        }
        // Moved along at each update: a step begun at A and seen at B, then at C, runs from A to
        // C, and undoing it is recognised by the mark of A.
        steps_[applied_ - 1].to = ink.mark();
    }
    shown_ = ink.mark();
    // The number of the step just before a newly begun one, or 0 when there is none or no step
    // begins.
    const std::int32_t before =
        step != nullptr && how == begins && applied_ >= 2 ? steps_[applied_ - 2].number : 0;
    // Rounded outwards in the answer, so that the whole pixels cover the box.
    const ws::InkBounds box = step != nullptr ? step->box : ws::InkBounds{};
    answer_ = {draw,
               static_cast<std::int32_t>(segments_.size() / 6),
               static_cast<std::int32_t>(backgroundSegments),
               static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(segments_.data())),
               step != nullptr ? step->number : 0,
               how,
               before,
               whole(std::floor(box.left)),
               whole(std::floor(box.top)),
               whole(std::ceil(box.right)),
               whole(std::ceil(box.bottom))};
    return answer_.data();
}

}  // namespace web

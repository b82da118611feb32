/*
 * Works out the least the page must draw to catch up with the ink, trying the answers from the
 * cheapest to the dearest. Marks of the ink remember what the page was last told to show, so the
 * page has to carry out every answer, in order.
 */
#include "ink_output.h"

#include <cstdint>

namespace web {

namespace ws = worksheet;

void InkOutput::addSegment(ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
    const std::uint32_t rgb =
        (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | std::uint32_t{colour.b};
    segments_.insert(segments_.end(), {from.x, from.y, to.x, to.y, static_cast<float>(width),
                                       static_cast<float>(rgb)});
}

void InkOutput::addStroke(const ws::InkStroke& stroke) {
    // A stroke of n points gives n - 1 segments. Adding to i, not subtracting from the unsigned
    // size, keeps an empty stroke from wrapping round.
    for (std::size_t i = 0; i + 1 < stroke.points.size(); ++i) {
        addSegment(stroke.points[i], stroke.points[i + 1], stroke.colour, stroke.width);
    }
}

const std::int32_t* InkOutput::update(const ws::Ink& ink) {
    segments_.clear();
    Draw draw = nothing;
    std::size_t backgroundSegments = 0;
    if (shown_.sameAs(ink)) {
        draw = nothing;
    } else if (ink.forEachSegmentSince(
                   shown_, [this](ws::InkPoint from, ws::InkPoint to, ws::Rgb colour, int width) {
                       addSegment(from, to, colour, width);
                   })) {
        draw = add;
    } else if (background_.sameBackgroundAs(ink)) {
        draw = sinceClear;
        ink.forEachStrokeSinceClear([this](const ws::InkStroke& s) { addStroke(s); });
    } else {
        draw = everything;
        ink.forEachBackgroundStroke([this](const ws::InkStroke& s) { addStroke(s); });
        // Counted before the later strokes join the list: 18 floats are 3 segments.
        backgroundSegments = segments_.size() / 6;
        ink.forEachStrokeSinceClear([this](const ws::InkStroke& s) { addStroke(s); });
        // Moves on only here, as no other answer makes the page's background picture anew.
        background_ = ink.mark();
    }
    shown_ = ink.mark();
    // The address is taken last, because adding segments may move the vector's memory.
    answer_ = {draw, static_cast<std::int32_t>(segments_.size() / 6),
               static_cast<std::int32_t>(backgroundSegments),
               static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(segments_.data()))};
    return answer_.data();
}

}  // namespace web

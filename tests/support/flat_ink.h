#pragma once

#include <vector>

#include "worksheet/ink.h"

namespace worksheet::testing {

// One segment of the pen as it lies on the surface.
struct Segment {
    float x1, y1, x2, y2;
    Rgb colour;
    int width;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The segments of strokes, in the order drawn.
template <typename ForEach>
std::vector<Segment> segmentsOf(ForEach&& forEach) {
    std::vector<Segment> segments;
    forEach([&segments](const InkStroke& s) {
        for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
            segments.push_back({s.points[i].x, s.points[i].y, s.points[i + 1].x, s.points[i + 1].y,
                                s.colour, s.width});
        }
    });
    return segments;
}

// An ink as plain lists, to compare inks that share nothing: what a clear brings back, what is
// drawn above it, and the pen's width.
struct FlatInk {
    std::vector<Segment> background, sinceClear;
    int drawWidth = 0;
    friend bool operator==(const FlatInk&, const FlatInk&) = default;
};

inline FlatInk flat(const Ink& ink) {
    return {segmentsOf([&ink](auto&& f) { ink.forEachBackgroundStroke(f); }),
            segmentsOf([&ink](auto&& f) { ink.forEachStrokeSinceClear(f); }), ink.drawWidth()};
}

// What the surface shows: the background, then the ink above it.
inline std::vector<Segment> picture(const Ink& ink) {
    return segmentsOf([&ink](auto&& f) { ink.forEachStroke(f); });
}
inline std::vector<Segment> background(const Ink& ink) {
    return segmentsOf([&ink](auto&& f) { ink.forEachBackgroundStroke(f); });
}

}  // namespace worksheet::testing

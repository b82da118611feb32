#pragma once

#include <array>

#include "colour.h"
#include "text.h"

namespace worksheet {

// The objects that stand on the drawing surface, above its ink. Positions are surface pixels,
// handed over in single precision. Kinds, sizes and colours that never change are constants.

struct LineObject {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Rgb colour = kBlack;
    bool visible = false;
    friend bool operator==(const LineObject&, const LineObject&) = default;
};

struct ShapeObject {
    float left = 0, top = 0, width = 9, height = 9;
    bool visible = false;
    friend bool operator==(const ShapeObject&, const ShapeObject&) = default;
};

struct TextObject {
    Text caption;
    float left = 0, top = 0;
    bool visible = false;
    friend bool operator==(const TextObject&, const TextObject&) = default;
};

// Straight lines are parked out of sight at this x, beyond the right edge of the surface.
inline constexpr float kParkedX = 1500;

inline constexpr int kSurfaceWidth = 1094;
inline constexpr int kSurfaceHeight = 638;

// How far from the surface's corner, along either axis, a position taken from the pointer lies:
// a drag keeps reporting the pointer off the surface, as far as the screens reach, which is a
// few tens of thousands of pixels. What lies farther is taken at this distance, and P, the one
// point that a drag carries along, stays within it too.
inline constexpr float kPointerReach = 1'000'000;

inline constexpr Rgb kCircleColour = kBlack;
inline constexpr int kCircleWidth = 4;
inline constexpr int kMarkerSize = 9;
inline constexpr Rgb kMarkerPColour = kRed;
inline constexpr Rgb kMarkerAcColour = kBlack;
inline constexpr int kFigureLineWidth = 3;
inline constexpr int kStraightLineWidth = 4;

struct Scene {
    ShapeObject Shape2{0, 0, 0, 0, true};  // the circle: black outline, not filled
    ShapeObject Shape4;                    // marker of P: red disc
    std::array<ShapeObject, 2> Shape6;     // markers of A and C: black discs
    std::array<TextObject, 5> Label2{{
        {"Ｐ"},
        {"Ａ"},
        {"Ｂ"},
        {"Ｃ"},
        {"D"},
    }};
    std::array<LineObject, 4> Line1;  // AB, CD, auxiliary AC, auxiliary BD: black
    std::array<LineObject, 5> Line4{{
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
        {kParkedX, 0, kParkedX, 0, kRed, true},
    }};
    TextObject Label7{"", 8, 8, true};  // the pupil's name, white on white on the screen
    friend bool operator==(const Scene&, const Scene&) = default;
};

}  // namespace worksheet

#pragma once

#include <cstdint>

namespace worksheet {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kHighlightYellow{255, 255, 128};
inline constexpr Rgb kWindowGreen{192, 255, 192};

// The 16-colour IRGB palette in which the pen and the straight lines keep their colours.
// An index outside 0..15 wraps into it, so no stored value can read past the table.
constexpr Rgb paletteColour(int index) {
    constexpr Rgb table[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    return table[index & 15];
}

}  // namespace worksheet

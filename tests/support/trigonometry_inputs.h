#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace testing {

// The bits of a double, to compare results to the last bit (and NaNs by their pattern).
inline std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Arguments of the kind the worksheet gives its sine, cosine and arc tangent, drawn by a
// generator of its own, so that every build (with its own standard library) draws the same.
class TrigonometryInputs {
  public:
    explicit TrigonometryInputs(std::uint64_t seed) : state_(seed) {}

    // Uniform in [0, 1), from the top 53 bits of a 64-bit linear congruential generator.
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * 0x1p-53;
    }

    // Angles in radians, from -540 to 900 degrees converted with 3.14 as the worksheet does.
    std::vector<double> angles(int count) {
        std::vector<double> xs;
        for (int i = 0; i < count; ++i) {
            xs.push_back((next() * 1440 - 540) * 3.14 / 180);
        }
        return xs;
    }

    // Ratios -dy/dx of single-precision pointer positions on the surface and the circle's centre.
    std::vector<double> slopes(int count) {
        std::vector<double> xs;
        for (int i = 0; i < count; ++i) {
            const double dx = static_cast<float>(next() * 1094) - 525.0;
            const double dy = static_cast<float>(next() * 638) - 325.0;
            xs.push_back(-dy / (dx == 0 ? 1 : dx));
        }
        return xs;
    }

  private:
    std::uint64_t state_;
};

}  // namespace testing

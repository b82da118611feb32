// The core's arc tangent, sine and cosine against libquadmath's (113 bits): every result must
// be the quad value rounded to double. Native only: emscripten has no __float128.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "construction/trigonometry.h"
#include "support/trigonometry_inputs.h"

namespace {

using worksheet::arcTangent;
using worksheet::sineAndCosine;

using testing::bitsOf;

// The worksheet's angles: degrees from the arc tangent, plus 180 or 360, doubled and shifted
// by secondIntersection, converted with 3.14; and the arc tangent's arguments, ratios of
// pixel differences.
std::vector<double> sineArguments() {
    std::vector<double> xs = {0.0,
                              -0.0,
                              0x1p-1074,
                              -0x1p-1074,
                              0x1p-30,
                              -0x1p-28,
                              0x1p-27,
                              0x1.fffffffffffffp-28,
                              1e-10,
                              1e-5,
                              0.5,
                              0.785,
                              0.7853981633974483,
                              0.7853981633974484,
                              1.0,
                              1.57,
                              3.14,
                              6.28,
                              -1.57,
                              1e4,
                              99999.0,
                              -1e5,
                              1e5};
    // The reduction's boundaries: the doubles around k pi/2 and k pi/4, and the worksheet's own
    // multiples of 3.14/2.
    const __float128 quarterPi = atanq(1);  // (the Q literals need GNU extensions)
    for (int k = -200; k <= 200; ++k) {
        for (const __float128 step : {2 * quarterPi, quarterPi}) {
            const double near = static_cast<double>(k * step);
            double below = near;
            double above = near;
            for (int i = 0; i < 3; ++i) {
                xs.push_back(below);
                xs.push_back(above);
                below = std::nextafter(below, -1e300);
                above = std::nextafter(above, 1e300);
            }
        }
        xs.push_back(k * 3.14 / 2);
        xs.push_back(static_cast<double>(k) * 90 * 3.14 / 180);
    }
    // The double nearest every multiple of pi/2 up to 1e5, where the reduction cancels most
    // (down to 2^-60.5 at 0x1.6c6cbc45dc8dep+5, 29 pi/2): there the low parts of pi/2 decide.
    for (int k = 1; k <= 63661; ++k) {  // 63661 pi/2 < 1e5
        const double near = static_cast<double>(k * 2 * quarterPi);
        xs.push_back(near);
        xs.push_back(-near);
    }
    // The sweep whose bits the portable suite pins in every build.
    const std::vector<double> sweep = testing::TrigonometryInputs(2026).angles(200000);
    xs.insert(xs.end(), sweep.begin(), sweep.end());
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> degrees(-540, 900);
    std::uniform_real_distribution<double> anywhere(-1e5, 1e5);
    std::uniform_real_distribution<double> exponent(-40, 16.6);  // up to 1e5
    for (int i = 0; i < 400000; ++i) {
        xs.push_back(degrees(random) * 3.14 / 180);
    }
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(anywhere(random));
        xs.push_back(std::exp2(exponent(random)) * (i % 2 ? 1 : -1));
    }
    return xs;
}

std::vector<double> arcTangentArguments() {
    std::vector<double> xs = {0.0,
                              -0.0,
                              0x1p-1074,
                              0x1p-27,
                              0x1.fffffffffffffp-28,
                              1.0,
                              -1.0,
                              std::nextafter(1.0, 2.0),
                              std::nextafter(1.0, 0.0),
                              0x1p100,
                              0x1.0000000000001p100,
                              1e300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (int j = 0; j <= 64; ++j) {  // the table's grid points and their midpoints
        for (const double v : {j / 64.0, (j + 0.5) / 64.0, 64.0 / (j + 0.5)}) {
            xs.push_back(v);
            xs.push_back(std::nextafter(v, 0.0));
            xs.push_back(-std::nextafter(v, 2.0));
        }
    }
    testing::TrigonometryInputs sweep(2026);
    sweep.angles(200000);  // drawn first in the portable suite
    const std::vector<double> slopes = sweep.slopes(200000);
    xs.insert(xs.end(), slopes.begin(), slopes.end());
    std::mt19937_64 random(1351700);
    std::uniform_real_distribution<double> pixel(-1100, 1100);
    std::uniform_real_distribution<double> exponent(-60, 110);
    for (int i = 0; i < 400000; ++i) {
        const double dx = static_cast<float>(pixel(random)) - 525.0;
        const double dy = static_cast<float>(pixel(random)) - 325.0;
        xs.push_back(-dy / (dx == 0 ? 1 : dx));
    }
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(std::exp2(exponent(random)) * (i % 2 ? 1 : -1));
    }
    return xs;
}

TEST(TrigonometryReference, SineAndCosineAreTheQuadValuesRounded) {
    int wrong = 0;
    for (const double x : sineArguments()) {
        const worksheet::SineCosine got = sineAndCosine(x);
        const double wantSin = static_cast<double>(sinq(x));
        const double wantCos = static_cast<double>(cosq(x));
        if (bitsOf(got.sin) != bitsOf(wantSin) || bitsOf(got.cos) != bitsOf(wantCos)) {
            if (++wrong <= 10) {
                ADD_FAILURE() << std::hexfloat << "x = " << x << ": sin " << got.sin << " (want "
                              << wantSin << "), cos " << got.cos << " (want " << wantCos << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TrigonometryReference, ArcTangentIsTheQuadValueRounded) {
    int wrong = 0;
    for (const double x : arcTangentArguments()) {
        const double got = arcTangent(x);
        const double want = static_cast<double>(atanq(x));
        if (bitsOf(got) != bitsOf(want)) {
            if (++wrong <= 10) {
                ADD_FAILURE() << std::hexfloat << "x = " << x << ": " << got << " (want " << want
                              << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

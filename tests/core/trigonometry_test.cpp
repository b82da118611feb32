// The core's own arc tangent, sine and cosine: the exact doubles on a table of arguments, sound
// values where there is no number to give, and the same bits over a sweep of the worksheet's
// arguments in every build of the core (this suite also runs compiled to WebAssembly).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "construction/trigonometry.h"
#include "support/trigonometry_inputs.h"

namespace {

using worksheet::arcTangent;
using worksheet::sineAndCosine;

using testing::bitsOf;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The doubles nearest the true values, computed apart from the code with 300-bit arithmetic.
struct SineCosineRow {
    double x;
    double sin;
    double cos;
};
constexpr SineCosineRow kSineCosineRows[] = {
    // The doubles nearest 29 pi/2 and 1856 pi/2: the closest to a multiple of pi/2 up to 1e5.
    {0x1.6c6cbc45dc8dep+5, 0x1.0000000000000p+0, -0x1.6d61b58c99c43p-61},
    {0x1.6c6cbc45dc8dep+11, 0x1.6d61b58c99c43p-55, 0x1.0000000000000p+0},
    {0.0, 0.0, 0x1.0000000000000p+0},
    {-0.0, -0.0, 0x1.0000000000000p+0},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1.0000000000000p+0},
    {0x1.b7cdfd9d7bdbbp-34, 0x1.b7cdfd9d7bdbbp-34, 0x1.0000000000000p+0},
    {0x1.0000000000000p-27, 0x1.0000000000000p-27, 0x1.0000000000000p+0},
    {-0x1.8000000000000p-27, -0x1.8000000000000p-27, 0x1.fffffffffffffp-1},
    {0x1.0000000000000p-1, 0x1.eaee8744b05f0p-2, 0x1.c1528065b7d50p-1},
    {0x1.91eb851eb851fp-1, 0x1.69e4fd79ac743p-1, 0x1.6a2ecb934b59ap-1},
    {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {0x1.91eb851eb851fp+0, 0x1.fffff55c67bb1p-1, 0x1.a181296fadbfbp-11},
    {-0x1.91eb851eb851fp+0, -0x1.fffff55c67bb1p-1, 0x1.a181296fadbfbp-11},
    {0x1.91eb851eb851fp+1, 0x1.a18120c2c1274p-10, -0x1.ffffd5719f5d7p-1},
    {0x1.91eb851eb851fp+2, -0x1.a180fe0f0fda7p-9, 0x1.ffff55c68488ep-1},
    {0x1.2d70a3d70a3d7p+2, -0x1.ffffa03fa83acp-1, -0x1.3920cdb9e96d1p-9},
    {0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54},
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0},
    {-0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, -0x1.0000000000000p+0},
    {0x1.f6a7a2955385ep+3, 0x1.60fafbfd97309p-51, -0x1.0000000000000p+0},
    {0x1.82902b28969bap+16, 0x1.c78afb755a5a9p-38, 0x1.0000000000000p+0},
    {0x1.921fa6d609d40p-1, 0x1.6a09dc33bdde5p-1, 0x1.6a09f09c2951bp-1},
    {0x1.9119a0e1bc304p+0, 0x1.fffef3b25c23dp-1, 0x1.061434bf2729dp-8},
    {0x1.5fa79043f7177p+2, -0x1.6b309c246b461p-1, 0x1.68e2400042491p-1},
    {0x1.2d7dc98933915p+2, -0x1.ffffd5c527f12p-1, -0x1.9fe694797fe50p-10},
    {0x1.86a0000000000p+16, 0x1.24daa9c527e96p-5, -0x1.ffac3841b3da7p-1},
    {-0x1.869f800000000p+16, -0x1.055f282f41bdap-1, -0x1.b8428c9f69a31p-1},
    {0x1.81cd6c8b43958p+13, -0x1.687d5890974a5p-1, 0x1.6b94c3bbe24b8p-1},
};

struct ArcTangentRow {
    double x;
    double atan;
};
constexpr ArcTangentRow kArcTangentRows[] = {
    {0.0, 0.0},
    {-0.0, -0.0},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022},
    {0x1.12e0be826d695p-30, 0x1.12e0be826d695p-30},
    {0x1.fffffffffffffp-8, 0x1.fffd555bbba96p-8},
    {0x1.0000000000000p-7, 0x1.fffd555bbba97p-8},
    {0x1.0000000000000p+0, 0x1.921fb54442d18p-1},
    {-0x1.0000000000000p+0, -0x1.921fb54442d18p-1},
    {0x1.0000000000001p+0, 0x1.921fb54442d19p-1},
    {0x1.fffffffffffffp-1, 0x1.921fb54442d18p-1},
    {0x1.0000000000000p-1, 0x1.dac670561bb4fp-2},
    {0x1.f400000000000p+7, 0x1.911990c2b3bccp+0},
    {-0x1.f400000000000p+7, -0x1.911990c2b3bccp+0},
    {0x1.5555555555555p-2, 0x1.4978fa3269ee1p-2},
    {0x1.6816816816817p+0, 0x1.e7d1216c0cc6cp-1},
    {-0x1.7d78400000000p+26, -0x1.921fb5194fb3cp+0},
    {0x1.0000000000000p+100, 0x1.921fb54442d18p+0},
    {0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0},
    {kInf, 0x1.921fb54442d18p+0},
    {-kInf, -0x1.921fb54442d18p+0},
    {0x1.0000000000000p+0, 0x1.921fb54442d18p-1},
    {0x1.ff7ced916872bp-1, 0x1.91de23a8c3fa0p-1},
};

TEST(Trigonometry, SineAndCosineAreTheNearestDoubles) {
    for (const SineCosineRow& row : kSineCosineRows) {
        const worksheet::SineCosine got = sineAndCosine(row.x);
        EXPECT_EQ(bitsOf(got.sin), bitsOf(row.sin))
            << std::hexfloat << "sin " << row.x << ": " << got.sin;
        EXPECT_EQ(bitsOf(got.cos), bitsOf(row.cos))
            << std::hexfloat << "cos " << row.x << ": " << got.cos;
    }
}

TEST(Trigonometry, ArcTangentIsTheNearestDouble) {
    for (const ArcTangentRow& row : kArcTangentRows) {
        EXPECT_EQ(bitsOf(arcTangent(row.x)), bitsOf(row.atan))
            << std::hexfloat << row.x << ": " << arcTangent(row.x);
    }
}

TEST(Trigonometry, NoNumberGivesNoNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double x : {nan, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(sineAndCosine(x).sin)) << x;
        EXPECT_TRUE(std::isnan(sineAndCosine(x).cos)) << x;
    }
    EXPECT_TRUE(std::isnan(arcTangent(nan)));
}

// Beyond the worksheet's angles the reduction is not accurate, but its results stay sines and
// cosines of something: within [-1, 1] and on the unit circle.
TEST(Trigonometry, HugeAnglesStayOnTheUnitCircle) {
    for (const double x :
         {1e5 + 1, -3e5, 1e9, 0x1p60, -1e300, std::numeric_limits<double>::max()}) {
        const worksheet::SineCosine sc = sineAndCosine(x);
        EXPECT_LE(std::fabs(sc.sin), 1) << x;
        EXPECT_LE(std::fabs(sc.cos), 1) << x;
        EXPECT_NEAR(sc.sin * sc.sin + sc.cos * sc.cos, 1, 1e-15) << x;
    }
}

// FNV-1a over the bits of every result. The native suite checks each of these arguments
// against a 113-bit reference; the hash makes every other build give the same bits.
std::uint64_t hashOfResults() {
    testing::TrigonometryInputs inputs(2026);
    std::uint64_t h = 14695981039346656037ULL;
    const auto mix = [&h](double v) { h = (h ^ bitsOf(v)) * 1099511628211ULL; };
    for (const double x : inputs.angles(200000)) {
        const worksheet::SineCosine sc = sineAndCosine(x);
        mix(sc.sin);
        mix(sc.cos);
    }
    for (const double x : inputs.slopes(200000)) {
        mix(arcTangent(x));
    }
    return h;
}

constexpr std::uint64_t kSweepHash = 0x1829223ab523e54fULL;

TEST(Trigonometry, EveryBuildGivesTheSameBits) {
    EXPECT_EQ(hashOfResults(), kSweepHash);
}

}  // namespace

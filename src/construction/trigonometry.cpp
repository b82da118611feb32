#include "trigonometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "trigonometry_tables.h"

// This file is compiled with -ffp-contract=off: a fused a * b + c would change the error terms
// of the exact products below and so the bits, differently from one compiler to the next.

namespace worksheet {

namespace {

using trig_tables::Pair;

// Double-double arithmetic: a value hi + lo with |lo| at most half an ulp of hi.

// a + b exactly, for any a and b.
constexpr Pair twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly, when |a| >= |b| or a is 0.
constexpr Pair fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a as two halves of 26 bits, for products without a fused multiply-add.
constexpr Pair split(double a) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a * b exactly (for |a|, |b| below 2^995).
constexpr Pair twoProduct(double a, double b) {
    const double p = a * b;
    const Pair x = split(a);
    const Pair y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// a * b exactly, for b of at most 26 significant bits (its own halves are b and 0).
constexpr Pair twoProductByShort(double a, double b) {
    const double p = a * b;
    const Pair x = split(a);
    return {p, (x.hi * b - p) + x.lo * b};
}

// k * b exactly, for an integer |k| < 2^26 (its own halves are k and 0) and b given as its
// halves.
constexpr Pair twoProductOfInteger(double k, Pair bHalves) {
    const double p = k * (bHalves.hi + bHalves.lo);
    return {p, (k * bHalves.hi - p) + k * bHalves.lo};
}

constexpr Pair kHalfPi3Halves = split(trig_tables::kHalfPi3);

constexpr Pair add(Pair a, Pair b) {
    Pair s = twoSum(a.hi, b.hi);
    const Pair t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

constexpr Pair add(Pair a, double b) {
    const Pair s = twoSum(a.hi, b);
    return fastTwoSum(s.hi, s.lo + a.lo);
}

constexpr Pair negate(Pair a) {
    return {-a.hi, -a.lo};
}

constexpr Pair multiply(Pair a, Pair b) {
    const Pair p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// One division: the remainder n - q d is exact enough that its quotient needs only its
// leading bits.
constexpr Pair divide(Pair n, Pair d) {
    const double inverse = 1 / d.hi;
    const double q = n.hi * inverse;
    const Pair p = twoProduct(q, d.hi);
    const double rest = ((n.hi - p.hi) - p.lo + n.lo) - q * d.lo;
    return fastTwoSum(q, rest * inverse);
}

// Horner's scheme in double-double: terms[0] + v * (terms[1] + v * (...)).
template <int N>
constexpr Pair polynomial(const Pair (&terms)[N], Pair v) {
    Pair sum = terms[N - 1];
    for (int i = N - 2; i >= 0; --i) {
        sum = add(multiply(sum, v), terms[i]);
    }
    return sum;
}

// Whether every value within hi + lo ± |hi| * relativeError rounds to the same double as
// hi + lo; rounding is monotonic, so the two ends decide it.
bool roundingDecided(Pair v, double relativeError) {
    const Pair s = fastTwoSum(v.hi, v.lo);
    const double e = std::fabs(s.hi) * relativeError;
    return s.hi + (s.lo + e) == s.hi && s.hi + (s.lo - e) == s.hi;
}

double rounded(Pair v) {
    return v.hi + v.lo;
}

// Below these the results round to x (arc tangent, sine) and to 1 (cosine).
constexpr double kTiny = 0x1p-27;
// Above this the arc tangent rounds to the nearest double of pi/2.
constexpr double kHuge = 0x1p100;
// Up to this the reduction by pi/2 is accurate: k stays below 2^16, so k * kHalfPi1 is exact.
constexpr double kReductionLimit = 1e5;
// The fast estimates stay well inside this relative error; the arguments are in the comments
// of each.
constexpr double kFastError = 0x1p-60;

constexpr int kGridSteps = 64;  // the tables' spacing is 1/64

// The index of the grid point nearest v, for 0 <= v <= 52/64 (a sine argument) or v <= 1.
// Rounded by comparing the exact fraction, not by adding 0.5: just below 0.5 that sum rounds
// up to 1, and v would then lie farther from its grid point than v itself is from 0, where the
// reductions below are no longer exact.
int nearestGridPoint(double v) {
    const double scaled = v * kGridSteps;  // exact
    const int below = static_cast<int>(scaled);
    return scaled - below >= 0.5 ? below + 1 : below;
}

// ---- Arc tangent ----

// atan(y) for 0 < y <= 1 is atan(c) + atan(z), c = j/64 the grid point nearest y and
// z = (y - c) / (1 + y c), |z| <= 1/128; for y = 1/|x| it is taken away from pi/2, with z
// written as (1 - c |x|) / (|x| + c) so that 1/|x| is needed only to find j.
struct ArcTangentSplit {
    int j;
    Pair z;
};

ArcTangentSplit splitArcTangent(double ax, bool inverted) {
    if (!inverted) {
        const int j = nearestGridPoint(ax);
        const double c = static_cast<double>(j) / kGridSteps;
        // ax - c is exact: both are multiples of ulp(ax) when j > 0, and c is 0 otherwise.
        const Pair p = twoProductByShort(ax, c);  // c has at most 7 bits
        const Pair one = fastTwoSum(1, p.hi);
        return {j, divide({ax - c, 0}, fastTwoSum(one.hi, one.lo + p.lo))};
    }
    const int j = nearestGridPoint(1 / ax);
    const double c = static_cast<double>(j) / kGridSteps;
    // 1 - p.hi is exact: p.hi lies within a factor 2 of 1 when j > 0, and is 0 otherwise.
    const Pair p = twoProductByShort(ax, c);
    return {j, divide(twoSum(1 - p.hi, -p.lo), twoSum(ax, c))};
}

Pair arcTangentOfSplit(ArcTangentSplit split, bool inverted, bool accurate) {
    const Pair z = split.z;
    const Pair& base = trig_tables::kArcTangent[split.j];
    Pair sum;
    if (accurate) {
        const Pair z2 = multiply(z, z);
        const Pair tail = multiply(multiply(z, z2), polynomial(trig_tables::kArcTangentTerms, z2));
        sum = add(base, add(z, tail));
    } else {
        // z^3/3 <= 2^-22.6: its error in double is below 2^-75, next term z^11/11 below 2^-80,
        // against a result of at least 2^-7 when j > 0 (or z itself when j = 0).
        const double zh = z.hi;
        const double z2 = zh * zh;
        const double tail = zh * z2 *
                            (trig_tables::kArcTangentTerms[0].hi +
                             z2 * (trig_tables::kArcTangentTerms[1].hi +
                                   z2 * (trig_tables::kArcTangentTerms[2].hi +
                                         z2 * trig_tables::kArcTangentTerms[3].hi)));
        const Pair s = twoSum(base.hi, zh);
        sum = {s.hi, s.lo + (base.lo + (z.lo + tail))};
    }
    if (inverted) {
        const Pair d = twoSum(trig_tables::kHalfPi.hi, -sum.hi);
        return {d.hi, d.lo + (trig_tables::kHalfPi.lo - sum.lo)};
    }
    return sum;
}

// ---- Sine and cosine ----

struct Reduced {
    Pair r;          // x - k pi/2, |r| <= about pi/4
    std::int64_t k;  // the quarter turns taken off
};

// The quarter turns in x, rounded to the nearest integer by the magic constant 1.5 * 2^52.
double quarterTurns(double x) {
    return (x * trig_tables::kTwoOverPi + 0x1.8p52) - 0x1.8p52;
}

// The reduction for the fast estimate: exact up to k * (kHalfPi3 + kHalfPi4), whose first term
// goes into the low part in double; within 2^-80 of r where |r| >= 2^-30 (checked by the
// caller).
Reduced reduceByHalfPiRoughly(double x) {
    if (std::fabs(x) <= 0x1.921fb54442d18p-1) {  // pi/4
        return {{x, 0}, 0};
    }
    const double k = quarterTurns(x);
    const Pair s = twoSum(x - k * trig_tables::kHalfPi1, -(k * trig_tables::kHalfPi2));
    return {{s.hi, s.lo - k * trig_tables::kHalfPi3}, static_cast<std::int64_t>(k)};
}

Reduced reduceByHalfPi(double x) {
    if (std::fabs(x) <= 0x1.921fb54442d18p-1) {  // pi/4
        return {{x, 0}, 0};
    }
    const double k = quarterTurns(x);
    // k * kHalfPi1 and k * kHalfPi2 are exact (at most 17 + 36 bits), and so is the first
    // difference, x lying within a factor 2 of k * kHalfPi1.
    const double first = x - k * trig_tables::kHalfPi1;
    const Pair p3 = twoProductOfInteger(k, kHalfPi3Halves);
    // The largest cancellation happens in the first two steps, which are exact; every later term
    // is far below the result in the domain, so the sum keeps about 100 bits of it.
    Pair r = twoSum(first, -(k * trig_tables::kHalfPi2));
    r = add(r, -p3.hi);
    r = add(r, -p3.lo);
    r = add(r, -(k * trig_tables::kHalfPi4));
    return {r, static_cast<std::int64_t>(k)};
}

struct SineCosinePair {
    Pair sin;
    Pair cos;
};

// sin and cos of r, 0 <= r <= about 52/64, as those of a = j/64 and b = r - a, |b| <= 1/128.
SineCosinePair sineAndCosineOfReduced(Pair r, bool accurate) {
    const int j = nearestGridPoint(r.hi);
    // Exact: r.hi and j/64 are multiples of ulp(r.hi).
    const double bh = r.hi - static_cast<double>(j) / kGridSteps;
    const double bl = r.lo;
    const Pair& sa = trig_tables::kSineCosine[j].sin;
    const Pair& ca = trig_tables::kSineCosine[j].cos;

    if (accurate) {
        const Pair b = twoSum(bh, bl);
        const Pair b2 = multiply(b, b);
        const Pair sinB =
            add(b, multiply(multiply(b, b2), polynomial(trig_tables::kSineTerms, b2)));
        const Pair cosBMinusOne = multiply(b2, polynomial(trig_tables::kCosineTerms, b2));
        return {add(sa, add(multiply(sa, cosBMinusOne), multiply(ca, sinB))),
                add(ca, add(multiply(ca, cosBMinusOne), negate(multiply(sa, sinB))))};
    }
    // sin b - b (below 2^-22.6) and cos b - 1 (below 2^-15) in double: errors below 2^-67,
    // terms left out below 2^-71, against a sine of at least 2^-8 when j > 0 (b itself when
    // j = 0) and a cosine above 0.69; bl * b^2 / 2 (below 2^-69 relative) is left out.
    const double b2 = bh * bh;
    const double sinTail =
        bh * b2 *
        (trig_tables::kSineTerms[0].hi +
         b2 * (trig_tables::kSineTerms[1].hi + b2 * trig_tables::kSineTerms[2].hi));
    const double cosTail =
        b2 * (trig_tables::kCosineTerms[0].hi +
              b2 * (trig_tables::kCosineTerms[1].hi + b2 * trig_tables::kCosineTerms[2].hi)) -
        bh * bl;
    // sin(a + b) = sin a + cos a * b + sin a * (cos b - 1) + cos a * (sin b - b)
    const Pair ps = twoProduct(ca.hi, bh);
    const Pair s = twoSum(sa.hi, ps.hi);
    const double sinLow =
        (((ps.lo + sa.lo + ca.lo * bh + ca.hi * bl) + ca.hi * sinTail) + sa.hi * cosTail) + s.lo;
    // cos(a + b) = cos a - sin a * b + cos a * (cos b - 1) - sin a * (sin b - b)
    const Pair pc = twoProduct(sa.hi, bh);
    const Pair c = twoSum(ca.hi, -pc.hi);
    const double cosLow =
        (((ca.lo - pc.lo - sa.lo * bh - sa.hi * bl) - sa.hi * sinTail) + ca.hi * cosTail) + c.lo;
    return {{s.hi, sinLow}, {c.hi, cosLow}};
}

// The sine and cosine of x from those of the reduced argument, by its quarter turns and sign.
SineCosinePair turned(SineCosinePair v, std::int64_t k, bool negative) {
    if (negative) {
        v.sin = negate(v.sin);
    }
    switch (k & 3) {
        case 1:
            return {v.cos, negate(v.sin)};
        case 2:
            return {negate(v.sin), negate(v.cos)};
        case 3:
            return {negate(v.cos), v.sin};
        default:
            return v;
    }
}

}  // namespace

double arcTangent(double x) {
    if (x != x) {
        return x + x;
    }
    const double ax = std::fabs(x);
    if (ax < kTiny) {
        return x;
    }
    if (ax > kHuge) {
        return x < 0 ? -trig_tables::kHalfPi.hi : trig_tables::kHalfPi.hi;
    }
    const bool inverted = ax > 1;
    const ArcTangentSplit split = splitArcTangent(ax, inverted);
    Pair v = arcTangentOfSplit(split, inverted, false);
    if (!roundingDecided(v, kFastError)) {
        v = arcTangentOfSplit(split, inverted, true);
    }
    const double a = rounded(v);
    return x < 0 ? -a : a;
}

SineCosine sineAndCosine(double x) {
    if (!(std::fabs(x) <= kReductionLimit)) {
        if (x != x || std::fabs(x) == std::numeric_limits<double>::infinity()) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            return {nan, nan};
        }
        // Exact, as every fmod; brings x below 2 pi, off by the few ulps of 2 pi times x/2pi.
        x = std::fmod(x, trig_tables::kTwoPi);
    }
    if (std::fabs(x) < kTiny) {
        return {x, 1};
    }
    const Reduced rough = reduceByHalfPiRoughly(x);
    if (std::fabs(rough.r.hi) >= 0x1p-30) {
        const bool negative = rough.r.hi < 0;
        const SineCosinePair v = turned(
            sineAndCosineOfReduced(negative ? negate(rough.r) : rough.r, false), rough.k, negative);
        if (roundingDecided(v.sin, kFastError) && roundingDecided(v.cos, kFastError)) {
            return {rounded(v.sin), rounded(v.cos)};
        }
    }
    const Reduced red = reduceByHalfPi(x);
    const bool negative = red.r.hi < 0;
    const SineCosinePair v =
        turned(sineAndCosineOfReduced(negative ? negate(red.r) : red.r, true), red.k, negative);
    return {rounded(v.sin), rounded(v.cos)};
}

}  // namespace worksheet

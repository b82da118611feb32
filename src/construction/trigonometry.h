#pragma once

namespace worksheet {

// The arc tangent, sine and cosine that every angle of the figure goes through. They are the
// program's own, made of additions, multiplications, divisions and comparisons of doubles
// only, so that every build of the core (the desktop program and the page in the browser, each
// with its own C library) computes the same bits. Each result is the double nearest the true
// value: a fast estimate is kept when its error bound decides the rounding, otherwise the value
// is computed again in double-double (about 100 bits). Any double is accepted: NaN gives NaN, an
// infinite angle gives NaN, and |x| beyond 1e5 radians (never reached by the worksheet) is first
// reduced by the double nearest 2 pi, which is deterministic but not accurate.

double arcTangent(double x);

struct SineCosine {
    double sin = 0;
    double cos = 1;
};
SineCosine sineAndCosine(double x);

}  // namespace worksheet

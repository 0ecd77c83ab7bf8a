// SPDX-License-Identifier: MIT
// Parts shared by the sources of the library's trigonometric functions, and
// their two paths for the tests: a fast one in double-double arithmetic that
// reports when it cannot round with certainty, and a slow one in 288-bit
// fixed point for those arguments.
#pragma once

#include <cstdint>

#include "geom/double_double.h"
#include "geom/fixed_point.h"

namespace quillform::crmath {

// x = (k + f) pi/2 with k an integer and -1/2 <= f < 1/2 for finite x:
// writes f in two's complement as `words` 32-bit words (value
// sum w[i] 2^(32 (i - words)), least significant first, 1 <= words <= 10)
// and returns k mod 4. Exact up to an error below 2^-(32 words + 40).
int ReduceHalfPi(double x, int words, std::uint32_t* f);

// The fast paths: false when the result could not be rounded with
// certainty. Finite arguments inside each function's domain, past its
// special cases.
bool FastSin(double x, double& out);
// Both, |x| >= 2^-26; false unless both round with certainty.
bool FastBoth(double ax, bool negate, double& s, double& c);
bool FastCos(double x, double& out);
bool FastAcos(double x, double& out);
bool FastAtan2(double y, double x, double& out);

// The slow paths, for the same arguments.
double SlowSin(double x);
double SlowCos(double x);
double SlowAcos(double x);
double SlowAtan2(double y, double x);

// atan(t) for 0 <= t <= 1 given as a double-double with t.hi >= 2^-70:
// a first try mostly in double, within kAtanFirstTryError of it relative
// to the result, and a double-double evaluation with its error bound.
constexpr double kAtanFirstTryError = 0x1p-61;
DD AtanFirstTry(DD t);
DD AtanDD(DD t, double& relErr);

// atan(num/den) for 0 < num <= den within 2^-500..2^500 and
// num/den >= 2^-60: the two-argument arc tangent's first try, with its
// relative error bound.
DD AtanRatioFirstTry(double num, double den, double& relErr);

// Rounds atan(t) (t with relative error tErr), taken from pi/2 when swap,
// then from pi when fromPi, negated when negate; false when neither
// evaluation rounds with certainty.
bool RoundArcTangent(DD t, double tErr, bool swap, bool fromPi, bool negate, double& out);

// The arc cosine's first try for |x| < 15/16, with its error bound.
DD AcosFirstTry(double x, double& err);

// acos(1 - z) for 0 < z <= 1/16 (z exact), within kAcosNearOneError of it
// relative to the result.
constexpr double kAcosNearOneError = 0x1p-61;
DD AcosNearOne(double z);

// The sine's and cosine's first try on x (not reduced), with its error
// bound; cosine when cosine is true.
DD SinCosFirstTry(double x, bool cosine, double& err);

// atan(n / d) for fixed-point 0 <= n <= d, d > 0.
Fixed FixAtanRatio(const Fixed& n, const Fixed& d);

}  // namespace quillform::crmath

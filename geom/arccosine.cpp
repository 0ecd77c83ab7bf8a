// SPDX-License-Identifier: MIT
// Correctly rounded arc cosine. Below 15/16 in magnitude a first try from
// a table of 128ths: acos(a + d) = acos(a) - d (b0 + d q1 + ... + d^13 q14)
// with a = j/128, |d| <= 1/256, the Taylor coefficients of the table (the
// series' terms shrink by 1/16 or faster: the nearest singularity, at +-1,
// is 1/16 or more from a). Otherwise, and for what that leaves,
// acos x = atan(sqrt(1 - x^2) / x), with
// 1 - x^2 formed exactly from the exact square, on the arc tangent's three
// tries. Near 1 (an arc's chord angle for a small tolerance) a first try
// takes the series acos(1 - z) = 2 asin(sqrt(z/2)) =
// sqrt(2z) sum c_k (z/2)^k, c_k = (2k)! / (4^k k!^2 (2k + 1)).
#include <cmath>
#include <limits>

#include "geom/crmath.h"
#include "geom/crmath_detail.h"
#include "geom/float_bits.h"
#include "geom/trig_tables.h"

namespace quillform::crmath {

namespace {

// The first try for |x| < 15/16: t = x + 1.5 2^45 has ulp 1/128, so
// t - 1.5 2^45 = j/128 with j = round(128 x) exact, j in the low bits of
// t, and d = x - j/128 exact (a multiple of ulp(x) no larger than x); two
// additions where scaling by 128 and back would add two multiplications
// to the chain. With the row's A = acos(a), b0 and q_n:
//   v = A - b0 d - d^2 h,  h = q1 + d (q2 + ... + d q14),
// b0 d exact (Dekker, the table's split of b0), A - b0 d exact as a sum
// of two (|b0 d| <= 0.0112, A >= 0.355). Error: the tail d^2 h has
// |tail| <= 2^-12.4 (at |a| = 120/128) and is in double: the roundings
// of h (the terms past q1 shrink by 1/16 each, so the leading pair's and
// the last sum's dominate), of the q_n and of d^2 and the product under
// 5.2 2^-53 |tail|, the three sums of the low part under 3 2^-53 |tail|
// plus 2^-104; b0_lo d, the table's roundings and the
// series left out (its next term below 2^-71.8 relative, times at most
// pi) under 2^-69.5. So |tail| 2^-49 + 2^-69 bounds it, a factor 2 over.
[[gnu::always_inline]] inline DD AcosTable(double x, double& err)
{
    const double t = x + 0x1.8p45;
    const double d = x - (t - 0x1.8p45);
    const auto j = static_cast<std::int32_t>(static_cast<std::uint32_t>(BitsOf(t)));
    const double* row = kAcos128[j + 120];
    // h by Estrin's scheme, in pairs and powers of d: a shorter chain.
    const double* q = row + 4;  // q[n] = q_n
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double e0 = (q[1] + d * q[2]) + d2 * (q[3] + d * q[4]);
    const double e1 = (q[5] + d * q[6]) + d2 * (q[7] + d * q[8]);
    const double e2 = (q[9] + d * q[10]) + d2 * (q[11] + d * q[12]);
    const double e3 = q[13] + d * q[14];
    const double h = (e0 + d4 * e1) + (d4 * d4) * (e2 + d4 * e3);
    const double tail = d2 * h;
    double dh, dl;
    Split(d, dh, dl);
    const double bm = row[4];
    const double bt = row[2] - bm;
    const double ph = row[2] * d;
    const double pl = ((bm * dh - ph) + bm * dl + bt * dh) + bt * dl;
    const DD s = FastTwoSum(row[0], -ph);
    const double lo = (s.lo - pl) + (row[1] - (row[3] * d + tail));
    err = std::fabs(tail) * 0x1p-49 + 0x1p-69;
    return FastTwoSum(s.hi, lo);
}

// sqrt(a) for a double-double a > 0, to about 104 bits.
DD SqrtDD(DD a)
{
    const double s = std::sqrt(a.hi);
    const DD s2 = TwoProd(s, s);
    const double rest = ((a.hi - s2.hi) - s2.lo) + a.lo;
    return FastTwoSum(s, rest * (0.5 / s));
}

}  // namespace

DD AcosNearOne(double z)
{
    const double a = 2.0 * z;
    const double sh = std::sqrt(a);
    const DD s2 = TwoProd(sh, sh);
    const double sl = ((a - s2.hi) - s2.lo) * (0.5 / sh);
    // w = z/12 + z^2 (3/160 + 5z/896 + ...): the first term exact as a
    // double-double, the rest (at most 2^-13 of the sum) in double; the
    // first term left out, z^13 c_13 / 2^13, is below 2^-72. The rest by
    // Estrin's scheme, a short chain for a lone call (an arc's chord
    // angle): its terms shrink by z/2 or faster, so its roundings stay a
    // few units of 2^-53 of it, as in Horner's.
    constexpr double c[11] = {0x1.3333333333333p-6,  0x1.6db6db6db6db7p-8,  0x1.f1c71c71c71c7p-10,
                              0x1.6e8ba2e8ba2e9p-11, 0x1.1c4ec4ec4ec4fp-12, 0x1.c99999999999ap-14,
                              0x1.7a87878787878p-15, 0x1.3fde50d79435ep-16, 0x1.12ef3cf3cf3cfp-17,
                              0x1.df3bd37a6f4dfp-19, 0x1.a6863d70a3d71p-20};
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double pa = (c[0] + z * c[1]) + z2 * (c[2] + z * c[3]);
    const double pb = (c[4] + z * c[5]) + z2 * (c[6] + z * c[7]);
    const double pc = (c[8] + z * c[9]) + z2 * c[10];
    const double p2 = pa + z4 * (pb + z4 * pc);
    const DD w1 = TwoProd(z, 0x1.5555555555555p-4);
    const double rest = w1.lo + (z * 0x1.5555555555555p-58 + z2 * p2);
    // sqrt(2z) (1 + w) = sh + sh w1.hi + (sh rest + sl (1 + w)): sh w1.hi
    // exact, and known before the series is; sh rest, at most 2^-20 sh, in
    // double (a rounding below 2^-73 sh).
    const DD p = TwoProd(sh, w1.hi);
    const DD r = FastTwoSum(sh, p.hi);
    return FastTwoSum(r.hi, r.lo + (p.lo + (sl + (sl * (w1.hi + rest) + sh * rest))));
}

DD AcosFirstTry(double x, double& err) { return AcosTable(x, err); }

namespace {

// The first try for 15/16 <= |x| < 1, where an arc's chord angle falls:
// out of line, but not among the rare paths.
[[gnu::noinline]] bool NearOneTry(double x, double& out)
{
    // 1 - |x| is exact.
    DD v = AcosNearOne(1.0 - std::fabs(x));
    if (x < 0.0) {
        const DD s = FastTwoSum(kPi[0], -v.hi);
        v = FastTwoSum(s.hi, s.lo + (kPi[1] - v.lo));
    }
    bool ok;
    out = RoundOrFail(v, std::fabs(v.hi) * kAcosNearOneError, ok);
    return ok;
}

}  // namespace

bool FastAcos(double x, double& out)
{
    const double ax = std::fabs(x);
    if (ax < 0.9375) {
        double err;
        bool ok;
        const DD v = AcosTable(x, err);
        out = RoundOrFail(v, err, ok);
        if (ok) return true;
    }
    if (ax >= 0.9375 && NearOneTry(x, out)) return true;
    const DD sq = TwoProd(ax, ax);
    const DD s = SqrtDD(Add(TwoSum(1.0, -sq.hi), -sq.lo));
    const bool swap = s.hi > ax;
    const DD t = swap ? Div(DD{ax, 0.0}, s) : Div(s, DD{ax, 0.0});
    // The square root and the quotient add a few units of 2^-104.
    return RoundArcTangent(t, 0x1p-98, swap, x < 0.0, false, out);
}

double SlowAcos(double x)
{
    const Fixed a = FixFromDouble(std::fabs(x));
    const Fixed s = FixSqrt(FixSub(FixFromInt(1, 0), FixMul(a, a)));
    const Fixed halfPi = FixFromWords(kPiOverTwoFixed);
    Fixed v = FixIsNegative(FixSub(a, s)) ? FixSub(halfPi, FixAtanRatio(a, s)) : FixAtanRatio(s, a);
    if (x < 0.0) v = FixSub(FixShiftLeft(halfPi, 1), v);
    return FixToDouble(v);
}

namespace {

// What the first try leaves, out of line so that it stays short.
[[gnu::noinline, gnu::cold]] double AcosRest(double x)
{
    if (std::isnan(x)) return x + x;
    if (!(std::fabs(x) <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 1.0) return 0.0;
    if (x == -1.0) return kPi[0];
    // Below 2^-56, pi/2 - x is within 2^-55 of the double nearest pi/2,
    // more than 2^-55 from either midpoint beside it.
    if (std::fabs(x) < 0x1p-56) return kPiOverTwo[0];
    double r;
    if (FastAcos(x, r)) return r;
    return SlowAcos(x);
}

}  // namespace

}  // namespace quillform::crmath

namespace quillform {

double CrAcos(double x)
{
    const double ax = std::fabs(x);
    if (ax < 0.9375) {
        double err;
        bool ok;
        const crmath::DD v = crmath::AcosTable(x, err);
        const double r = crmath::RoundOrFail(v, err, ok);
        if (ok) return r;
    } else if (ax < 1.0) {
        double r;
        if (crmath::NearOneTry(x, r)) return r;
    }
    return crmath::AcosRest(x);
}

}  // namespace quillform

// SPDX-License-Identifier: MIT
// Correctly rounded two-argument arc tangent, and the arc tangents that the
// arc cosine shares.
//
// t = min(|y|, |x|) / max(|y|, |x|) in double-double, then atan t =
// atan(j/64) + atan d with d = (t - j/64) / (1 + t j/64), |d| <= 1/128,
// atan d from its series; pi/2 - atan t and pi - atan t for the other
// octants. Three tries, each kept when every value within its error bound
// rounds to one double: mostly in double with d to double-double precision
// (within 2^-61), in double-double (2^-75, the terms beyond the second in
// double), and the sum in 288-bit fixed point with j/8 and a longer series.
//
// The two-argument arc tangent first tries one division and a table of
// Taylor coefficients at 64ths instead: t = q + tl from num * (1/den) and
// its exact remainder, atan t = atan c + e (k1 + e k2 + ... + e^9 k10)
// with c = j/64 and e = q - c, and the octant's pi/2 or pi from a table,
// without branches.
//
// A quotient below 2^-65 is its own arc tangent to far within the distance
// of any y/x from a midpoint between two doubles (over 2^-108 relative), so
// its rounding is that of the division, except that a quotient exactly on
// a midpoint of the subnormal grid rounds down, atan t being below t.
#include <cmath>
#include <cstdint>

#include "geom/crmath.h"
#include "geom/crmath_detail.h"
#include "geom/float_bits.h"
#include "geom/trig_tables.h"

namespace quillform::crmath {

namespace {

constexpr double kAtanError = 0x1p-75;

DD PiOverTwo() { return DD{kPiOverTwo[0], kPiOverTwo[1]}; }
DD Pi() { return DD{kPi[0], kPi[1]}; }

// The 53-bit integer mantissa of a positive finite double, its lowest set
// bit moved to bit 0, and the exponent that goes with it: a = m 2^e.
std::uint64_t OddMantissa(double a, int& e)
{
    std::uint64_t m = IntMantissa(a, e);
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    return m;
}

// The rounding of atan(ay / ax) for ay / ax below 2^-65.
double TinyAtan(double ay, double ax)
{
    const double q = ay / ax;
    if (q > 0x1p-1022) return q;
    int ey, ex;
    const std::uint64_t my = OddMantissa(ay, ey);
    const std::uint64_t mx = OddMantissa(ax, ex);
    // On a midpoint m 2^-1075 (m odd): round down to (m - 1) 2^-1075.
    if (ey - ex == -1075 && my % mx == 0) return static_cast<double>((my / mx - 1) / 2) * 0x1p-1074;
    return q;
}

}  // namespace

namespace {

// c - v for c.hi >= |v.hi|, exact but for the rounding of the low parts' sum.
DD SubFrom(DD c, DD v)
{
    const DD s = FastTwoSum(c.hi, -v.hi);
    return FastTwoSum(s.hi, s.lo + (c.lo - v.lo));
}

}  // namespace

DD AtanFirstTry(DD t)
{
    const int j = static_cast<int>(t.hi * 64.0 + 0.5);
    const double c = j * 0x1p-6;
    // d = (t - c) / (1 + t c): t c exact (c has 7 bits), the quotient's
    // halves from one reciprocal.
    double th, tl;
    Split(t.hi, th, tl);
    const double p = t.hi * c;
    const double pe = (th * c - p) + tl * c;
    const DD den = FastTwoSum(1.0, p);
    const double denLo = den.lo + (pe + t.lo * c);
    const double num = t.hi - c;
    const double inv = 1.0 / den.hi;
    const double q = num * inv;
    const DD qd = TwoProd(q, den.hi);
    const double ql = ((((num - qd.hi) - qd.lo) - q * denLo) + t.lo) * inv;
    // atan d = d + d u (-1/3 + u/5 - ... - u^4/11), u = d^2.
    const double u = q * q;
    const double poly =
        q * u * (-1.0 / 3 + u * (1.0 / 5 + u * (-1.0 / 7 + u * (1.0 / 9 + u * (-1.0 / 11)))));
    const DD s = FastTwoSum(kAtan64[j][0], q);
    return FastTwoSum(s.hi, s.lo + (kAtan64[j][1] + (ql + poly)));
}

bool RoundArcTangent(DD t, double tErr, bool swap, bool fromPi, bool negate, double& out)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        double rel = kAtanFirstTryError;
        DD v = attempt == 0 ? AtanFirstTry(t) : AtanDD(t, rel);
        if (swap) v = SubFrom(PiOverTwo(), v);
        if (fromPi) v = SubFrom(Pi(), v);
        bool ok;
        const double r = RoundOrFail(v, std::fabs(v.hi) * (rel + tErr), ok);
        if (ok) {
            out = negate ? -r : r;
            return true;
        }
    }
    return false;
}

DD AtanDD(DD t, double& relErr)
{
    const int j = static_cast<int>(t.hi * 64.0 + 0.5);
    const double c = j * 0x1p-6;
    const DD n = TwoSum(t.hi - c, t.lo);
    const DD d = Add(Mul(t, c), 1.0);
    const DD del = Div(n, d);
    const DD u = Mul(del, del);
    const double uh = u.hi;
    // atan d = d + d u (-1/3 + u/5 - u^2/7 + ... + u^5/13)
    const double v =
        uh * (1.0 / 5 + uh * (-1.0 / 7 + uh * (1.0 / 9 + uh * (-1.0 / 11 + uh * (1.0 / 13)))));
    const DD p = Add(DD{-0x1.5555555555555p-2, -0x1.5555555555555p-56}, v);
    const DD a = Add(del, Mul(Mul(u, p), del));
    relErr = kAtanError;
    return Add(DD{kAtan64[j][0], kAtan64[j][1]}, a);
}

Fixed FixAtanRatio(const Fixed& n, const Fixed& d)
{
    const Fixed t = FixDiv(n, d);
    // j = round(8 t), d = (t - j/8) / (1 + t j/8), |d| <= 1/16.
    const Fixed half = FixFromInt(1, 1);
    const std::uint32_t j = FixAdd(FixShiftLeft(t, 3), half).w[kFixedWords - 1];
    const Fixed c = FixFromInt(j, 3);
    const Fixed num = FixSub(t, c);
    const Fixed den = FixAdd(FixFromInt(1, 0), FixMul(t, c));
    const bool neg = FixIsNegative(num);
    const Fixed del = FixDiv(FixAbs(num), den);
    const Fixed del2 = FixMul(del, del);
    // atan d = d - d^3/3 + d^5/5 - ..., until the powers vanish.
    Fixed power = del;
    Fixed sum = del;
    for (std::uint32_t k = 3; !FixIsZero(power); k += 2) {
        power = FixMul(power, del2);
        const Fixed term = FixDivSmall(power, k);
        sum = (k / 2) % 2 == 1 ? FixSub(sum, term) : FixAdd(sum, term);
    }
    const Fixed base = FixFromWords(kAtanEighthsFixed[j]);
    return neg ? FixSub(base, sum) : FixAdd(base, sum);
}

namespace {

// {base hi, base lo, sign}: the angle is base + sign atan(num/den), by
// (|y| > |x|) * 2 + (x < 0).
constexpr double kOctant[4][3] = {{0.0, 0.0, 1.0},
                                  {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -1.0},
                                  {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -1.0},
                                  {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, 1.0}};

// atan(num/den) for 0 < num <= den, both within 2^-500..2^500, q below.
// q = num (1/den) is within 2^-52 q of t = num/den; tl = (num - q den)/den
// from the exact remainder (Dekker), so q + tl is t to 2^-103 t.
// j = round(64 q), c = j/64, e = q - c exact (a multiple of ulp(q), at
// most q), |e| <= 1/128. Then
//   v = A + k1 e + e^2 h + tl (k1 + 2 k2 e),  h = k2 + e k3 + ... + e^8 k10,
// k1 e exact (Dekker, the table's split of k1), A + k1 e exact as a sum of
// two (A >= atan(1/64) >= |k1 e|, or A = 0). Error relative to v: the
// terms shrink by |e| / |c - i| <= 1/128, the next left out below 2^-73.5;
// the roundings in e^2 h, seven or fewer on each term, with |k2| <= c,
// |k_n| <= 1/n and v >= c/2 (or v ~ e where c = 0), under 2^-62.9; tl's
// term, taking atan'(t) to first order, under 2^-65.5; the table's and the
// low part's roundings under 2^-100. Together below 2^-62.5 |v|, within
// kAtanRatioError with a factor 2.8 to spare.
constexpr double kAtanRatioError = 0x1p-61;

[[gnu::always_inline]] inline DD AtanRatio(double num, double den, double inv, double q)
{
    const DD pq = TwoProd(q, den);
    const double tl = ((num - pq.hi) - pq.lo) * inv;
    const double tt = q * 64.0 + 0x1.8p52;
    const double e = q - (tt - 0x1.8p52) * 0x1p-6;
    const double* row = kAtanTaylor64[static_cast<std::uint32_t>(BitsOf(tt)) & 127u];
    const double* k = row + 3;  // k[n] = k_n for n >= 2
    const double e2 = e * e;
    const double e4 = e2 * e2;
    const double h = ((k[2] + e * k[3]) + e2 * (k[4] + e * k[5])) +
                     e4 * (((k[6] + e * k[7]) + e2 * (k[8] + e * k[9])) + e4 * k[10]);
    const double tail = e2 * h;
    double eh, el;
    Split(e, eh, el);
    const double km = row[4];
    const double kt = row[2] - km;
    const double ph = row[2] * e;
    const double pl = ((km * eh - ph) + km * el + kt * eh) + kt * el;
    const DD s = FastTwoSum(row[0], ph);
    const double corr = tl * (row[2] + 2.0 * k[2] * e);
    const double lo = (s.lo + pl) + (row[1] + ((row[3] * e + corr) + tail));
    return FastTwoSum(s.hi, lo);
}

// The first try of atan2 for finite nonzero y and x: false when the
// arguments are beyond its range or the rounding is uncertain.
[[gnu::always_inline]] inline bool Atan2Table(double y, double x, double& out)
{
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool swap = ay > ax;
    const double num = swap ? ax : ay;
    const double den = swap ? ay : ax;
    if (!(num >= 0x1p-500 && den <= 0x1p500)) return false;
    const double inv = 1.0 / den;
    const double q = num * inv;
    if (!(q >= 0x1p-60)) return false;
    const DD v = AtanRatio(num, den, inv, q);
    // base + sign v: the base is 0 or at least pi/2 >= |v|, so the sum of
    // the high parts is exact; the angle is at least v, so v's relative
    // bound holds for it, with 2^-103 for the base and the low sum.
    const double* b = kOctant[(swap ? 2 : 0) + (x < 0.0 ? 1 : 0)];
    const DD w = FastTwoSum(b[0], b[2] * v.hi);
    const DD a = FastTwoSum(w.hi, w.lo + (b[1] + b[2] * v.lo));
    bool ok;
    const double r = RoundOrFail(a, std::fabs(a.hi) * (kAtanRatioError * 1.0001), ok);
    out = std::copysign(r, y);
    return ok;
}

}  // namespace

DD AtanRatioFirstTry(double num, double den, double& relErr)
{
    relErr = kAtanRatioError;
    const double inv = 1.0 / den;
    return AtanRatio(num, den, inv, num * inv);
}

bool FastAtan2(double y, double x, double& out)
{
    if (Atan2Table(y, x, out)) return true;
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool swap = ay > ax;
    const double num = swap ? ax : ay;
    const double den = swap ? ay : ax;
    // Both between 2^-500 and 2^500 (the common case): the quotient's
    // products neither overflow nor underflow unscaled.
    if (num >= 0x1p-500 && den <= 0x1p500) {
        const DD t = Div(DD{num, 0.0}, DD{den, 0.0});
        if (t.hi >= 0x1p-64) return RoundArcTangent(t, 0x1p-100, swap, x < 0.0, y < 0.0, out);
    }
    const int en = BinaryExponent(num);
    const int ed = BinaryExponent(den);
    double r;
    if (en - ed < -65) {
        // The quotient is below 2^-65: pi/2 and pi are more than 2^-55
        // from a midpoint, so pi/2 -+ t and pi - t round to them.
        if (swap)
            r = kPiOverTwo[0];
        else if (x < 0.0)
            r = kPi[0];
        else
            r = TinyAtan(ay, ax);
        out = y < 0.0 ? -r : r;
        return true;
    }
    // Both scaled by the same power of two, exactly: the larger near 1,
    // the smaller above 2^-68.
    const double ns = Scale(num, -ed);
    const double ds = Scale(den, -ed);
    return RoundArcTangent(Div(DD{ns, 0.0}, DD{ds, 0.0}), 0x1p-100, swap, x < 0.0, y < 0.0, out);
}

double SlowAtan2(double y, double x)
{
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const int ey = BinaryExponent(ay);
    const int ex = BinaryExponent(ax);
    const int e = ey > ex ? ey : ex;
    const Fixed fy = FixFromDouble(Scale(ay, -e));
    const Fixed fx = FixFromDouble(Scale(ax, -e));
    const Fixed halfPi = FixFromWords(kPiOverTwoFixed);
    Fixed v = ay <= ax ? FixAtanRatio(fy, fx) : FixSub(halfPi, FixAtanRatio(fx, fy));
    if (x < 0.0) v = FixSub(FixShiftLeft(halfPi, 1), v);
    const double r = FixToDouble(v);
    return y < 0.0 ? -r : r;
}

}  // namespace quillform::crmath

namespace quillform::crmath {

namespace {

// What the first try leaves, out of line so that it stays short.
[[gnu::noinline, gnu::cold]] double Atan2Rest(double y, double x)
{
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double halfPi = kPiOverTwo[0];
    const double pi = kPi[0];
    if (y == 0.0) return std::signbit(x) ? std::copysign(pi, y) : y;
    if (std::isinf(y)) {
        if (std::isinf(x)) return std::copysign(x > 0.0 ? halfPi / 2 : kThreePiOverFour, y);
        return std::copysign(halfPi, y);
    }
    if (std::isinf(x)) return x > 0.0 ? std::copysign(0.0, y) : std::copysign(pi, y);
    if (x == 0.0) return std::copysign(halfPi, y);
    double r;
    if (FastAtan2(y, x, r)) return r;
    return SlowAtan2(y, x);
}

}  // namespace

}  // namespace quillform::crmath

namespace quillform {

double CrAtan2(double y, double x)
{
    // The table's range excludes zeros, infinities and NaN.
    double r;
    if (crmath::Atan2Table(y, x, r)) return r;
    return crmath::Atan2Rest(y, x);
}

}  // namespace quillform

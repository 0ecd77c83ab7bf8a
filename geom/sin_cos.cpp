// SPDX-License-Identifier: MIT
// Correctly rounded sine and cosine.
//
// |x| = (k + f) pi/2 gives r = f pi/2 in [-pi/4, pi/4] as a double-double
// (Cody and Waite with pi/2 as a sum of doubles below 2^30, the exact
// reduction above), then r = j/64 + d with |d| <= 1/128 and
//   sin r = sin(j/64) cos d + cos(j/64) sin d,
//   cos r = cos(j/64) cos d - sin(j/64) sin d,
// the table values as double-doubles and sin d, cos d from their Taylor
// series. Three tries, each kept when every value within its error bound
// rounds to one double: in double with exact leading products (within
// 2^-61), in double-double (2^-77, the terms beyond the second in double),
// and for the rare rest the series in 288-bit fixed point.
//
// Below 2^20 the first try skips the quadrants: x = n pi/128 + r with
// |r| <= pi/256 and one table of sin(j pi/128) over the whole turn, so that
// sign and quadrant come from the row alone and the path has no branch
// but the rounding test.
#include <cmath>
#include <cstdint>

#include "geom/crmath.h"
#include "geom/crmath_detail.h"
#include "geom/float_bits.h"
#include "geom/trig_tables.h"

namespace quillform::crmath {

namespace {

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;  // pi/4 rounded down
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPolyError = 0x1p-77;

// The 26- and 27-bit halves of kPiOverTwo[0..2] (Split), for products
// with a k below 2^26, which needs no split: Dekker's exact product with
// k's low half zero.
constexpr double kHalfPiSplit[3][2] = {{0x1.921fb58p+0, -0x1.dde974p-27},
                                       {0x1.1a62630p-54, 0x1.8a2e038p-81},
                                       {-0x1.f1976b8p-110, 0x1.27044p-142}};

[[gnu::always_inline]] inline DD TwoProdShort(double k, double c, const double (&halves)[2])
{
    const double p = k * c;
    return DD{p, (k * halves[0] - p) + k * halves[1]};
}

struct Reduced {
    DD r;
    int quadrant;
    double err;  // bound of |r - exact r|
};

// The fraction in two's complement words, as a double-double.
DD FractionToDD(const std::uint32_t* f, int words)
{
    std::uint32_t m[6];
    const bool neg = (f[words - 1] >> 31) != 0;
    std::uint64_t carry = 1;
    for (int i = 0; i < words; ++i) {
        if (neg) {
            const std::uint64_t s = static_cast<std::uint64_t>(~f[i]) + carry;
            m[i] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        } else {
            m[i] = f[i];
        }
    }
    int top = words - 1;
    while (top > 0 && m[top] == 0) --top;
    // Five words from the top hold at least 129 significant bits, more than
    // a double-double keeps; with fewer below the top, all of them are taken.
    DD v{0.0, 0.0};
    double scale = Pow2(32 * (top - words));
    for (int i = top; i >= 0 && i > top - 5; --i) {
        v = Add(v, static_cast<double>(m[i]) * scale);
        scale *= 0x1p-32;
    }
    return neg ? Neg(v) : v;
}

Reduced Reduce(double ax)
{
    if (ax <= kQuarterPi) return Reduced{DD{ax, 0.0}, 0, 0.0};
    if (ax < 0x1p30) {
        // ax - k pi/2 with k pi/2 = k (C1 + C2 + C3 + C4): the products of k
        // and C1 to C3 exact, ax - k C1 exact (the two are within a factor
        // of 2), the large terms added without error and the small ones in
        // double, whose rounding the bound covers.
        const double k = static_cast<double>(static_cast<std::int64_t>(ax * kTwoOverPi + 0.5));
        const bool shortK = k < 0x1p26;
        const DD p =
            shortK ? TwoProdShort(k, kPiOverTwo[0], kHalfPiSplit[0]) : TwoProd(k, kPiOverTwo[0]);
        const DD s1 = TwoSum(ax - p.hi, -p.lo);
        const DD q =
            shortK ? TwoProdShort(k, kPiOverTwo[1], kHalfPiSplit[1]) : TwoProd(k, kPiOverTwo[1]);
        const DD s2 = TwoSum(s1.hi, -q.hi);
        const DD t =
            shortK ? TwoProdShort(k, kPiOverTwo[2], kHalfPiSplit[2]) : TwoProd(k, kPiOverTwo[2]);
        const double u = k * kPiOverTwo[3];
        const double tail = ((((s1.lo + s2.lo) - q.lo) - t.hi) - t.lo) - u;
        const double err = (std::fabs(s1.lo) + std::fabs(s2.lo) + std::fabs(q.lo) +
                            std::fabs(t.hi) + std::fabs(t.lo) + std::fabs(u)) *
                               0x1p-49 +
                           k * 0x1p-200;
        const DD r = TwoSum(s2.hi, tail);
        const int quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
        return Reduced{r, quadrant, err};
    }
    std::uint32_t f[6];
    const int quadrant = ReduceHalfPi(ax, 6, f);
    const DD r = Mul(FractionToDD(f, 6), DD{kPiOverTwo[0], kPiOverTwo[1]});
    return Reduced{r, quadrant, std::fabs(r.hi) * 0x1p-98 + 0x1p-180};
}

// The first try's reduction for ax below 2^26: ax - k C1 exactly, then the
// rest of k C1 and k C2 added in double, k C3 and beyond left to the bound:
// the roundings of k C2 and of that sum, and k (C3 + C4 + ...), stay below
// |k| 2^-104.
[[gnu::always_inline]] inline Reduced QuickReduce(double ax)
{
    if (ax <= kQuarterPi) return Reduced{DD{ax, 0.0}, 0, 0.0};
    const double k = static_cast<double>(static_cast<std::int64_t>(ax * kTwoOverPi + 0.5));
    const DD p = TwoProdShort(k, kPiOverTwo[0], kHalfPiSplit[0]);
    const double w = -p.lo - k * kPiOverTwo[1];
    const DD r = TwoSum(ax - p.hi, w);
    return Reduced{r, static_cast<int>(static_cast<std::int64_t>(k) & 3), k * 0x1p-102};
}

// The table row and sin d, cos d for r = j/64 + d, r >= 0.
struct Split64 {
    DD s, c;    // sin(j/64), cos(j/64)
    DD sd, cd;  // sin d, cos d
};

Split64 SplitAt64(DD r)
{
    const int j = static_cast<int>(r.hi * 64.0 + 0.5);
    const double* row = kSinCos64[j];
    const DD d = TwoSum(r.hi - j * 0x1p-6, r.lo);
    const DD u = Mul(d, d);
    const double uh = u.hi;

    // sin d = d + d u (-1/6 + u/120 - u^2/5040 + ...)
    const double vs =
        uh * (1.0 / 120 + uh * (-1.0 / 5040 +
                                uh * (1.0 / 362880 + uh * (-1.0 / 39916800 + uh / 6227020800.0))));
    const DD ps = Add(DD{-0x1.5555555555555p-3, -0x1.5555555555555p-57}, vs);
    const DD sd = Add(d, Mul(Mul(u, ps), d));

    // cos d = 1 + u (-1/2 + u/24 - u^2/720 + ...)
    const double vc =
        uh * (1.0 / 24 +
              uh * (-1.0 / 720 + uh * (1.0 / 40320 + uh * (-1.0 / 3628800 + uh / 479001600.0))));
    const DD cd = Add(Mul(u, FastTwoSum(-0.5, vc)), 1.0);
    return Split64{DD{row[0], row[1]}, DD{row[2], row[3]}, sd, cd};
}

// sin r and cos r of a reduced argument, |r| below about 0.8.
DD SinReduced(DD r)
{
    const bool neg = r.hi < 0.0;
    const Split64 p = SplitAt64(neg ? Neg(r) : r);
    const DD v = Add(Mul(p.s, p.cd), Mul(p.c, p.sd));
    return neg ? Neg(v) : v;
}

DD CosReduced(DD r)
{
    const Split64 p = SplitAt64(r.hi < 0.0 ? Neg(r) : r);
    return Add(Mul(p.c, p.cd), Neg(Mul(p.s, p.sd)));
}

// The first try, in double with exact leading products: sin r or cos r of
// a reduced argument as hi + lo within 2^-61 of it. With r = j/64 + d,
// d = dh + dl, u = dh^2, ps = sin d / d - 1 and pc = cos d - 1 to the
// order that matters:
//   sin r = S + C dh + (S pc + C (dh ps + dl) + C_lo dh + S_lo)
//   cos r = C - S dh + (C pc - S (dh ps + dl) - S_lo dh + C_lo)
// the leading products exact, the rest in double.
constexpr double kQuickError = 0x1p-61;

// The first try's helpers are inlined into their callers: called apart,
// their double-double results go through memory.
struct QuickParts {
    const double* row;
    double dh, pc, sd;
    bool neg;
};

[[gnu::always_inline]] inline QuickParts QuickSplit(DD r)
{
    QuickParts q;
    q.neg = r.hi < 0.0;
    const double a = q.neg ? -r.hi : r.hi;
    const double dl = q.neg ? -r.lo : r.lo;
    const int j = static_cast<int>(a * 64.0 + 0.5);
    q.row = kSinCos64[j];
    q.dh = a - j * 0x1p-6;
    const double dh = q.dh;
    const double u = dh * dh;
    const double ps = u * (-1.0 / 6 + u * (1.0 / 120 + u * (-1.0 / 5040 + u * (1.0 / 362880))));
    q.pc = u * (-0.5 + u * (1.0 / 24 + u * (-1.0 / 720 + u * (1.0 / 40320)))) - dh * dl;
    q.sd = dh * ps + dl;  // sin d - dh
    return q;
}

[[gnu::always_inline]] inline DD QuickCos(const QuickParts& q)
{
    const double* row = q.row;
    const DD p = TwoProd(row[0], q.dh);
    const DD s = FastTwoSum(row[2], -p.hi);
    const double lo = s.lo - p.lo + (row[3] + (row[2] * q.pc - (row[0] * q.sd + row[1] * q.dh)));
    return FastTwoSum(s.hi, lo);
}

[[gnu::always_inline]] inline DD QuickSin(const QuickParts& q)
{
    const double* row = q.row;
    const DD p = TwoProd(row[2], q.dh);
    const DD s = FastTwoSum(row[0], p.hi);
    const double lo = s.lo + p.lo + (row[1] + (row[0] * q.pc + (row[2] * q.sd + row[3] * q.dh)));
    const DD v = FastTwoSum(s.hi, lo);
    return q.neg ? Neg(v) : v;
}

DD QuickSinCos(DD r, bool wantCos)
{
    const QuickParts q = QuickSplit(r);
    return wantCos ? QuickCos(q) : QuickSin(q);
}

// sin (quadrant 0) or cos (quadrant 1) of ax = (k + f) pi/2 when
// quadrant is k plus 0 or 1 (mod 4).
bool FastSinCos(double ax, int shift, bool negate, double& out)
{
    const bool small = ax < 0x1p26;
    Reduced red = small ? QuickReduce(ax) : Reduce(ax);
    int q = (red.quadrant + shift) & 3;
    bool flip = ((q & 2) != 0) != negate;
    bool ok;
    DD v = QuickSinCos(red.r, (q & 1) != 0);
    out = RoundOrFail(v, std::fabs(v.hi) * kQuickError + red.err, ok);
    if (ok) {
        if (flip) out = -out;
        return true;
    }
    if (small) {
        red = Reduce(ax);
        q = (red.quadrant + shift) & 3;
        flip = ((q & 2) != 0) != negate;
    }
    v = (q & 1) != 0 ? CosReduced(red.r) : SinReduced(red.r);
    if (flip) v = Neg(v);
    out = RoundOrFail(v, std::fabs(v.hi) * kPolyError + red.err, ok);
    return ok;
}

// Fixed point: the fraction times pi/2, then both series to exhaustion.
double SlowSinCos(double ax, int shift, bool negate)
{
    Fixed r;
    int quadrant = 0;
    if (ax <= kQuarterPi) {
        r = FixFromDouble(ax);
    } else {
        std::uint32_t f[kFixedWords];
        quadrant = ReduceHalfPi(ax, kFixedWords, f);
        Fixed frac;
        for (int i = 0; i + 1 < kFixedWords; ++i) frac.w[i] = f[i + 1];
        frac.w[kFixedWords - 1] = (f[kFixedWords - 1] >> 31) != 0 ? 0xffffffffu : 0u;
        r = FixMul(frac, FixFromWords(kPiOverTwoFixed));
    }
    const bool rneg = FixIsNegative(r);
    const Fixed a = FixAbs(r);
    const Fixed a2 = FixMul(a, a);
    const int q = (quadrant + shift) & 3;
    const bool wantCos = (q & 1) != 0;

    // Terms a^n / n!, n odd for the sine and even for the cosine.
    Fixed term = wantCos ? FixFromInt(1, 0) : a;
    Fixed sum = term;
    for (std::uint32_t n = wantCos ? 1 : 2; !FixIsZero(term); n += 2) {
        term = FixDivSmall(FixMul(term, a2), n * (n + 1));
        sum = ((n + 1) / 2) % 2 == 1 ? FixSub(sum, term) : FixAdd(sum, term);
    }
    bool neg = ((q & 2) != 0) != negate;
    if (!wantCos && rneg) neg = !neg;
    const double v = FixToDouble(sum);
    return neg ? -v : v;
}

// x = n pi/128 + rh + rl for |x| < 2^20, with n = round(x 128/pi) taken
// from the low bits of x 128/pi + 1.5 2^52. With pi/128 = C1 + C2 + C3 (C1
// and C2 of 26 bits, C1 below pi/128): |n| < 2^26, so n C1 and n C2 are
// exact; x - n C1 is exact, a multiple of ulp(x) (n C1 is one of 2^-30,
// and ulp(x) <= 2^-32) no larger than x, or for |n| = 1 within the binade
// below 2^-6; the difference with n C2 is exact as a sum of two. Left:
// the rounding of n C3 and of the low part's sum, and n times the rest of
// pi/128 beyond C3, together below |n| 2^-111 + |rh| 2^-105, so below
// 2^-85.6 + |rh| 2^-105.
struct Turn {
    double rh, rl;
    std::uint64_t n;  // n mod 2^51 in the low bits
};

constexpr double k128OverPi = 0x1.45f306dc9c883p+5;

[[gnu::always_inline]] inline Turn ReducePi128(double x)
{
    const double t = x * k128OverPi + 0x1.8p52;
    const double k = t - 0x1.8p52;
    const double a = x - k * kPiOver128[0];
    const DD s = TwoSum(a, -(k * kPiOver128[1]));
    const DD r = TwoSum(s.hi, s.lo - k * kPiOver128[2]);
    return Turn{r.hi, r.lo, BitsOf(t)};
}

// The parts of sin r and cos r the first try shares between the sine and
// the cosine: ps = sin r - r without rl, pc = cos r - 1, from z = rh^2
// (|r| <= 2^-6.35, z <= 2^-12.7). Series left out: r^9/9! below 2^-69 |r|
// and r^8/8! below 2^-66.1.
struct TurnParts {
    double ps, pc;
};

[[gnu::always_inline]] inline TurnParts TurnSeries(const Turn& t)
{
    const double z = t.rh * t.rh;
    const double ps = t.rh * z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040)));
    const double pc = z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720))) - t.rh * t.rl;
    return TurnParts{ps, pc};
}

// sin(j pi/128 + r) = S cos r + C sin r
//   = S + C rh + (S pc + C (ps + rl) + C_lo rh + S_lo)
// with S = sin(j pi/128), C = cos(j pi/128) from the table, C rh exact.
// S + C rh adds exactly: |C rh| <= 0.0123 and |S| >= sin(pi/128) unless S
// is 0. Error, relative to the result v: where S is not 0, |S| <= 2 |v|
// (at worst sin(pi/256) against sin(pi/128)) and |r| <= |v|; the roundings
// of z, of pc's evaluation, of S pc and of the four sums in the low part,
// each below 2^-66.7 |S|, and S_lo pc left out, give under 2^-63.4 |v|,
// the series' r^8 term 2^-65.1 |v|; the terms in C under 2^-65 |v|. Where
// S is 0, C is +-1 and only the terms in r remain. Together below
// 2^-62.7 |v|: kTurnError has a factor 3 to spare, which also covers the
// reduction's |rh| 2^-105 (|rh| <= 1.0001 |v|); its 2^-85.6 stays apart.
constexpr double kTurnError = 0x1p-61;

[[gnu::always_inline]] inline DD TurnSin(const Turn& t, const TurnParts& p, unsigned j)
{
    const double* sj = kSinPi128[j & 255];
    const double* cj = kSinPi128[(j + 64) & 255];
    // Dekker's product with the table's split of C.
    double rh, rl;
    Split(t.rh, rh, rl);
    const double cm = cj[2];
    const double ct = cj[0] - cm;
    const double ch = cj[0] * t.rh;
    const DD c{ch, ((cm * rh - ch) + cm * rl + ct * rh) + ct * rl};
    const DD s = FastTwoSum(sj[0], c.hi);
    const double lo =
        s.lo + c.lo + (sj[1] + (sj[0] * p.pc + (cj[0] * (p.ps + t.rl) + cj[1] * t.rh)));
    return FastTwoSum(s.hi, lo);
}

// RoundOrFail with the first try's bound, |v| kTurnError + 2^-85, and
// its margin for the rounding of lo folded into the constants.
[[gnu::always_inline]] inline double RoundTurn(DD v, bool& ok)
{
    const double e = std::fabs(v.hi) * (kTurnError * 1.0000001) + 0x1p-84;
    const double a = v.hi + (v.lo - e);
    const double b = v.hi + (v.lo + e);
    ok = a == b;
    return a;
}

// sin x (shift 0) or cos x (shift 64) for 2^-27 <= |x| < 2^20, rounded,
// when the first try decides it.
[[gnu::always_inline]] inline bool TurnFirstTry(double x, unsigned shift, double& out)
{
    const Turn t = ReducePi128(x);
    const DD v = TurnSin(t, TurnSeries(t), static_cast<unsigned>(t.n) + shift);
    bool ok;
    out = RoundTurn(v, ok);
    return ok;
}

}  // namespace

// Both of ax from one reduction and one split, when both first tries round.
bool FastBoth(double ax, bool negate, double& s, double& c)
{
    const Reduced red = ax < 0x1p26 ? QuickReduce(ax) : Reduce(ax);
    const QuickParts p = QuickSplit(red.r);
    const DD vs = QuickSin(p);
    const DD vc = QuickCos(p);
    bool oks, okc;
    const double rs = RoundOrFail(vs, std::fabs(vs.hi) * kQuickError + red.err, oks);
    const double rc = RoundOrFail(vc, std::fabs(vc.hi) * kQuickError + red.err, okc);
    if (!oks || !okc) return false;
    // sin and cos of (k + f) pi/2 from those of r = f pi/2.
    const int q = red.quadrant;
    const double sinAx = (q & 1) != 0 ? rc : rs;
    const double cosAx = (q & 1) != 0 ? rs : rc;
    s = ((q & 2) != 0) != negate ? -sinAx : sinAx;
    c = ((q + 1) & 2) != 0 ? -cosAx : cosAx;
    return true;
}

DD SinCosFirstTry(double x, bool cosine, double& err)
{
    const double ax = std::fabs(x);
    if (ax < 0x1p20) {
        const Turn t = ReducePi128(x);
        const DD v = TurnSin(t, TurnSeries(t), static_cast<unsigned>(t.n) + (cosine ? 64 : 0));
        err = std::fabs(v.hi) * kTurnError + 0x1p-85;
        return v;
    }
    const Reduced red = ax < 0x1p26 ? QuickReduce(ax) : Reduce(ax);
    const int q = (red.quadrant + (cosine ? 1 : 0)) & 3;
    DD v = QuickSinCos(red.r, (q & 1) != 0);
    if (((q & 2) != 0) != (!cosine && x < 0.0)) v = Neg(v);
    err = std::fabs(v.hi) * kQuickError + red.err;
    return v;
}

bool FastSin(double x, double& out)
{
    if (std::fabs(x) < 0x1p20 && TurnFirstTry(x, 0, out)) return true;
    return FastSinCos(std::fabs(x), 0, x < 0.0, out);
}

bool FastCos(double x, double& out)
{
    if (std::fabs(x) < 0x1p20 && TurnFirstTry(x, 64, out)) return true;
    return FastSinCos(std::fabs(x), 1, false, out);
}

double SlowSin(double x) { return SlowSinCos(std::fabs(x), 0, x < 0.0); }

double SlowCos(double x) { return SlowSinCos(std::fabs(x), 1, false); }

namespace {

// What the first try below 2^20 leaves, out of line so that it stays short.
[[gnu::noinline, gnu::cold]] double SinRest(double x)
{
    double r;
    if (FastSinCos(std::fabs(x), 0, x < 0.0, r)) return r;
    return SlowSin(x);
}

[[gnu::noinline, gnu::cold]] double CosRest(double x)
{
    double r;
    if (FastSinCos(std::fabs(x), 1, false, r)) return r;
    return SlowCos(x);
}

}  // namespace

}  // namespace quillform::crmath

namespace quillform {

double CrSin(double x)
{
    const double ax = std::fabs(x);
    if (ax < 0x1p20) {
        // Below 2^-26, x^3/6 is under half an ulp of x.
        if (ax < 0x1p-26) return x;
        double r;
        if (crmath::TurnFirstTry(x, 0, r)) return r;
    } else if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;  // infinity or NaN
    }
    return crmath::SinRest(x);
}

void CrSinCos(double x, double& s, double& c)
{
    const double ax = std::fabs(x);
    if (ax >= 0x1p-26 && ax < 0x1p20) {
        const crmath::Turn t = crmath::ReducePi128(x);
        const crmath::TurnParts p = crmath::TurnSeries(t);
        const auto j = static_cast<unsigned>(t.n);
        const crmath::DD vs = crmath::TurnSin(t, p, j);
        const crmath::DD vc = crmath::TurnSin(t, p, j + 64);
        bool oks, okc;
        const double rs = crmath::RoundTurn(vs, oks);
        const double rc = crmath::RoundTurn(vc, okc);
        s = oks ? rs : crmath::SinRest(x);
        c = okc ? rc : crmath::CosRest(x);
        return;
    }
    if (ax >= 0x1p-26 && ax <= 0x1.fffffffffffffp+1023 && crmath::FastBoth(ax, x < 0.0, s, c))
        return;
    s = CrSin(x);
    c = CrCos(x);
}

double CrCos(double x)
{
    const double ax = std::fabs(x);
    if (ax < 0x1p20) {
        // Below 2^-27, x^2/2 is under half an ulp below 1.
        if (ax < 0x1p-27) return 1.0;
        double r;
        if (crmath::TurnFirstTry(x, 64, r)) return r;
    } else if (!(ax <= 0x1.fffffffffffffp+1023)) {
        return x - x;
    }
    return crmath::CosRest(x);
}

}  // namespace quillform

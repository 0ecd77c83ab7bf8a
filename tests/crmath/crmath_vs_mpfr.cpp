// SPDX-License-Identifier: MIT
// The library's sine, cosine, arc cosine and arc tangent against MPFR's
// correctly rounded values: special and hard cases, then a seeded mix of
// random arguments over each whole domain. Both paths are checked: the
// functions as the library calls them, and the slow fixed-point path alone
// on every argument it can take. Prints, per function, the arguments tried,
// how many took the slow path, the misrounded results and the largest
// error in ulps; fails when any result is misrounded.
// Usage: crmath_vs_mpfr [random arguments per function] [seed]
#include <mpfr.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "geom/crmath.h"
#include "geom/crmath_detail.h"

namespace {

using quillform::crmath::FastAcos;
using quillform::crmath::FastAtan2;
using quillform::crmath::FastCos;
using quillform::crmath::FastSin;

// A SplitMix64 generator. The whole state is s, so a run is repeated exactly by giving the same
// seed. Changing the order or number of draws changes every argument drawn after that point.
struct Rng {
    std::uint64_t s;
    std::uint64_t Next()
    {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly, so the result is a multiple of 2^-53
    // from 0 to 1 - 2^-53 and never 1.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
    double Uniform(double a, double b) { return a + (b - a) * Unit(); }
    // Both ends are included: Int(0, 9) takes the draw modulo 10. Needs a <= b, and b - a + 1 must
    // fit an int.
    int Int(int a, int b)
    {
        return a + static_cast<int>(Next() % static_cast<std::uint64_t>(b - a + 1));
    }
    // Reinterprets 64 random bits, so the exponent field is uniform and infinities, NaNs,
    // subnormals and negative zero can all come out. Callers must accept them.
    double Bits()
    {
        const std::uint64_t b = Next();
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }
    // A random mantissa at 2^e, either sign.
    double Scaled(int e)
    {
        // Near the bottom of the range ldexp rounds to the subnormal grid: at e = -1074 the
        // magnitude is 2^-1074 or 2^-1073, never zero.
        const double m = std::ldexp(1.0 + Unit(), e);
        return (Next() & 1u) != 0 ? -m : m;
    }
    // Steps of a few ulps either way.
    double Nudge(double x)
    {
        // The sign of n picks the loop: at n = 3 only the first runs, at n = -2 only the second,
        // and at 0 x comes back unchanged.
        const int n = Int(-4, 4);
        for (int i = 0; i < n; ++i) x = std::nextafter(x, HUGE_VAL);
        for (int i = 0; i > n; --i) x = std::nextafter(x, -HUGE_VAL);
        return x;
    }
};

// The values index kNames, number the loop in main and enter each function's seed, so the enum and
// the name table must keep the same order. kFunctions is the count, not a function.
enum Fn { kSin, kCos, kAcos, kAtan2, kFunctions };
const char* const kNames[kFunctions] = {"sin", "cos", "acos", "atan2"};

// For sine and cosine one argument can add two to bad, once for the single function and once for
// the CrSinCos pair. maxUlp is raised only by misrounded results of the single functions, so it
// stays 0 when they all match.
struct Stats {
    std::uint64_t tried = 0, slow = 0, bad = 0, slowTried = 0, slowBad = 0;
    double maxUlp = 0.0;
};

// Shared scratch, set up in main before the first Check and cleared after the last. Inputs and the
// rounded result have 53 bits, so a double is stored exactly; g_hi and g_diff have 160 bits for
// measuring errors. Reference and UlpError both overwrite g_x and g_y.
mpfr_t g_x, g_y, g_r, g_hi, g_diff;

// Evaluates at the precision of r, so the same call serves the 53-bit reference and the 160-bit
// error measure. The returned ternary value tells on which side of the exact value the rounding
// fell; Reference needs it.
int Mpfr(Fn fn, mpfr_ptr r)
{
    switch (fn) {
    case kSin: return mpfr_sin(r, g_x, MPFR_RNDN);
    case kCos: return mpfr_cos(r, g_x, MPFR_RNDN);
    case kAcos: return mpfr_acos(r, g_x, MPFR_RNDN);
    default: return mpfr_atan2(r, g_y, g_x, MPFR_RNDN);
    }
}

// The correctly rounded double, subnormals on the double's grid.
double Reference(Fn fn, double y, double x)
{
    mpfr_set_d(g_x, x, MPFR_RNDN);
    mpfr_set_d(g_y, y, MPFR_RNDN);
    const int t = Mpfr(fn, g_r);
    // A subnormal result has fewer than 53 bits, so it is rounded a second time here. Passing the
    // ternary value t lets MPFR undo the effect of the first rounding on ties; without it the
    // reference could be off by one step. Relies on the exponent range set in main.
    mpfr_subnormalize(g_r, t, MPFR_RNDN);
    return mpfr_get_d(g_r, MPFR_RNDN);
}

// |got - exact| in ulps of the exact value.
double UlpError(Fn fn, double y, double x, double got)
{
    mpfr_set_d(g_x, x, MPFR_RNDN);
    mpfr_set_d(g_y, y, MPFR_RNDN);
    const mpfr_exp_t emin = mpfr_get_emin();
    // The narrow exponent range of main would make the small difference underflow, so the range is
    // opened for the measurement. It must be put back before returning, because Reference depends
    // on it.
    mpfr_set_emin(mpfr_get_emin_min());
    Mpfr(fn, g_hi);
    mpfr_sub_d(g_diff, g_hi, got, MPFR_RNDN);
    mpfr_abs(g_diff, g_diff, MPFR_RNDN);
    // One ulp is 2^(e - 52). For an exact value in [1, 2) e is 0 and the difference is multiplied
    // by 2^52. Below 2^-1022 the spacing of doubles stops shrinking at 2^-1074, hence the floor on
    // e, which also covers an exact zero.
    int e = std::ilogb(mpfr_get_d(g_hi, MPFR_RNDN));
    if (e < -1022) e = -1022;
    mpfr_mul_2si(g_diff, g_diff, 52 - e, MPFR_RNDN);
    const double u = mpfr_get_d(g_diff, MPFR_RNDN);
    mpfr_set_emin(emin);
    return u;
}

// Bitwise agreement except for NaNs, which match whatever their payload. The sign test is needed
// because 0.0 == -0.0 holds, yet a zero of the wrong sign must count as misrounded.
bool Same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

int g_reported = 0;

void Report(Fn fn, double y, double x, double got, double want, const char* path)
{
    // Prints at most twenty lines until main resets the counter for the next function. The counts
    // in Stats are not affected.
    if (g_reported++ >= 20) return;
    if (fn == kAtan2)
        std::printf("  %s(%a, %a) %s: %a, expected %a\n", kNames[fn], y, x, path, got, want);
    else
        std::printf("  %s(%a) %s: %a, expected %a\n", kNames[fn], x, path, got, want);
}

double Library(Fn fn, double y, double x)
{
    switch (fn) {
    case kSin: return quillform::CrSin(x);
    case kCos: return quillform::CrCos(x);
    case kAcos: return quillform::CrAcos(x);
    default: return quillform::CrAtan2(y, x);
    }
}

// Whether the fast path declines, for arguments it takes.
bool TakesSlowPath(Fn fn, double y, double x)
{
    // Only the return value of the fast function matters here; r is discarded. The range tests
    // come first in each condition, so the fast function is not called outside them, and a NaN
    // fails them too.
    double r;
    const double ax = std::fabs(x);
    switch (fn) {
    case kSin: return std::isfinite(x) && ax >= 0x1p-26 && !FastSin(x, r);
    case kCos: return std::isfinite(x) && ax >= 0x1p-27 && !FastCos(x, r);
    case kAcos: return ax >= 0x1p-56 && ax < 1.0 && !FastAcos(x, r);
    default:
        return std::isfinite(x) && std::isfinite(y) && x != 0.0 && y != 0.0 && !FastAtan2(y, x, r);
    }
}

// The slow path alone where it applies: false when it does not.
bool Slow(Fn fn, double y, double x, double& out)
{
    // When the result is false, out is left unset, so the caller must test the result before
    // reading it.
    const double ax = std::fabs(x);
    switch (fn) {
    case kSin:
        if (!std::isfinite(x) || ax < 0x1p-26) return false;
        out = quillform::crmath::SlowSin(x);
        return true;
    case kCos:
        if (!std::isfinite(x) || ax < 0x1p-27) return false;
        out = quillform::crmath::SlowCos(x);
        return true;
    case kAcos:
        if (!(ax >= 0x1p-56 && ax < 1.0)) return false;
        out = quillform::crmath::SlowAcos(x);
        return true;
    default: {
        if (!std::isfinite(x) || !std::isfinite(y) || x == 0.0 || y == 0.0) return false;
        // frexp gives true binary exponents for subnormals as well. With y = 2^100 and x = 1 they
        // are 101 and 1, a gap of 100, so the pair is left out; a gap of 64 is still tried.
        int ey, ex;
        std::frexp(y, &ey);
        std::frexp(x, &ex);
        if (std::abs(ey - ex) > 64) return false;
        out = quillform::crmath::SlowAtan2(y, x);
        return true;
    }
    }
}

// Compares up to three results with one reference: the library call, the CrSinCos pair for sine
// and cosine, and the slow path when asked for. Each mismatch is counted and the check goes on, so
// one failure does not hide another.
void Check(Fn fn, double y, double x, bool alsoSlow, Stats& s)
{
    const double want = Reference(fn, y, x);
    const double got = Library(fn, y, x);
    ++s.tried;
    // Runs the fast path a second time purely for the count; the comparison below does not depend
    // on it.
    if (TakesSlowPath(fn, y, x)) ++s.slow;
    if (!Same(got, want)) {
        ++s.bad;
        Report(fn, y, x, got, want, "");
        if (!std::isnan(got) && !std::isnan(want)) {
            const double u = UlpError(fn, y, x, got);
            if (u > s.maxUlp) s.maxUlp = u;
        } else {
            // Same has already accepted two NaNs, so exactly one side is NaN here and no distance
            // exists. Infinity makes the case stand out in the summary.
            s.maxUlp = std::numeric_limits<double>::infinity();
        }
    }
    // The pair from one reduction gives the same bits.
    if (fn == kSin || fn == kCos) {
        double ps, pc;
        quillform::CrSinCos(x, ps, pc);
        const double pair = fn == kSin ? ps : pc;
        if (!Same(pair, want)) {
            ++s.bad;
            Report(fn, y, x, pair, want, "(CrSinCos)");
        }
    }
    double slow;
    // Slow must run before the comparison, since it is what fills slow.
    if (alsoSlow && Slow(fn, y, x, slow)) {
        ++s.slowTried;
        if (!Same(slow, want)) {
            ++s.slowBad;
            Report(fn, y, x, slow, want, "(slow path)");
        }
    }
}

std::vector<double> SpecialValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             0x1p-1074,
                             0x1p-1060,
                             0x0.fffffffffffffp-1022,
                             0x1p-1022,
                             0x1p-60,
                             0x1p-56,
                             0x1.fffffffffffffp-27,
                             0x1p-26,
                             0x1p-27,
                             0x1.921fb54442d18p-1,
                             0x1.921fb54442d19p-1,
                             0.5,
                             1.0,
                             0x1.fffffffffffffp-1,
                             0x1.ffffffffffffep-1,
                             0x1.921fb54442d18p+0,
                             0x1.921fb54442d18p+1,
                             0x1.921fb54442d18p+2,
                             6.28318530718,
                             3.14159265359,
                             1.570796326795,
                             10.0,
                             1e6,
                             0x1p30,
                             0x1.fffffffffffffp+29,
                             1e22,
                             0x1p52,
                             0x1p53,
                             0x1p100,
                             0x1p500,
                             0x1p1000,
                             0x1p1023,
                             0x1.fffffffffffffp+1023,
                             inf,
                             std::numeric_limits<double>::quiet_NaN()};
    // The size is taken before the loop because push_back grows the vector. Negating the 36 values
    // gives 72, among them -0.0, and so 5184 ordered pairs for the arc tangent.
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    return v;
}

// One argument (or pair) of each function's random mix.
void RandomArgument(Fn fn, Rng& g, double& y, double& x)
{
    // Each kind has about one chance in ten, and a function gives a kind more weight by listing
    // several numbers for it. The one-argument functions leave y at 0.
    const int kind = g.Int(0, 9);
    y = 0.0;
    switch (fn) {
    case kSin:
    case kCos:
        switch (kind) {
        case 0:
        case 1: x = g.Bits(); break;
        case 2: x = g.Uniform(-6.3, 6.3); break;
        case 3: x = g.Uniform(-100.0, 100.0); break;
        case 4: x = g.Uniform(-1e6, 1e6); break;
        case 5: x = g.Scaled(g.Int(-30, 1)); break;
        case 6: x = g.Scaled(g.Int(20, 60)); break;
        default:  // near multiples of pi/2, some of them at the 12-digit pi
            // Close to a multiple of pi/2 either the sine or the cosine is almost zero, so the
            // argument reduction cancels most leading bits and needs many more digits of pi.
            x = g.Nudge(static_cast<double>(g.Int(1, 1 << 20)) *
                        (kind == 7 ? 1.570796326795 : 0x1.921fb54442d18p+0));
            if ((g.Next() & 1u) != 0) x = -x;
            break;
        }
        return;
    case kAcos:
        switch (kind) {
        // Many of these lie outside [-1, 1], where the arc cosine is NaN, so the NaN result is
        // checked as well.
        case 0: x = g.Bits(); break;
        case 1:
        case 2:
        case 3: x = g.Uniform(-1.0, 1.0); break;
        case 4:
        case 5: x = g.Scaled(g.Int(-60, -1)); break;
        case 6:
        // Crowds toward 1 at every scale. With an exponent of 0 the value is spread over the unit
        // interval; with -53 the subtraction rounds to either 1 or 1 - 2^-53.
        case 7: x = 1.0 - std::ldexp(g.Unit(), -g.Int(0, 53)); break;
        default: x = -(1.0 - std::ldexp(g.Unit(), -g.Int(0, 53))); break;
        }
        return;
    default:
        switch (kind) {
        case 0:
        case 1:
            y = g.Bits();
            x = g.Bits();
            break;
        case 2:
            y = g.Uniform(-10.0, 10.0);
            x = g.Uniform(-10.0, 10.0);
            break;
        case 3:
            y = g.Scaled(g.Int(-1074, 1023));
            x = g.Scaled(g.Int(-1074, 1023));
            break;
        case 4:  // ratios toward both extremes
            x = g.Scaled(g.Int(-200, 200));
            // With a shift of up to 1100 bits y can become subnormal or zero. The swap then turns
            // half of the tiny ratios into huge ones.
            y = std::ldexp(x, -g.Int(0, 1100)) * ((g.Next() & 1u) != 0 ? 1.0 : -1.0);
            if ((g.Next() & 1u) != 0) std::swap(x, y);
            break;
        case 5:  // near the diagonals
            x = g.Scaled(g.Int(-20, 20));
            y = g.Nudge(x) * ((g.Next() & 1u) != 0 ? 1.0 : -1.0);
            break;
        case 6:  // small integers
            y = g.Int(-50, 50);
            x = g.Int(-50, 50);
            break;
        case 7:  // an axis or a signed zero against anything
            y = g.Scaled(g.Int(-1074, 1023));
            // The product is always a zero: -1 gives -0.0, while 0 and 1 give +0.0. The random
            // negation evens out the signs, and the swap lets the zero be y as well as x.
            x = static_cast<double>(g.Int(-1, 1)) * 0.0;
            if ((g.Next() & 1u) != 0) x = -x;
            if ((g.Next() & 1u) != 0) std::swap(x, y);
            break;
        default:  // a unit circle point's coordinates, as an arc's bearings are
        {
            const double a = g.Uniform(-3.2, 3.2);
            y = std::sin(a) * g.Uniform(0.1, 1e4);
            // Dividing y by sin(a) recovers the radius, so x and y belong to the same circle. At a
            // = 0 this is 0/0, and the NaN is replaced by 1 on the next line.
            x = std::cos(a) * std::fabs(y / std::sin(a));
            if (!std::isfinite(x)) x = 1.0;
            break;
        }
        }
        return;
    }
}

// |v - exact| / bound over arguments of each first try, the largest seen:
// above 1 the claimed bound is wrong, and a rounding could be wrong with it.
double BoundRatio(double vhi, double vlo, mpfr_srcptr exact, double bound)
{
    // The two parts are subtracted one after the other at 300 bits, because adding vhi and vlo as
    // doubles would lose the low part that is being measured.
    mpfr_t d;
    mpfr_init2(d, 300);
    mpfr_sub_d(d, exact, vhi, MPFR_RNDN);
    mpfr_sub_d(d, d, vlo, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    mpfr_div_d(d, d, bound, MPFR_RNDN);
    // Rounded upward so that the conversion cannot make an error look smaller than it is.
    const double r = mpfr_get_d(d, MPFR_RNDU);
    mpfr_clear(d);
    return r;
}

// Tests the error bounds rather than the final rounding. Each slot of worst keeps the largest
// ratio of true error to claimed bound for one routine, in the order of the summary line.
bool CheckBounds(std::uint64_t count, std::uint64_t seed)
{
    mpfr_t x, e;
    mpfr_init2(x, 300);
    mpfr_init2(e, 300);
    const mpfr_exp_t emin = mpfr_get_emin();
    mpfr_set_emin(mpfr_get_emin_min());
    Rng g{seed ^ 0x5a5a5a5au};
    double worst[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (std::uint64_t i = 0; i < count; ++i) {
        // Sine and cosine of the same mix as above.
        double y, a;
        RandomArgument(kSin, g, y, a);
        if (std::isfinite(a) && std::fabs(a) >= 0x1p-26) {
            const bool cosine = (i & 1u) != 0;
            double err;
            // This err is an absolute bound and goes to BoundRatio as it is. The arc tangent
            // bounds below are relative and are first multiplied by the size of the result.
            const quillform::crmath::DD v = quillform::crmath::SinCosFirstTry(a, cosine, err);
            mpfr_set_d(x, a, MPFR_RNDN);
            if (cosine)
                mpfr_cos(e, x, MPFR_RNDN);
            else
                mpfr_sin(e, x, MPFR_RNDN);
            worst[0] = std::max(worst[0], BoundRatio(v.hi, v.lo, e, err));
        }
        // atan of a double-double in [2^-70, 1].
        const double hi =
            i % 4 == 0 ? std::ldexp(1.0 + g.Unit(), -g.Int(1, 70)) : g.Uniform(0x1p-70, 1.0);
        // Keeps the low part within half an ulp of hi. For hi = 0.75 ilogb is -1, the ulp is 2^-53
        // and lo stays within 2^-54 either way.
        const double lo = std::ldexp(g.Uniform(-0.5, 0.5), std::ilogb(hi) - 52);
        const quillform::crmath::DD t = quillform::crmath::FastTwoSum(hi, lo);
        mpfr_set_d(x, t.hi, MPFR_RNDN);
        mpfr_add_d(x, x, t.lo, MPFR_RNDN);
        // The argument is the exact sum of both parts, which fits easily in 300 bits. The value in
        // e serves the next two routines, so it must not be overwritten between them.
        mpfr_atan(e, x, MPFR_RNDN);
        const quillform::crmath::DD q = quillform::crmath::AtanFirstTry(t);
        worst[1] = std::max(
            worst[1],
            BoundRatio(q.hi, q.lo, e, std::fabs(q.hi) * quillform::crmath::kAtanFirstTryError));
        double rel;
        const quillform::crmath::DD d = quillform::crmath::AtanDD(t, rel);
        worst[2] = std::max(worst[2], BoundRatio(d.hi, d.lo, e, std::fabs(d.hi) * rel));
        // acos(1 - z) for z = 1 - a double in [15/16, 1).
        const double z = 1.0 - (1.0 - std::ldexp(g.Unit(), -g.Int(4, 53)));
        if (z > 0.0 && z <= 0.0625) {
            mpfr_set_d(x, 1.0 - z, MPFR_RNDN);
            mpfr_acos(e, x, MPFR_RNDN);
            const quillform::crmath::DD n = quillform::crmath::AcosNearOne(z);
            worst[3] = std::max(
                worst[3],
                BoundRatio(n.hi, n.lo, e, std::fabs(n.hi) * quillform::crmath::kAcosNearOneError));
        }
        // The arc cosine's table below 15/16: uniform, near the rows' ends
        // (j/128 +- 1/256) and near the region's ends.
        const double c = i % 3 == 0 ? g.Uniform(-0.9375, 0.9375)
                         : i % 3 == 1
                             ? (g.Int(-240, 239) + 0.5) / 256.0 + g.Uniform(-0x1p-20, 0x1p-20)
                             : (i % 2 == 0 ? 1.0 : -1.0) * g.Uniform(0.93, 0.9375);
        if (std::fabs(c) < 0.9375) {
            double err;
            const quillform::crmath::DD ac = quillform::crmath::AcosFirstTry(c, err);
            mpfr_set_d(x, c, MPFR_RNDN);
            mpfr_acos(e, x, MPFR_RNDN);
            worst[4] = std::max(worst[4], BoundRatio(ac.hi, ac.lo, e, err));
        }
        // atan(num/den), the two-argument arc tangent's first try: ratios
        // uniform, near the rows' ends (j/64 +- 1/128) and small.
        const double den = std::ldexp(1.0 + g.Unit(), g.Int(-400, 400));
        const double ratio = i % 3 == 0 ? g.Unit()
                             : i % 3 == 1
                                 ? (g.Int(0, 127) + 0.5) / 128.0 + g.Uniform(-0x1p-20, 0x1p-20)
                                 : std::ldexp(1.0 + g.Unit(), -g.Int(1, 59));
        // Keeps the ratio at or below 1. A draw of 0 gives num = 0, which the next test drops.
        const double num = std::min(den, den * ratio);
        if (num >= 0x1p-500 && num / den >= 0x1p-60) {
            double rel;
            const quillform::crmath::DD ar = quillform::crmath::AtanRatioFirstTry(num, den, rel);
            mpfr_set_d(x, num, MPFR_RNDN);
            mpfr_set_d(e, den, MPFR_RNDN);
            // x holds num and e holds den on entry; MPFR allows the result to overwrite an
            // operand.
            mpfr_atan2(e, x, e, MPFR_RNDN);
            worst[5] = std::max(worst[5], BoundRatio(ar.hi, ar.lo, e, std::fabs(ar.hi) * rel));
        }
    }
    mpfr_set_emin(emin);
    mpfr_clears(x, e, static_cast<mpfr_ptr>(nullptr));
    std::printf(
        "error against bound, largest: sin/cos first try %.3g, atan first try %.3g, "
        "atan double-double %.3g, acos near 1 %.3g, acos table %.3g, atan ratio %.3g\n",
        worst[0], worst[1], worst[2], worst[3], worst[4], worst[5]);
    bool ok = true;
    // Stricter than the bound itself: an error must stay under half of what is claimed, so a ratio
    // of 0.6 fails although the bound still holds.
    for (double w : worst) ok = ok && w < 0.5;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0, which leaves only the special values to be tried.
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261224;
    // MPFR mantissas lie in [1/2, 1), so the smallest subnormal 2^-1074 is 0.5 * 2^-1073 and the
    // largest double lies just below 2^1024. These limits give MPFR the range of a double.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_init2(g_x, 53);
    mpfr_init2(g_y, 53);
    mpfr_init2(g_r, 53);
    mpfr_init2(g_hi, 160);
    mpfr_init2(g_diff, 160);

    const std::vector<double> special = SpecialValues();
    bool failed = false;
    for (int f = 0; f < kFunctions; ++f) {
        const Fn fn = static_cast<Fn>(f);
        Stats s;
        g_reported = 0;
        for (double a : special) {
            if (fn == kAtan2) {
                for (double b : special) Check(fn, a, b, true, s);
            } else {
                Check(fn, 0.0, a, true, s);
            }
        }
        // Gives each function its own starting state and keeps neighbouring seeds apart: seed 1
        // uses 4 to 7, seed 2 uses 8 to 11.
        Rng g{seed * 4 + static_cast<std::uint64_t>(f)};
        for (std::uint64_t i = 0; i < count; ++i) {
            double y, x;
            RandomArgument(fn, g, y, x);
            // The slow path on one argument in sixteen: it is over a
            // hundred times slower.
            Check(fn, y, x, i % 16 == 0, s);
        }
        std::printf("%-5s %11" PRIu64 " arguments, %6" PRIu64 " by the slow path, %" PRIu64
                    " misrounded (largest error %.3g ulp); slow path alone: %" PRIu64
                    " arguments, %" PRIu64 " misrounded\n",
                    kNames[f], s.tried, s.slow, s.bad, s.maxUlp, s.slowTried, s.slowBad);
        if (s.bad != 0 || s.slowBad != 0) failed = true;
    }
    // Runs even after a misrounding, so the bounds are always printed. By default it takes 25000
    // rounds.
    if (!CheckBounds(count / 8, seed)) failed = true;
    mpfr_clears(g_x, g_y, g_r, g_hi, g_diff, static_cast<mpfr_ptr>(nullptr));
    return failed ? 1 : 0;
}

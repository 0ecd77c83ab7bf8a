// SPDX-License-Identifier: MIT
// Small per-call functions as a host reaches them, against the same
// arithmetic written inline:
//   BM_NormalizeOrdinal / BM_NormalizeInline      ordinal 6 through QuillformOrdinal
//   BM_PtDistanceOrdinal / BM_PtDistanceInline    ordinal 5 through QuillformOrdinal
//   BM_PtOnLine / BM_PtOnLineInline               CLine::PtOnLine
//   BM_PtOnArc / BM_PtOnArcInline                 CArc::PtOnArc
// Each processes the same 4,096 inputs per iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geom/constants.h"
#include "geom/crmath.h"
#include "quillform/quillform.h"

namespace {

// Fixes the batch size for both halves of a pair, so their times compare directly. Inputs are
// built before the timed loop, and both halves use the same seeds, so they see identical points.
constexpr int kInputs = 4096;

std::vector<point> Points(unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(-2.0, 2.0);
    std::vector<point> pts(kInputs);
    // Braced initialisers are evaluated left to right, so x is drawn before y and a seed gives the
    // same sequence of points on every call.
    for (point& p : pts) p = point{d(rng), d(rng), 0.0};
    return pts;
}

// Fn is a plain function type, such as decltype(Normalize). The cast checks nothing, so the caller
// must pair each number with the matching signature.
template <typename Fn>
Fn* Ordinal(unsigned n)
{
    return reinterpret_cast<Fn*>(QuillformOrdinal(n));
}

void BM_NormalizeOrdinal(benchmark::State& state)
{
    // Looked up once, outside the loop, so the timing covers the call through the pointer and not
    // the lookup.
    auto* normalize = Ordinal<decltype(Normalize)>(6);
    const std::vector<point> in = Points(1);
    for (auto _ : state)
        for (point p : in) {
            benchmark::DoNotOptimize(normalize(&p));
            // p is a copy of the input, so a change made through the pointer never reaches the
            // next iteration; this keeps the final value from being discarded as unused.
            benchmark::DoNotOptimize(p);
        }
    state.SetItemsProcessed(state.iterations() * kInputs);
}

void BM_NormalizeInline(benchmark::State& state)
{
    const std::vector<point> in = Points(1);
    for (auto _ : state)
        for (point p : in) {
            const double len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            int ok = 0;
            // The upper bound is the largest finite double, so an infinite length fails, and a NaN
            // fails both comparisons. Those and near-zero lengths give the zero vector and ok = 0.
            // For (-1.5, -2, 0), len is 2.5 and r is 0.4, giving (-0.6, -0.8, 0).
            if (len > 1e-9 && len <= 1.7976931348623157e308) {
                const double r = 1.0 / len;
                p.x *= r;
                p.y *= r;
                p.z *= r;
                ok = 1;
            } else {
                p = point{0.0, 0.0, 0.0};
            }
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(p);
        }
    state.SetItemsProcessed(state.iterations() * kInputs);
}

void BM_PtDistanceOrdinal(benchmark::State& state)
{
    auto* distance = Ordinal<decltype(PtDistance)>(5);
    const std::vector<point> a = Points(2), b = Points(3);
    for (auto _ : state)
        for (int i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(distance(&a[i], &b[i]));
    state.SetItemsProcessed(state.iterations() * kInputs);
}

void BM_PtDistanceInline(benchmark::State& state)
{
    const std::vector<point> a = Points(2), b = Points(3);
    for (auto _ : state)
        for (int i = 0; i < kInputs; ++i) {
            const double dx = b[i].x - a[i].x, dy = b[i].y - a[i].y, dz = b[i].z - a[i].z;
            benchmark::DoNotOptimize(std::sqrt(dx * dx + dy * dy + dz * dz));
        }
    state.SetItemsProcessed(state.iterations() * kInputs);
}

// Points on, near and off the line from (-1, -1) to (1, 1).
std::vector<point> LinePoints()
{
    std::vector<point> pts = Points(4);
    // Even entries move onto y = x within the segment: x = 1.2 becomes (0.6, 0.6). Odd entries
    // stay scattered over the square.
    for (int i = 0; i < kInputs; i += 2) pts[i] = point{pts[i].x * 0.5, pts[i].x * 0.5, 0.0};
    return pts;
}

void BM_PtOnLine(benchmark::State& state)
{
    CLine line;
    line.m_ptStart = point{-1.0, -1.0, 0.0};
    line.m_ptEnd = point{1.0, 1.0, 0.0};
    const std::vector<point> pts = LinePoints();
    for (auto _ : state)
        for (const point& p : pts) benchmark::DoNotOptimize(line.PtOnLine(&p));
    state.SetItemsProcessed(state.iterations() * kInputs);
}

double Distance(const point& a, const point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void BM_PtOnLineInline(benchmark::State& state)
{
    const point s{-1.0, -1.0, 0.0}, e{1.0, 1.0, 0.0};
    const std::vector<point> pts = LinePoints();
    for (auto _ : state)
        for (const point& p : pts) {
            const double dz = e.z - s.z, dy = e.y - s.y, dx = e.x - s.x;
            const double len = std::sqrt(dz * dz + dy * dy + dx * dx);
            const double ds = Distance(s, p), de = Distance(e, p);
            // The two distances add up to the length only on the segment itself. At (0.6, 0.6)
            // they are about 2.263 and 0.566, matching 2.828; at (1.5, 1.5), past the end, they
            // sum to about 4.243 and miss. Near the middle, the 1e-9 slack admits a sideways
            // offset of roughly 3.8e-5.
            benchmark::DoNotOptimize(ds < 1e-9 || de < 1e-9 || std::fabs((de + ds) - len) <= 1e-9);
        }
    state.SetItemsProcessed(state.iterations() * kInputs);
}

// Points on the unit circle at random bearings, half of them off it.
std::vector<point> ArcPoints()
{
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> a(0.0, 6.283185307179586);
    std::vector<point> pts(kInputs);
    for (int i = 0; i < kInputs; ++i) {
        // Radius 1.5 is far outside the 1e-5 tolerance of the inline test, so odd entries miss
        // whatever their bearing.
        const double r = i % 2 == 0 ? 1.0 : 1.5;
        const double t = a(rng);
        pts[i] = point{r * std::cos(t), r * std::sin(t), 0.0};
    }
    return pts;
}

void BM_PtOnArc(benchmark::State& state)
{
    CArc arc;
    arc.m_dRadius = 1.0;
    arc.m_ptStart = point{1.0, 0.0, 0.0};
    arc.m_ptEnd = point{-1.0, 0.0, 0.0};
    arc.m_cArcDir = 3;
    // Called after the radius, end points and direction are set, since the angles depend on them.
    arc.GetAngle();
    const std::vector<point> pts = ArcPoints();
    for (auto _ : state)
        for (const point& p : pts) benchmark::DoNotOptimize(arc.PtOnArc(&p));
    state.SetItemsProcessed(state.iterations() * kInputs);
}

void BM_PtOnArcInline(benchmark::State& state)
{
    // The same upper half circle as bearings 0 to pi, centred on the origin, so p serves directly
    // as the offset from the centre.
    const double s = 0.0, e = 3.141592653589793, r = 1.0;
    const std::vector<point> pts = ArcPoints();
    for (auto _ : state)
        for (const point& p : pts) {
            bool hit = false;
            if (std::fabs(p.z) <= 1e-5) {
                const double d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
                // Points off the circle leave here, so half the inputs never pay for the
                // arctangent.
                if (!(d > r + 1e-5 || d < r - 1e-5)) {
                    double a = quillform::CrAtan2(p.y, p.x);
                    // The arctangent is negative below the x axis; a full turn brings it into the
                    // range of s and e. A bearing of -pi/2 becomes about 4.712, beyond e, and
                    // misses.
                    if (a < 0.0) a += quillform::TWO_PI;
                    // The comparisons are strict, so the small slack is what lets a bearing of
                    // exactly 0 or pi count as a hit.
                    hit = s - 1e-15 < a && a < e + 1e-15;
                }
            }
            benchmark::DoNotOptimize(hit);
        }
    state.SetItemsProcessed(state.iterations() * kInputs);
}

BENCHMARK(BM_NormalizeOrdinal);
BENCHMARK(BM_NormalizeInline);
BENCHMARK(BM_PtDistanceOrdinal);
BENCHMARK(BM_PtDistanceInline);
BENCHMARK(BM_PtOnLine);
BENCHMARK(BM_PtOnLineInline);
BENCHMARK(BM_PtOnArc);
BENCHMARK(BM_PtOnArcInline);

}  // namespace

// Stands outside the unnamed namespace because it defines the program's main, which must have
// external linkage.
BENCHMARK_MAIN();

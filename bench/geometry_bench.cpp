// SPDX-License-Identifier: MIT
// Arc tessellation, inverse point transform and line/triangle hit, each
// beside a peer doing the same work, with the time ratios printed at the end.
//
//   ArcToPoints/library/N   vs ArcToPoints/whole/N     (N points per array)
//                           and ArcToPoints/sincos/N
//   InvTransformPoint/library vs InvTransformPoint/eigen (Matrix4d::inverse())
//   LineHitTriangle/library vs LineHitTriangle/moller_trumbore
//
// Ratio = library CPU time / peer CPU time for the same work: above 1 the
// library is that many times slower, below 1 faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#if __has_include(<Eigen/Dense>)
#include <Eigen/Dense>
#define QF_HAVE_EIGEN 1
#else
#define QF_HAVE_EIGEN 0
#endif

#include "geom/crmath.h"
#include "quillform/arc.h"
#include "quillform/functions.h"

namespace {

// ---------------------------------------------------------------------------
// Arc tessellation

// A half turn of radius 1 about the origin, and the tolerance for which its
// array holds `points` entries: n = points - 2 whole chord angles, so the
// chord angle 2h is put at pi / (n + 0.5) and the tolerance is the height of
// a chord of that angle, 1 - cos h.
struct ArcCase {
    CArc arc;
    double tolerance = 0.0;
    int n = 0;
    double step = 0.0;
};

void SetUpArc(ArcCase& c, int points)
{
    c.arc.m_ptCenter = point{0, 0, 0};
    c.arc.m_dRadius = 1.0;
    c.arc.m_ptStart = point{1, 0, 0};
    c.arc.m_ptEnd = point{-1, 0, 0};
    c.arc.m_cArcDir = 3;
    c.arc.GetAngle();
    c.n = points - 2;
    c.tolerance = 1.0 - std::cos(3.141592653589793 / (2.0 * c.n + 1.0));
    c.step = 2.0 * quillform::CrAcos(1.0 - c.tolerance / c.arc.m_dRadius);
}

// The peer: the same points from a bare loop calling the same sine and
// cosine pair, into a block of the same size from the same allocator family, with
// the count and step known in advance.
point* SinCosPoints(const ArcCase& c)
{
    const CArc& a = c.arc;
    point* pts = static_cast<point*>(::operator new(sizeof(point) * (c.n + 2)));
    pts[0] = a.m_ptStart;
    for (int i = 1; i <= c.n; ++i) {
        const double angle = a.m_dStAngle + i * c.step;
        double s, co;
        quillform::CrSinCos(angle, s, co);
        pts[i] = point{a.m_ptCenter.x + a.m_dRadius * co, a.m_ptCenter.y + a.m_dRadius * s,
                       a.m_ptStart.z};
    }
    pts[c.n + 1] = a.m_ptEnd;
    return pts;
}

// The peer that does the function's whole work: the chord half-angle from
// the tolerance (arc cosine), the chord count from the sweep (quotient and
// floor), the allocation, then the same points from the same sine and
// cosine pair.
point* WholePoints(const CArc& a, double tolerance, int* count)
{
    const double r = a.m_dRadius;
    const double h = quillform::CrAcos(1.0 - tolerance / r);
    const double chords = std::fabs(a.m_dSweep) / (2.0 * h);
    const int n = std::isfinite(chords) ? static_cast<int>(std::floor(chords)) : 0;
    *count = n + 1;
    point* pts = static_cast<point*>(::operator new(sizeof(point) * (n + 2)));
    pts[0] = a.m_ptStart;
    const double step = 2.0 * h * (a.m_dSweep / std::fabs(a.m_dSweep));
    for (int i = 1; i <= n; ++i) {
        const double angle = a.m_dStAngle + i * step;
        double sn, cs;
        quillform::CrSinCos(angle, sn, cs);
        pts[i] = point{a.m_ptCenter.x + r * cs, a.m_ptCenter.y + r * sn, a.m_ptStart.z};
    }
    pts[n + 1] = a.m_ptEnd;
    return pts;
}

void BM_ArcToPointsLibrary(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    ArcCase c;
    SetUpArc(c, points);
    int count = 0;
    point* check = ArcToPoints(&c.arc, &count, c.tolerance);
    point* peer = SinCosPoints(c);
    const bool ok = check != nullptr && count + 1 == points &&
                    std::memcmp(check, peer, sizeof(point) * points) == 0;
    ::operator delete(check);
    ::operator delete(peer);
    if (!ok) {
        state.SkipWithError("ArcToPoints does not give the expected points");
        return;
    }
    for (auto _ : state) {
        point* pts = ArcToPoints(&c.arc, &count, c.tolerance);
        benchmark::DoNotOptimize(std::as_const(pts));
        benchmark::ClobberMemory();
        ::operator delete(pts);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_ArcToPointsSinCos(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    ArcCase c;
    SetUpArc(c, points);
    for (auto _ : state) {
        point* pts = SinCosPoints(c);
        benchmark::DoNotOptimize(std::as_const(pts));
        benchmark::ClobberMemory();
        ::operator delete(pts);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_ArcToPointsWhole(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    ArcCase c;
    SetUpArc(c, points);
    int count = 0;
    point* check = WholePoints(c.arc, c.tolerance, &count);
    point* peer = SinCosPoints(c);
    const bool ok = count + 1 == points && std::memcmp(check, peer, sizeof(point) * points) == 0;
    ::operator delete(check);
    ::operator delete(peer);
    if (!ok) {
        state.SkipWithError("the whole-work peer does not give the expected points");
        return;
    }
    for (auto _ : state) {
        point* pts = WholePoints(c.arc, c.tolerance, &count);
        benchmark::DoNotOptimize(std::as_const(pts));
        benchmark::ClobberMemory();
        ::operator delete(pts);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

// ---------------------------------------------------------------------------
// Inverse point transform

constexpr int kScenes = 1024;

struct TransformScene {
    double m[16];
    point in;
};

// Well-conditioned matrices: random entries in [-1, 1] with 3 added on the
// diagonal; every other one affine (bottom row 0, 0, 0, 1).
std::vector<TransformScene> TransformScenes()
{
    std::mt19937_64 rng(2718);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    std::vector<TransformScene> scenes(kScenes);
    for (int s = 0; s < kScenes; ++s) {
        TransformScene& t = scenes[s];
        for (int k = 0; k < 16; ++k) t.m[k] = value(rng) + (k % 5 == 0 ? 3.0 : 0.0);
        if (s % 2 == 0) {
            t.m[3] = t.m[7] = t.m[11] = 0.0;
            t.m[15] = 1.0;
        }
        t.in = point{coord(rng), coord(rng), coord(rng)};
    }
    return scenes;
}

void BM_InvTransformPointLibrary(benchmark::State& state)
{
    const std::vector<TransformScene> scenes = TransformScenes();
    point out{};
    for (auto _ : state) {
        for (const TransformScene& t : scenes) {
            benchmark::DoNotOptimize(InvTransformPoint(&t.in, &out, t.m));
            benchmark::DoNotOptimize(std::as_const(out));
        }
    }
    state.SetItemsProcessed(state.iterations() * kScenes);
}

#if QF_HAVE_EIGEN
void EigenInvTransform(const TransformScene& t, point* out)
{
    const Eigen::Matrix4d inverse = Eigen::Map<const Eigen::Matrix4d>(t.m).inverse();
    TransformPoint(&t.in, inverse.data(), out);
}

void BM_InvTransformPointEigen(benchmark::State& state)
{
    const std::vector<TransformScene> scenes = TransformScenes();
    // Both ways must map every point to the same place (up to rounding).
    for (const TransformScene& t : scenes) {
        point a{}, b{};
        InvTransformPoint(&t.in, &a, t.m);
        EigenInvTransform(t, &b);
        const double scale = 1e-9 * (1.0 + std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z));
        if (!(std::fabs(a.x - b.x) <= scale && std::fabs(a.y - b.y) <= scale &&
              std::fabs(a.z - b.z) <= scale)) {
            state.SkipWithError("InvTransformPoint and Eigen disagree");
            return;
        }
    }
    point out{};
    for (auto _ : state) {
        for (const TransformScene& t : scenes) {
            EigenInvTransform(t, &out);
            benchmark::DoNotOptimize(std::as_const(out));
        }
    }
    state.SetItemsProcessed(state.iterations() * kScenes);
}
#endif

// ---------------------------------------------------------------------------
// Line / triangle hit

struct HitScene {
    point p, q, a, b, c;
};

// Triangles of area at least 0.5 and lines in random directions through a
// point of the plane that is inside (half the scenes) or outside by a
// barycentric margin of 0.01, so both tests must agree on every scene.
std::vector<HitScene> HitScenes()
{
    std::mt19937_64 rng(1414);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> along(-3.0, 3.0);
    std::vector<HitScene> scenes;
    while (static_cast<int>(scenes.size()) < kScenes) {
        HitScene s;
        s.a = {coord(rng), coord(rng), coord(rng)};
        s.b = {coord(rng), coord(rng), coord(rng)};
        s.c = {coord(rng), coord(rng), coord(rng)};
        if (TriangleArea(&s.a, &s.b, &s.c) < 0.5) continue;
        double u = unit(rng), v = unit(rng);
        if (scenes.size() % 2 == 0) {
            if (u + v > 1.0) u = 1.0 - u, v = 1.0 - v;
            u = 0.01 + 0.97 * u;
            v = 0.01 + 0.97 * v;
        } else {
            v = 1.01 - u + v;
        }
        const point x{s.a.x + u * (s.b.x - s.a.x) + v * (s.c.x - s.a.x),
                      s.a.y + u * (s.b.y - s.a.y) + v * (s.c.y - s.a.y),
                      s.a.z + u * (s.b.z - s.a.z) + v * (s.c.z - s.a.z)};
        const point dir{coord(rng), coord(rng), coord(rng)};
        const double tp = along(rng), tq = tp + 1.0 + unit(rng);
        s.p = {x.x + tp * dir.x, x.y + tp * dir.y, x.z + tp * dir.z};
        s.q = {x.x + tq * dir.x, x.y + tq * dir.y, x.z + tq * dir.z};
        // Keep the line well away from parallel to the plane.
        point ab = VectorSub(s.b, s.a), ac = VectorSub(s.c, s.a), n;
        UnitCross(&ab, &ac, &n);
        const point pq = VectorSub(s.q, s.p);
        if (std::fabs(n.x * pq.x + n.y * pq.y + n.z * pq.z) < 0.1) continue;
        scenes.push_back(s);
    }
    return scenes;
}

// Moller-Trumbore on the unbounded line through p and q: barycentric u, v
// from two cross products and one reciprocal; out is written on a hit.
int MollerTrumbore(const point& p, const point& q, const point& a, const point& b, const point& c,
                   point* out)
{
    const double e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
    const double e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    const double px = dy * e2z - dz * e2y, py = dz * e2x - dx * e2z, pz = dx * e2y - dy * e2x;
    const double det = e1x * px + e1y * py + e1z * pz;
    if (std::fabs(det) < 1e-12) return 0;
    const double inv = 1.0 / det;
    const double tx = p.x - a.x, ty = p.y - a.y, tz = p.z - a.z;
    const double u = (tx * px + ty * py + tz * pz) * inv;
    if (u < 0.0 || u > 1.0) return 0;
    const double qx = ty * e1z - tz * e1y, qy = tz * e1x - tx * e1z, qz = tx * e1y - ty * e1x;
    const double v = (dx * qx + dy * qy + dz * qz) * inv;
    if (v < 0.0 || u + v > 1.0) return 0;
    const double t = (e2x * qx + e2y * qy + e2z * qz) * inv;
    out->x = p.x + t * dx;
    out->y = p.y + t * dy;
    out->z = p.z + t * dz;
    return 1;
}

void BM_LineHitTriangleLibrary(benchmark::State& state)
{
    const std::vector<HitScene> scenes = HitScenes();
    point out{};
    for (auto _ : state) {
        int hits = 0;
        for (const HitScene& s : scenes)
            hits += LineHitTriangle(&s.p, &s.q, &s.a, &s.b, &s.c, &out);
        benchmark::DoNotOptimize(std::as_const(hits));
        benchmark::DoNotOptimize(std::as_const(out));
    }
    state.SetItemsProcessed(state.iterations() * kScenes);
}

void BM_LineHitTriangleMollerTrumbore(benchmark::State& state)
{
    const std::vector<HitScene> scenes = HitScenes();
    int disagree = 0, hits = 0;
    for (const HitScene& s : scenes) {
        point a{}, b{};
        const int ra = LineHitTriangle(&s.p, &s.q, &s.a, &s.b, &s.c, &a);
        const int rb = MollerTrumbore(s.p, s.q, s.a, s.b, s.c, &b);
        disagree += ra != rb;
        hits += ra;
    }
    if (disagree != 0 || hits != kScenes / 2) {
        state.SkipWithError("LineHitTriangle and Moller-Trumbore disagree");
        return;
    }
    point out{};
    for (auto _ : state) {
        int h = 0;
        for (const HitScene& s : scenes) h += MollerTrumbore(s.p, s.q, s.a, s.b, s.c, &out);
        benchmark::DoNotOptimize(std::as_const(h));
        benchmark::DoNotOptimize(std::as_const(out));
    }
    state.SetItemsProcessed(state.iterations() * kScenes);
}

// ---------------------------------------------------------------------------
// Ratios

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                m_times[r.benchmark_name()].push_back(r.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }

    // The median CPU time of a benchmark's runs, or 0 when it did not run.
    double Median(const std::string& name) const
    {
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) return 0.0;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    for (int points : {10, 100, 10000}) {
        benchmark::RegisterBenchmark("ArcToPoints/library", BM_ArcToPointsLibrary)->Arg(points);
        benchmark::RegisterBenchmark("ArcToPoints/whole", BM_ArcToPointsWhole)->Arg(points);
        benchmark::RegisterBenchmark("ArcToPoints/sincos", BM_ArcToPointsSinCos)->Arg(points);
    }
    benchmark::RegisterBenchmark("InvTransformPoint/library", BM_InvTransformPointLibrary);
#if QF_HAVE_EIGEN
    benchmark::RegisterBenchmark("InvTransformPoint/eigen", BM_InvTransformPointEigen);
#endif
    benchmark::RegisterBenchmark("LineHitTriangle/library", BM_LineHitTriangleLibrary);
    benchmark::RegisterBenchmark("LineHitTriangle/moller_trumbore",
                                 BM_LineHitTriangleMollerTrumbore);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::pair<std::string, std::string> pairs[] = {
        {"ArcToPoints/library/10", "ArcToPoints/whole/10"},
        {"ArcToPoints/library/100", "ArcToPoints/whole/100"},
        {"ArcToPoints/library/10000", "ArcToPoints/whole/10000"},
        {"ArcToPoints/library/10", "ArcToPoints/sincos/10"},
        {"InvTransformPoint/library", "InvTransformPoint/eigen"},
        {"LineHitTriangle/library", "LineHitTriangle/moller_trumbore"},
    };
    std::printf(
        "\nRatio = library CPU time / peer CPU time for the same work"
        " (above 1: the library is slower by that factor)\n");
    for (const auto& [lib, peer] : pairs) {
        const double a = reporter.Median(lib), b = reporter.Median(peer);
        if (a > 0.0 && b > 0.0)
            std::printf("  %-28s / %-32s %8.3f\n", lib.c_str(), peer.c_str(), a / b);
        else
            std::printf("  %-28s / %-32s   (not run)\n", lib.c_str(), peer.c_str());
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// ArcToPoints: the chord count, every point of the array, the bound on the
// count, refused allocations, and a measured chord height over many arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <limits>
#include <new>
#include <random>
#include <vector>

#include "alloc_hooks.h"
#include "geom/crmath.h"
#include "quillform/arc.h"
#include "quillform/functions.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

constexpr double kTwoPi12 = 6.28318530718;  // the library's 2 PI
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An arc about c through start and end, with its angles derived.
void SetArc(CArc& arc, point c, double r, point start, point end, int code)
{
    arc.m_ptCenter = c;
    arc.m_dRadius = r;
    arc.m_ptStart = start;
    arc.m_ptEnd = end;
    arc.m_cArcDir = static_cast<std::int8_t>(code);
    arc.GetAngle();
}

// The array as the tessellation is defined: n whole chord angles 2h in the
// sweep, h = acos(1 - tolerance / r); entry i at its own angle
// start angle + i * step; the two ends copied.
std::vector<point> Reference(const CArc& arc, double tolerance)
{
    const double r = arc.m_dRadius;
    const double h = quillform::CrAcos(1.0 - tolerance / r);
    const double q = std::fabs(arc.m_dSweep) / (2.0 * h);
    const long n = std::isfinite(q) ? static_cast<long>(std::floor(q)) : 0;
    std::vector<point> pts;
    pts.push_back(arc.m_ptStart);
    const double step = 2.0 * h * (arc.m_dSweep / std::fabs(arc.m_dSweep));
    for (long i = 1; i <= n; ++i) {
        const double angle = arc.m_dStAngle + static_cast<double>(i) * step;
        pts.push_back(point{arc.m_ptCenter.x + r * quillform::CrCos(angle),
                            arc.m_ptCenter.y + r * quillform::CrSin(angle), arc.m_ptStart.z});
    }
    pts.push_back(arc.m_ptEnd);
    return pts;
}

// Calls ArcToPoints and checks count and every entry against Reference.
void ExpectArray(const CArc& arc, double tolerance, int expected_count)
{
    int count = -7;
    point* pts = ArcToPoints(&arc, &count, tolerance);
    ASSERT_NE(pts, nullptr);
    EXPECT_EQ(count, expected_count);
    const std::vector<point> ref = Reference(arc, tolerance);
    ASSERT_EQ(ref.size(), static_cast<std::size_t>(expected_count) + 1);
    if (count == expected_count) {
        for (int i = 0; i <= count; ++i)
            EXPECT_TRUE(SameBits(pts[i], ref[i])) << "entry " << i << " of " << count;
    }
    ::operator delete(pts);
}

class ArcToPointsTest : public ::testing::Test {
protected:
    // Half turn about the origin from (1, 0, 0) to (-1, 0, 0), radius 1.
    void HalfTurn(int code) { SetArc(arc, {0, 0, 0}, 1.0, {1, 0, 0}, {-1, 0, 0}, code); }
    void FullTurn() { SetArc(arc, {0, 0, 0}, 1.0, {1, 0, 0}, {1, 0, 0}, 3); }
    CArc arc;
};

TEST_F(ArcToPointsTest, HalfTurnCounterClockwise)
{
    HalfTurn(3);
    ASSERT_EQ(arc.m_dSweep, 3.141592653589793);
    int count = 0;
    point* pts = ArcToPoints(&arc, &count, 0.1);
    ASSERT_NE(pts, nullptr);
    ASSERT_EQ(count, 4);
    // The five points of the half turn, to four digits.
    const point approx[5] = {
        {1, 0, 0}, {0.62, 0.7846, 0}, {-0.2312, 0.9729, 0}, {-0.9067, 0.4218, 0}, {-1, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(pts[i].x, approx[i].x, 1e-4) << i;
        EXPECT_NEAR(pts[i].y, approx[i].y, 1e-4) << i;
        EXPECT_EQ(pts[i].z, 0.0) << i;
    }
    EXPECT_TRUE(SameBits(pts[0], arc.m_ptStart));
    EXPECT_TRUE(SameBits(pts[4], arc.m_ptEnd));
    ::operator delete(pts);
    ExpectArray(arc, 0.1, 4);  // and to the last bit
}

TEST_F(ArcToPointsTest, HalfTurnClockwiseMirrorsToNegativeY)
{
    HalfTurn(3);
    int ccw_count = 0;
    point* ccw = ArcToPoints(&arc, &ccw_count, 0.1);
    ASSERT_NE(ccw, nullptr);

    HalfTurn(2);
    EXPECT_EQ(arc.m_dSweep, -(kTwoPi12 - 3.141592653589793));
    int count = 0;
    point* pts = ArcToPoints(&arc, &count, 0.1);
    ASSERT_NE(pts, nullptr);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(ccw_count, 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_LT(pts[i].y, 0.0) << i;
        EXPECT_NEAR(pts[i].x, ccw[i].x, 1e-15) << i;
        EXPECT_NEAR(pts[i].y, -ccw[i].y, 1e-15) << i;
    }
    ::operator delete(ccw);
    ::operator delete(pts);
    ExpectArray(arc, 0.1, 4);
}

TEST_F(ArcToPointsTest, FullTurnStartsAndEndsOnTheStartPoint)
{
    FullTurn();
    ASSERT_EQ(arc.m_dSweep, kTwoPi12);
    int count = 0;
    point* pts = ArcToPoints(&arc, &count, 0.1);
    ASSERT_NE(pts, nullptr);
    ASSERT_EQ(count, 7);
    EXPECT_TRUE(SameBits(pts[0], point{1, 0, 0}));
    EXPECT_TRUE(SameBits(pts[7], point{1, 0, 0}));
    ::operator delete(pts);
    ExpectArray(arc, 0.1, 7);
}

// Each case: a tolerance for which |sweep| / (2h) is not a finite number
// (h = 0 or acos of a value outside [-1, 1]), or a radius that makes it so.
TEST_F(ArcToPointsTest, NoUsableChordAngleGivesOneChord)
{
    struct Case {
        const char* what;
        double radius;
        double tolerance;
    };
    const Case cases[] = {
        {"tolerance 0", 1.0, 0.0},
        {"tolerance lost against the radius", 1.0, 1e-17},
        {"tolerance above twice the radius", 1.0, 2.5},
        {"negative tolerance", 1.0, -0.1},
        {"NaN tolerance", 1.0, kNaN},
        {"infinite tolerance", 1.0, kInf},
        {"radius 0", 0.0, 0.1},
        {"radius 0, tolerance 0", 0.0, 0.0},
        {"negative radius", -1.0, 0.1},
        {"NaN radius", kNaN, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int code : {2, 3}) {
            HalfTurn(code);
            arc.m_dRadius = c.radius;
            int count = -1;
            point* pts = ArcToPoints(&arc, &count, c.tolerance);
            ASSERT_NE(pts, nullptr);
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(SameBits(pts[0], arc.m_ptStart));
            EXPECT_TRUE(SameBits(pts[1], arc.m_ptEnd));
            ::operator delete(pts);
        }
    }
}

TEST_F(ArcToPointsTest, SweepThatIsNotFiniteGivesOneChord)
{
    HalfTurn(3);
    for (double sweep : {kInf, -kInf, kNaN, 0.0, -0.0}) {
        SCOPED_TRACE(sweep);
        arc.m_dSweep = sweep;
        int count = -1;
        point* pts = ArcToPoints(&arc, &count, 0.1);
        ASSERT_NE(pts, nullptr);
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(SameBits(pts[0], arc.m_ptStart));
        EXPECT_TRUE(SameBits(pts[1], arc.m_ptEnd));
        ::operator delete(pts);
    }
}

TEST_F(ArcToPointsTest, ToleranceOfExactlyTwiceTheRadius)
{
    // h = acos(-1) = pi: a chord angle of a full turn.
    HalfTurn(3);
    ExpectArray(arc, 2.0, 1);

    // 2 PI with the 12-digit PI is a little more than 2 pi: one whole chord
    // angle, whose end lies on the start point.
    FullTurn();
    int count = 0;
    point* pts = ArcToPoints(&arc, &count, 2.0);
    ASSERT_NE(pts, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(SameBits(pts[0], arc.m_ptStart));
    EXPECT_NEAR(pts[1].x, 1.0, 1e-15);
    EXPECT_NEAR(pts[1].y, 0.0, 1e-15);
    EXPECT_EQ(pts[1].z, 0.0);
    EXPECT_TRUE(SameBits(pts[2], arc.m_ptEnd));
    ::operator delete(pts);
    ExpectArray(arc, 2.0, 2);
}

TEST_F(ArcToPointsTest, NullArcLeavesCountUntouched)
{
    int count = 12345;
    qftest::CountAllocations allocations;
    EXPECT_EQ(ArcToPoints(nullptr, &count, 0.1), nullptr);
    EXPECT_EQ(count, 12345);
    EXPECT_EQ(allocations.count(), 0);
}

TEST_F(ArcToPointsTest, InteriorPointsTakeTheStartPointsZ)
{
    // Centre, start and end at different z: the circle points take the
    // start's z, the end keeps its own.
    SetArc(arc, {2, -3, 7}, 2.0, {4, -3, 1.5}, {2, -1, -4}, 3);
    int count = 0;
    point* pts = ArcToPoints(&arc, &count, 0.01);
    ASSERT_NE(pts, nullptr);
    ASSERT_GT(count, 2);
    for (int i = 1; i < count; ++i) EXPECT_EQ(pts[i].z, 1.5) << i;
    EXPECT_TRUE(SameBits(pts[count], arc.m_ptEnd));
    ::operator delete(pts);
    ExpectArray(arc, 0.01, count);
}

// The bound: at most 1,000,000 whole chord angles (count 1,000,001).
// Sweeps set directly to put |sweep| / (2h) on either side of it.
TEST_F(ArcToPointsTest, CountBoundIsInclusive)
{
    HalfTurn(3);
    const double tolerance = 0.1;
    const double chord_angle = 2.0 * quillform::CrAcos(1.0 - tolerance / arc.m_dRadius);

    arc.m_dSweep = (1000000.0 + 0.5) * chord_angle;
    ExpectArray(arc, tolerance, 1000001);

    arc.m_dSweep = -(1000000.0 + 0.5) * chord_angle;
    ExpectArray(arc, tolerance, 1000001);

    arc.m_dSweep = (1000001.0 + 0.5) * chord_angle;
    int count = 99;
    qftest::CountAllocations allocations;
    EXPECT_EQ(ArcToPoints(&arc, &count, tolerance), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(allocations.count(), 0);
}

TEST_F(ArcToPointsTest, TinyToleranceAboveTheBoundFailsWithoutAllocating)
{
    // A full turn of radius 1 at 1e-12 needs about 2.2 million chords, at
    // 1e-15 about 70 million. (Below about 1.1e-16, 1 - tolerance is 1 and
    // h = 0: one chord, as tested above.)
    FullTurn();
    for (double tolerance : {1e-12, 1e-14, 1e-15}) {
        SCOPED_TRACE(tolerance);
        int count = 99;
        qftest::CountAllocations allocations;
        EXPECT_EQ(ArcToPoints(&arc, &count, tolerance), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(allocations.count(), 0);
    }
    // A sweep far beyond any turn asks for more than an int can count.
    arc.m_dSweep = 1e300;
    int count = 99;
    qftest::CountAllocations allocations;
    EXPECT_EQ(ArcToPoints(&arc, &count, 0.1), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(allocations.count(), 0);
}

TEST_F(ArcToPointsTest, SmallToleranceBelowTheBoundGivesEveryPoint)
{
    // About 700,000 chords: allowed, one allocation of count + 1 points.
    FullTurn();
    qftest::CountAllocations allocations;
    const std::vector<point> ref = Reference(arc, 1e-11);
    ASSERT_GT(ref.size(), 700000u);
    ExpectArray(arc, 1e-11, static_cast<int>(ref.size()) - 1);
    EXPECT_EQ(allocations.count(), 1);
}

TEST_F(ArcToPointsTest, RefusedAllocationReturnsNullWithCountZero)
{
    HalfTurn(3);
    for (double tolerance : {0.1, 0.0}) {  // several points, and start and end only
        SCOPED_TRACE(tolerance);
        int count = 99;
        qftest::RefuseAllocations refuse;
        EXPECT_EQ(ArcToPoints(&arc, &count, tolerance), nullptr);
        EXPECT_EQ(count, 0);
    }
    // The single allocation asked for is count + 1 points.
    int count = 0;
    qftest::CountAllocations allocations(0);
    EXPECT_EQ(ArcToPoints(&arc, &count, 0.1), nullptr);
    EXPECT_EQ(allocations.count(), 1);
    EXPECT_EQ(count, 0);
}

TEST_F(ArcToPointsTest, ArcIsNotChanged)
{
    SetArc(arc, {1, 2, 3}, 5.0, {6, 2, 3}, {1, 7, 3}, 2);
    // Every member the library sets or reads is unchanged (the host's own
    // storage is left unset by the constructor, so the whole record is not
    // compared).
    auto members = [](const CArc& a) {
        return std::make_tuple(a.m_nType, a.m_bySelect, a.m_color, a.m_fWidth, a.m_nNoHit, a.m_nDir,
                               a.m_dEndAngle, a.m_dStAngle, a.m_cArcDir, a.m_dSweep, a.m_dRadius,
                               a.m_ptEnd.x, a.m_ptEnd.y, a.m_ptEnd.z, a.m_ptCenter.x,
                               a.m_ptCenter.y, a.m_ptCenter.z, a.m_ptStart.x, a.m_ptStart.y,
                               a.m_ptStart.z);
    };
    const auto before = members(arc);
    int count = 0;
    point* pts = ArcToPoints(&arc, &count, 0.05);
    ASSERT_NE(pts, nullptr);
    EXPECT_TRUE(before == members(arc));
    ::operator delete(pts);
}

TEST_F(ArcToPointsTest, ReachableThroughOrdinalTen)
{
    using Fn = point*(const CArc*, int*, double);
    Fn* fn = reinterpret_cast<Fn*>(QuillformOrdinal(10));
    ASSERT_NE(fn, nullptr);
    HalfTurn(2);
    int n1 = 0, n2 = 0;
    point* a = ArcToPoints(&arc, &n1, 0.1);
    point* b = fn(&arc, &n2, 0.1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(n1, 4);
    ASSERT_EQ(n2, 4);
    EXPECT_EQ(std::memcmp(a, b, sizeof(point) * 5), 0);
    ::operator delete(a);
    ::operator delete(b);
    int untouched = 5;
    EXPECT_EQ(fn(nullptr, &untouched, 0.1), nullptr);
    EXPECT_EQ(untouched, 5);
}

// The largest distance from the points of the arc between two bearings to
// the line through P and Q (to P when the chord has no length). The arc is
// sampled evenly and at its middle, where a circle's arc is farthest from
// its chord.
double MeasuredChordHeight(const point& c, double r, double a0, double a1, const point& p,
                           const point& q)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len = std::hypot(dx, dy);
    double worst = 0.0;
    constexpr int kSamples = 16;
    for (int k = 0; k <= kSamples + 1; ++k) {
        const double f = k <= kSamples ? static_cast<double>(k) / kSamples : 0.5;
        const double a = a0 + (a1 - a0) * f;
        const double sx = c.x + r * std::cos(a) - p.x;
        const double sy = c.y + r * std::sin(a) - p.y;
        const double d = len > 0.0 ? std::fabs(sx * dy - sy * dx) / len : std::hypot(sx, sy);
        worst = std::max(worst, d);
    }
    return worst;
}

TEST(ArcToPointsProperty, EveryChordWithinTheToleranceOverSeededArcs)
{
    std::mt19937_64 rng(20240605);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    std::uniform_real_distribution<double> bearing(-3.2, 3.2);
    std::uniform_real_distribution<double> log_radius(-3.0, 3.0);
    std::uniform_real_distribution<double> log_rel_tol(-7.0, std::log10(3.0));
    long chords_checked = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const point c{coord(rng), coord(rng), coord(rng)};
        const double r = std::pow(10.0, log_radius(rng));
        const double bs = bearing(rng);
        // Now and then a full turn (start = end).
        const double be = trial % 10 == 0 ? bs : bearing(rng);
        const point start{c.x + r * std::cos(bs), c.y + r * std::sin(bs), c.z};
        const point end{c.x + r * std::cos(be), c.y + r * std::sin(be), c.z};
        const double tolerance = r * std::pow(10.0, log_rel_tol(rng));
        CArc arc;
        SetArc(arc, c, r, start, end, trial % 2 == 0 ? 2 : 3);

        int count = -1;
        point* pts = ArcToPoints(&arc, &count, tolerance);
        ASSERT_NE(pts, nullptr) << trial;
        ASSERT_GE(count, 1) << trial;
        const std::vector<point> ref = Reference(arc, tolerance);
        ASSERT_EQ(static_cast<std::size_t>(count) + 1, ref.size()) << trial;
        EXPECT_TRUE(SameBits(pts[0], start)) << trial;
        EXPECT_TRUE(SameBits(pts[count], end)) << trial;

        // Chord k spans the arc from the bearing of entry k to that of
        // entry k + 1: equal steps from the start angle, the last chord up
        // to the start angle plus the sweep.
        const double step =
            std::fabs(arc.m_dSweep) / arc.m_dSweep * (2.0 * quillform::CrAcos(1.0 - tolerance / r));
        // Slack: the points (and the arc samples) carry rounding of a few ulp
        // of their coordinates, allowed as 1e-14 of their size (some 50 ulp);
        // and h takes the rounding of 1 - tolerance / r, up to 1.1e-16 against
        // tolerance / r >= 1e-7, so a chord's height may exceed the tolerance
        // by a relative 1.1e-9 (2e-9 allowed).
        const double slack = 2e-9 * tolerance + 1e-14 * (std::fabs(c.x) + std::fabs(c.y) + r);
        for (int k = 0; k < count; ++k) {
            const double a0 = arc.m_dStAngle + k * step;
            const double a1 =
                k + 1 < count ? arc.m_dStAngle + (k + 1) * step : arc.m_dStAngle + arc.m_dSweep;
            const double height = MeasuredChordHeight(c, r, a0, a1, pts[k], pts[k + 1]);
            EXPECT_LE(height, tolerance + slack)
                << "trial " << trial << " chord " << k << " of " << count << " r " << r
                << " tolerance " << tolerance;
            ++chords_checked;
        }
        ::operator delete(pts);
    }
    EXPECT_GT(chords_checked, 10000);
}

}  // namespace

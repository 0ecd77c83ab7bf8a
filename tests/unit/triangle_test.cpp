// SPDX-License-Identifier: MIT
// TriangleArea and LineHitTriangle: the hit, the three ways to a miss and
// what each leaves in out, the thresholds at their edges, aliasing of out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "quillform/functions.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

// A value no computation here produces: out still holding it was not written.
const point kUntouched{-777.25, 333.5, 1e300};

// A right triangle in the plane z = 0 with its right angle at kA and area 0.5. Lines along z meet
// it at their own x and y, which keeps the expected points exact.
const point kA{0, 0, 0}, kB{1, 0, 0}, kC{0, 1, 0};

TEST(TriangleArea, UnitRightTriangleInEveryCornerOrder)
{
    EXPECT_EQ(TriangleArea(&kA, &kB, &kC), 0.5);
    EXPECT_EQ(TriangleArea(&kA, &kC, &kB), 0.5);
    EXPECT_EQ(TriangleArea(&kB, &kA, &kC), 0.5);
    EXPECT_EQ(TriangleArea(&kB, &kC, &kA), 0.5);
    EXPECT_EQ(TriangleArea(&kC, &kA, &kB), 0.5);
    EXPECT_EQ(TriangleArea(&kC, &kB, &kA), 0.5);
}

TEST(TriangleArea, PartialAreasOfAnInsidePoint)
{
    // The three partial areas, 0.25 + 0.125 + 0.125, add up to the whole 0.5, as they do for a
    // point inside the triangle.
    const point o{0.25, 0.25, 0};
    EXPECT_EQ(TriangleArea(&kB, &kC, &o), 0.25);
    EXPECT_EQ(TriangleArea(&kA, &kC, &o), 0.125);
    EXPECT_EQ(TriangleArea(&kA, &kB, &o), 0.125);
}

TEST(TriangleArea, CollinearAndCoincidentPointsHaveNoArea)
{
    // p, q and r lie on one line through the origin; s is off it and serves for the cases with
    // repeated corners.
    const point p{0, 0, 0}, q{1, 1, 1}, r{2, 2, 2}, s{-3, 0.5, 4};
    EXPECT_EQ(TriangleArea(&p, &q, &r), 0.0);
    EXPECT_EQ(TriangleArea(&s, &s, &s), 0.0);
    EXPECT_EQ(TriangleArea(&s, &q, &s), 0.0);
}

TEST(TriangleArea, TiltedTriangleAgainstHalfTheCrossProduct)
{
    // (1,2,3), (4,6,3), (1,2,7): edges (3,4,0) and (0,0,4), cross (16,-12,0),
    // length 20.
    const point a{1, 2, 3}, b{4, 6, 3}, c{1, 2, 7};
    EXPECT_EQ(TriangleArea(&a, &b, &c), 10.0);
}

struct HitCase {
    const char* what;
    point p, q;
    int result;
    // The result alone does not settle this: a miss outside the triangle still writes the plane
    // point, while a parallel line writes nothing.
    bool writes;  // false: out must keep kUntouched
    point out;
};

TEST(LineHitTriangle, CasesOnTheUnitTriangle)
{
    const HitCase cases[] = {
        {"through the inside", {0.25, 0.25, 1}, {0.25, 0.25, -1}, 1, true, {0.25, 0.25, 0}},
        {"hit beyond q (t = 2)", {0.25, 0.25, 2}, {0.25, 0.25, 1}, 1, true, {0.25, 0.25, 0}},
        {"hit before p", {0.25, 0.25, -2}, {0.25, 0.25, -1}, 1, true, {0.25, 0.25, 0}},
        {"outside", {2, 2, 1}, {2, 2, -1}, 0, true, {2, 2, 0}},
        {"on the edge ab", {0.5, 0, 1}, {0.5, 0, -1}, 1, true, {0.5, 0, 0}},
        {"on the edge ac", {0, 0.5, 1}, {0, 0.5, -1}, 1, true, {0, 0.5, 0}},
        {"at the corner b", {1, 0, 1}, {1, 0, -1}, 1, true, {1, 0, 0}},
        {"just outside the edge ab", {0.5, -1e-3, 1}, {0.5, -1e-3, -1}, 0, true, {0.5, -1e-3, 0}},
        {"slanted line", {0, 0, 1}, {0.5, 0.5, -1}, 1, true, {0.25, 0.25, 0}},
        {"parallel to the plane", {0, 0, 1}, {1, 0, 1}, 0, false, {}},
        {"points 1e-6 apart along the normal",
         {0.25, 0.25, 1},
         {0.25, 0.25, 1 + 1e-6},
         0,
         false,
         {}},
        {"points exactly 1e-5 apart along the normal",
         {0.25, 0.25, 1e-5},
         {0.25, 0.25, 0},
         0,
         false,
         {}},
        {"points 2e-5 apart along the normal",
         {0.25, 0.25, 2e-5},
         {0.25, 0.25, 0},
         1,
         true,
         {0.25, 0.25, 0}},
        {"line lying in the plane", {0, 0, 0}, {1, 1, 0}, 0, false, {}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        point out = kUntouched;
        EXPECT_EQ(LineHitTriangle(&c.p, &c.q, &kA, &kB, &kC, &out), c.result);
        EXPECT_TRUE(SameBits(out, c.writes ? c.out : kUntouched))
            << out.x << " " << out.y << " " << out.z;
    }
}

TEST(LineHitTriangle, ReversedCornerOrderFlipsTheNormalButNotTheAnswer)
{
    const point p{0.25, 0.25, 2}, q{0.25, 0.25, 1};
    point out = kUntouched;
    EXPECT_EQ(LineHitTriangle(&p, &q, &kA, &kC, &kB, &out), 1);
    EXPECT_TRUE(SameBits(out, point{0.25, 0.25, 0}));
}

TEST(LineHitTriangle, TriangleWithoutNormalLeavesOutUntouched)
{
    const point a{0, 0, 0}, b{1, 1, 1}, c{2, 2, 2};
    const point lines[][2] = {
        {{0, 0, 1}, {0, 0, -1}}, {{1, 1, 1}, {5, -3, 2}}, {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.75}}};
    for (const auto& l : lines) {
        point out = kUntouched;
        EXPECT_EQ(LineHitTriangle(&l[0], &l[1], &a, &b, &c, &out), 0);
        EXPECT_TRUE(SameBits(out, kUntouched));
    }
}

TEST(LineHitTriangle, TinyTriangleWritesThePlanePointAndMisses)
{
    // Area 5e-7: a normal exists, the line meets the plane at a corner, but
    // no triangle of area up to 1e-5 reports a hit.
    const point a{0, 0, 0}, b{1e-3, 0, 0}, c{0, 1e-3, 0};
    const point p{0, 0, 1}, q{0, 0, -1};
    point out = kUntouched;
    EXPECT_EQ(LineHitTriangle(&p, &q, &a, &b, &c, &out), 0);
    EXPECT_TRUE(SameBits(out, point{0, 0, 0}));
}

TEST(LineHitTriangle, AreaThresholdIsInclusive)
{
    // Area exactly 1e-5 (base 1, height 2e-5) misses; just above, hits.
    const point a{0, 0, 0}, b{1, 0, 0};
    const point p{0.1, 1e-6, 1}, q{0.1, 1e-6, -1};
    const point at{0, 2e-5, 0};
    ASSERT_EQ(TriangleArea(&a, &b, &at), 1e-5);
    point out = kUntouched;
    EXPECT_EQ(LineHitTriangle(&p, &q, &a, &b, &at, &out), 0);
    EXPECT_TRUE(SameBits(out, point{0.1, 1e-6, 0}));

    const point above{0, 2.0000002e-5, 0};
    ASSERT_GT(TriangleArea(&a, &b, &above), 1e-5);
    out = kUntouched;
    EXPECT_EQ(LineHitTriangle(&p, &q, &a, &b, &above, &out), 1);
    EXPECT_TRUE(SameBits(out, point{0.1, 1e-6, 0}));
}

TEST(LineHitTriangle, NotANumberMissesWithoutFault)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // First a line point carries the NaN, then a corner does. Only the result is checked, so the
    // content of out after such input is left open.
    const point p{0.25, nan, 1}, q{0.25, 0.25, -1};
    point out = kUntouched;
    EXPECT_EQ(LineHitTriangle(&p, &q, &kA, &kB, &kC, &out), 0);
    const point bad{nan, 0, 0};
    out = kUntouched;
    EXPECT_EQ(LineHitTriangle(&q, &p, &bad, &kB, &kC, &out), 0);
}

// Seeded triangles in general position, lines in random directions.
struct Scene {
    // a, b and c are the corners; p and q are two points on the line.
    point a, b, c, p, q;
    double u, v;  // where the line meets the plane: a + u (b - a) + v (c - a)
};

Scene RandomScene(std::mt19937_64& rng, double u, double v)
{
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    Scene s{};
    // Braced lists are evaluated left to right, so the draws reach x, y and z in a fixed order.
    s.a = {coord(rng), coord(rng), coord(rng)};
    s.b = {coord(rng), coord(rng), coord(rng)};
    s.c = {coord(rng), coord(rng), coord(rng)};
    s.u = u;
    s.v = v;
    // The point where the line must meet the plane. With u = v = 0.25 it is a quarter of the way
    // along both edges from a.
    const point x{s.a.x + u * (s.b.x - s.a.x) + v * (s.c.x - s.a.x),
                  s.a.y + u * (s.b.y - s.a.y) + v * (s.c.y - s.a.y),
                  s.a.z + u * (s.b.z - s.a.z) + v * (s.c.z - s.a.z)};
    const point dir{coord(rng), coord(rng), coord(rng)};
    std::uniform_real_distribution<double> along(-3.0, 3.0);
    // The product uses two separate draws, so tq - tp can have either sign, and p and q may lie on
    // the same side of the plane or on opposite sides.
    const double tp = along(rng), tq = tp + 0.5 + along(rng) * along(rng);
    s.p = {x.x + tp * dir.x, x.y + tp * dir.y, x.z + tp * dir.z};
    s.q = {x.x + tq * dir.x, x.y + tq * dir.y, x.z + tq * dir.z};
    return s;
}

// Twice the area of the triangle by the cross product, the reference for
// keeping scenes away from the thresholds.
double Area(const point& a, const point& b, const point& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double wx = uy * vz - uz * vy, wy = uz * vx - ux * vz, wz = ux * vy - uy * vx;
    // Half the length of the cross product is the area itself: the unit right triangle gives 0.5.
    return 0.5 * std::sqrt(wx * wx + wy * wy + wz * wz);
}

TEST(LineHitTriangle, SeededInsideAndOutsidePoints)
{
    std::mt19937_64 rng(77031);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int hits = 0, misses = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        // Inside: barycentric (1 - u - v, u, v) all at least 0.01; outside:
        // one of them at most -0.01.
        const bool inside = trial % 2 == 0;
        double u = unit(rng), v = unit(rng);
        if (inside) {
            if (u + v > 1.0) u = 1.0 - u, v = 1.0 - v;
            u = 0.01 + u * 0.97;
            v = 0.01 + v * 0.97;
            if (u + v > 0.99) continue;
        } else {
            switch (trial % 6) {
            case 1: u = -0.01 - u; break;
            case 3: v = -0.01 - v; break;
            default: v = 1.01 - u + v; break;  // u + v >= 1.01
            }
        }
        const Scene s = RandomScene(rng, u, v);
        if (Area(s.a, s.b, s.c) < 0.5) continue;
        point out = kUntouched;
        const int result = LineHitTriangle(&s.p, &s.q, &s.a, &s.b, &s.c, &out);
        // Lines nearly parallel to the plane may be refused; that is the
        // parallel rule, not the inside test.
        if (SameBits(out, kUntouched)) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(result, inside ? 1 : 0) << "trial " << trial << " u " << u << " v " << v;
        (inside ? hits : misses) += result == (inside ? 1 : 0);
        // out is the plane point: the one with those coordinates.
        const point x{s.a.x + u * (s.b.x - s.a.x) + v * (s.c.x - s.a.x),
                      s.a.y + u * (s.b.y - s.a.y) + v * (s.c.y - s.a.y),
                      s.a.z + u * (s.b.z - s.a.z) + v * (s.c.z - s.a.z)};
        const double scale = 1e-9 * (1.0 + std::fabs(x.x) + std::fabs(x.y) + std::fabs(x.z));
        EXPECT_NEAR(out.x, x.x, scale * 1e3);
        EXPECT_NEAR(out.y, x.y, scale * 1e3);
        EXPECT_NEAR(out.z, x.z, scale * 1e3);
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

// The inside test as the library makes it: the areas that the point makes
// with the edges bc, ac and ab, summed third to first, times the reciprocal
// of the whole area, within 1e-10 of 1.
int RestatedInside(const point& a, const point& b, const point& c, const point& x)
{
    const double a1 = TriangleArea(&b, &c, &x);
    const double a2 = TriangleArea(&a, &c, &x);
    const double a3 = TriangleArea(&a, &b, &x);
    const double area = TriangleArea(&a, &b, &c);
    return std::fabs((a3 + a2 + a1) * (1.0 / area) - 1.0) <= 1e-10 ? 1 : 0;
}

// Points within rounding of the 1e-10 boundary, just outside each edge of a
// scalene triangle, walked ulp by ulp: the answer must be the restated one
// for every point, and the walk must cross the boundary and meet points
// where another order of the sum or a division would answer otherwise.
TEST(LineHitTriangle, AreaSumAtItsToleranceInTheLibrarysOrder)
{
    const point a{0.0, 0.0, 0.0}, b{1.1, 0.3, 0.0}, c{0.2, 0.9, 0.0};
    const point corners[3] = {a, b, c};
    const double area = TriangleArea(&a, &b, &c);
    int hits = 0, misses = 0, orderShows = 0, divisionShows = 0;
    for (int edge = 0; edge < 3; ++edge) {
        const point& e0 = corners[edge];
        const point& e1 = corners[(edge + 1) % 3];
        const point& opposite = corners[(edge + 2) % 3];
        const double ex = e1.x - e0.x, ey = e1.y - e0.y;
        const double len = std::sqrt(ex * ex + ey * ey);
        double nx = ey / len, ny = -ex / len;
        if ((opposite.x - e0.x) * nx + (opposite.y - e0.y) * ny > 0) nx = -nx, ny = -ny;
        // Outside the edge at the distance d where the sum exceeds the
        // area by 1e-10 of it: 2 * (|e| d / 2) = 1e-10 area.
        const double d = 1e-10 * area / len;
        for (double t = 0.05; t < 1.0; t += 0.05) {
            double x = e0.x + ex * t + nx * d;
            const double y = e0.y + ey * t + ny * d;
            for (int k = 0; k < 40; ++k) x = std::nextafter(x, -nx * 1e9);
            for (int k = 0; k < 80; ++k, x = std::nextafter(x, nx * 1e9)) {
                const point p{x, y, 1.0}, q{x, y, -1.0};
                const point on{x, y, 0.0};
                point out = kUntouched;
                const int want = RestatedInside(a, b, c, on);
                ASSERT_EQ(LineHitTriangle(&p, &q, &a, &b, &c, &out), want)
                    << std::hexfloat << x << ' ' << y;
                ASSERT_TRUE(SameBits(out, on));
                (want ? hits : misses)++;
                const double a1 = TriangleArea(&b, &c, &on);
                const double a2 = TriangleArea(&a, &c, &on);
                const double a3 = TriangleArea(&a, &b, &on);
                orderShows += (std::fabs((a1 + a2 + a3) * (1.0 / area) - 1.0) <= 1e-10) != want;
                divisionShows += (std::fabs((a3 + a2 + a1) / area - 1.0) <= 1e-10) != want;
            }
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
    EXPECT_GT(orderShows, 0);
    EXPECT_GT(divisionShows, 0);
}

TEST(LineHitTriangle, OutMayBeEitherLinePoint)
{
    std::mt19937_64 rng(5150);
    std::uniform_real_distribution<double> unit(-0.2, 1.0);
    for (int trial = 0; trial < 500; ++trial) {
        const Scene s = RandomScene(rng, unit(rng), unit(rng));
        point separate = kUntouched;
        const int expected = LineHitTriangle(&s.p, &s.q, &s.a, &s.b, &s.c, &separate);

        point p = s.p;
        EXPECT_EQ(LineHitTriangle(&p, &s.q, &s.a, &s.b, &s.c, &p), expected) << trial;
        EXPECT_TRUE(SameBits(p, SameBits(separate, kUntouched) ? s.p : separate)) << trial;

        point q = s.q;
        EXPECT_EQ(LineHitTriangle(&s.p, &q, &s.a, &s.b, &s.c, &q), expected) << trial;
        EXPECT_TRUE(SameBits(q, SameBits(separate, kUntouched) ? s.q : separate)) << trial;
    }
    // The hit beyond q (t = 2), with out = p and with out = q.
    point p{0.25, 0.25, 2}, q{0.25, 0.25, 1};
    EXPECT_EQ(LineHitTriangle(&p, &q, &kA, &kB, &kC, &p), 1);
    EXPECT_TRUE(SameBits(p, point{0.25, 0.25, 0}));
    p = {0.25, 0.25, 2};
    EXPECT_EQ(LineHitTriangle(&p, &q, &kA, &kB, &kC, &q), 1);
    EXPECT_TRUE(SameBits(q, point{0.25, 0.25, 0}));
}

TEST(TriangleOrdinals, ThirteenAndFourteen)
{
    using Hit = int(const point*, const point*, const point*, const point*, const point*, point*);
    using AreaFn = double(const point*, const point*, const point*);
    Hit* hit = reinterpret_cast<Hit*>(QuillformOrdinal(13));
    AreaFn* area = reinterpret_cast<AreaFn*>(QuillformOrdinal(14));
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(area, nullptr);

    const point p{0.25, 0.25, 2}, q{0.25, 0.25, 1};
    point out = kUntouched;
    EXPECT_EQ(hit(&p, &q, &kA, &kB, &kC, &out), 1);
    EXPECT_TRUE(SameBits(out, point{0.25, 0.25, 0}));
    const point par{1, 0, 1};
    out = kUntouched;
    EXPECT_EQ(hit(&q, &par, &kA, &kB, &kC, &out), 0);
    EXPECT_TRUE(SameBits(out, kUntouched));

    EXPECT_EQ(area(&kA, &kB, &kC), 0.5);
    const point a{1, 2, 3}, b{4, 6, 3}, c{1, 2, 7};
    EXPECT_EQ(area(&a, &b, &c), TriangleArea(&a, &b, &c));
}

}  // namespace

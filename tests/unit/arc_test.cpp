// SPDX-License-Identifier: MIT
// The arc element: derived angles, tangents, the hit test, and drawing and
// bounding in known views, with the calls recorded.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "geom/crmath.h"
#include "gl_context.h"
#include "gl_reference.h"
#include "gl_recorder.h"
#include "quillform/arc.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

using qftest::GlCall;
using qftest::Vertex;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi12 = 6.28318530718;    // 2 PI with the 12-digit PI
constexpr double kHalfPi12 = 1.570796326795;  // PI / 2 likewise
const double kPi = std::acos(-1.0);

double Rad(double deg) { return deg * (kPi / 180.0); }

// An arc set up as a host sets one: centre, radius, start and end on the
// circle at the given bearings (degrees), direction code; GetAngle run.
struct HostArc : CArc {
    HostArc(point c, double r, double startDeg, double endDeg, int code, bool angle = true)
    {
        m_nType = 102;
        m_ptCenter = c;
        m_dRadius = r;
        m_ptStart =
            point{c.x + r * std::cos(Rad(startDeg)), c.y + r * std::sin(Rad(startDeg)), c.z};
        m_ptEnd = point{c.x + r * std::cos(Rad(endDeg)), c.y + r * std::sin(Rad(endDeg)), c.z};
        m_cArcDir = static_cast<std::int8_t>(code);
        if (angle) GetAngle();
    }
};

// GetAngle restated from the raw atan2 bearings.
struct RefAngles {
    double sweep, st, end;
    int dir;
};

RefAngles RefGetAngle(const CArc& a)
{
    const double as =
        quillform::CrAtan2(a.m_ptStart.y - a.m_ptCenter.y, a.m_ptStart.x - a.m_ptCenter.x);
    const double ae =
        quillform::CrAtan2(a.m_ptEnd.y - a.m_ptCenter.y, a.m_ptEnd.x - a.m_ptCenter.x);
    RefAngles r{};
    if (a.m_cArcDir == 2) {
        r.sweep = as == ae ? -kTwoPi12 : as < ae ? -(kTwoPi12 - (ae - as)) : -(as - ae);
        r.dir = -1;
    } else {
        r.sweep = as == ae ? kTwoPi12 : as < ae ? ae - as : kTwoPi12 - (as - ae);
        r.dir = 1;
    }
    r.st = as < 0.0 ? as + kTwoPi12 : as;
    r.end = ae < 0.0 ? ae + kTwoPi12 : ae;
    return r;
}

// The strip restated: the start, then count turns by sweep / count, each
// from the previous vertex, at the centre's z.
std::vector<Vertex> RefStrip(const CArc& a, int count)
{
    const double step = a.m_dSweep / count;
    const double cs = quillform::CrCos(step), sn = quillform::CrSin(step);
    const double cx = a.m_ptCenter.x, cy = a.m_ptCenter.y;
    std::vector<Vertex> v{{a.m_ptStart.x, a.m_ptStart.y, a.m_ptStart.z}};
    double x = a.m_ptStart.x, y = a.m_ptStart.y;
    for (int i = 0; i < count; ++i) {
        const double nx = cx + (x - cx) * cs - (y - cy) * sn;
        const double ny = cy + (x - cx) * sn + (y - cy) * cs;
        x = nx;
        y = ny;
        v.push_back(Vertex{x, y, a.m_ptCenter.z});
    }
    return v;
}

void ExpectSameStrip(const std::vector<Vertex>& got, const std::vector<Vertex>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_TRUE(SameBits(got[i].x, want[i].x)) << i;
        ASSERT_TRUE(SameBits(got[i].y, want[i].y)) << i;
        ASSERT_TRUE(SameBits(got[i].z, want[i].z)) << i;
    }
}

// The box of the recorded vertices in x and y; z from start, end and centre.
EncircleBox BoxOf(const std::vector<Vertex>& v, const CArc& a)
{
    EncircleBox b{v[0].x, v[0].x, v[0].y, v[0].y, 0, 0};
    for (const Vertex& p : v) {
        b.xmax = std::fmax(b.xmax, p.x);
        b.xmin = std::fmin(b.xmin, p.x);
        b.ymax = std::fmax(b.ymax, p.y);
        b.ymin = std::fmin(b.ymin, p.y);
    }
    b.zmax = std::fmax(std::fmax(a.m_ptStart.z, a.m_ptEnd.z), a.m_ptCenter.z);
    b.zmin = std::fmin(std::fmin(a.m_ptStart.z, a.m_ptEnd.z), a.m_ptCenter.z);
    return b;
}

// ---------------------------------------------------------------------------
// Construction, angles, length, tangents

TEST(ArcElement, ConstructorZeroesEveryMemberAndTangentsWaitForGetAngle)
{
    CArc a;
    EXPECT_EQ(a.m_nNoHit, 0);
    EXPECT_EQ(a.m_nDir, 0);
    EXPECT_EQ(a.m_cArcDir, 0);
    EXPECT_TRUE(SameBits(a.m_dSweep, 0.0));
    EXPECT_TRUE(SameBits(a.m_dStAngle, 0.0));
    EXPECT_TRUE(SameBits(a.m_dEndAngle, 0.0));
    EXPECT_TRUE(SameBits(a.m_dRadius, 0.0));
    for (const point* p : {&a.m_ptStart, &a.m_ptEnd, &a.m_ptCenter})
        EXPECT_TRUE(SameBits(*p, point{0, 0, 0}));
    EXPECT_EQ(a.m_color, 0x0000FF00u);
    EXPECT_EQ(a.m_fWidth, 1.0f);
    EXPECT_EQ(a.GetLength(), 0.0);

    // Before GetAngle the direction is unknown: both tangents are zero.
    EXPECT_TRUE(SameBits(a.GetStUnitVector(), point{0, 0, 0}));
    EXPECT_TRUE(SameBits(a.GetEndUnitVector(), point{0, 0, 0}));
    HostArc b({1, 2, 0}, 3, 0, 90, 3, false);
    EXPECT_TRUE(SameBits(b.GetStUnitVector(), point{0, 0, 0}));
    b.m_nDir = 5;  // any value but +1 and -1
    EXPECT_TRUE(SameBits(b.GetEndUnitVector(), point{0, 0, 0}));
}

// Every ordered pair of raw bearings (atan2's -pi and +pi both included,
// and equal pairs), every code, against the restated rule to the last bit.
TEST(ArcElement, GetAngleOverAllOrdersOfBearings)
{
    const point c{3.5, -2.25, 1.0};
    const double r = 7.0;
    // Points on the circle, given by offsets so that -pi (y = -0) and +pi
    // both occur.
    std::vector<point> offs;
    for (double deg : {-170.0, -135.0, -90.0, -30.0, 0.0, 30.0, 90.0, 135.0, 170.0})
        offs.push_back(point{r * std::cos(Rad(deg)), r * std::sin(Rad(deg)), 0});
    offs.push_back(point{-r, 0.0, 0});   // +pi
    offs.push_back(point{-r, -0.0, 0});  // -pi
    offs.push_back(point{r, -0.0, 0});   // -0

    int orders[3] = {0, 0, 0};  // as < ae, as == ae, as > ae
    // At the origin the signed zeros of the offsets reach atan2.
    for (const point& centre : {point{0, 0, c.z}, c})
        for (int code : {2, 3, 0, 1, -1, 4})
            for (const point& s : offs)
                for (const point& e : offs) {
                    CArc a;
                    a.m_ptCenter = centre;
                    a.m_dRadius = r;
                    a.m_ptStart = point{centre.x + s.x, centre.y + s.y, centre.z};
                    a.m_ptEnd = point{centre.x + e.x, centre.y + e.y, centre.z};
                    if (centre.x == 0.0) {
                        a.m_ptStart = point{s.x, s.y, centre.z};
                        a.m_ptEnd = point{e.x, e.y, centre.z};
                    }
                    a.m_cArcDir = static_cast<std::int8_t>(code);
                    const RefAngles ref = RefGetAngle(a);
                    const double ret = a.GetAngle();
                    SCOPED_TRACE(::testing::Message() << "code " << code << " sweep " << ref.sweep);
                    ASSERT_TRUE(SameBits(ret, ref.sweep));
                    ASSERT_TRUE(SameBits(a.m_dSweep, ref.sweep));
                    ASSERT_TRUE(SameBits(a.m_dStAngle, ref.st));
                    ASSERT_TRUE(SameBits(a.m_dEndAngle, ref.end));
                    ASSERT_EQ(a.m_nDir, ref.dir);
                    // Never an empty arc, never more than a turn.
                    ASSERT_GT(std::fabs(ret), 0.0);
                    ASSERT_LE(std::fabs(ret), kTwoPi12);
                    ASSERT_EQ(ret < 0.0, code == 2);
                    ASSERT_GE(a.m_dStAngle, 0.0);
                    ASSERT_GE(a.m_dEndAngle, 0.0);
                    ASSERT_EQ(a.m_dRadius, r);
                    const double as =
                        std::atan2(a.m_ptStart.y - a.m_ptCenter.y, a.m_ptStart.x - a.m_ptCenter.x);
                    const double ae =
                        std::atan2(a.m_ptEnd.y - a.m_ptCenter.y, a.m_ptEnd.x - a.m_ptCenter.x);
                    ++orders[as < ae ? 0 : as == ae ? 1 : 2];
                }
    EXPECT_GT(orders[0], 0);
    EXPECT_GT(orders[1], 0);
    EXPECT_GT(orders[2], 0);
}

// The angles, length and tangents include/quillform/arc.h gives for a CArc.
TEST(ArcElement, DocumentedAngles)
{
    const double r = 2.5;
    {
        HostArc full({1, 1, 0}, r, 40, 40, 3);
        EXPECT_EQ(full.m_dSweep, kTwoPi12);
        EXPECT_EQ(full.m_nDir, 1);
        EXPECT_EQ(full.GetLength(), kTwoPi12 * r);
    }
    {
        HostArc full({1, 1, 0}, r, 40, 40, 2);
        EXPECT_EQ(full.m_dSweep, -kTwoPi12);
        EXPECT_EQ(full.m_nDir, -1);
        EXPECT_EQ(full.GetLength(), kTwoPi12 * r);
    }
    for (int code : {0, 1}) {
        HostArc a({0, 0, 0}, r, 0, 90, code);
        EXPECT_EQ(a.m_nDir, 1);
        EXPECT_TRUE(SameBits(a.m_dSweep, RefGetAngle(a).sweep));
        EXPECT_GT(a.m_dSweep, 0.0);
    }
    {
        // From (r, 0) to (0, r) counter-clockwise.
        CArc q;
        q.m_dRadius = r;
        q.m_ptStart = point{r, 0, 0};
        q.m_ptEnd = point{0, r, 0};
        q.m_cArcDir = 3;
        EXPECT_EQ(q.GetAngle(), kPi / 2);
        EXPECT_EQ(q.m_dStAngle, 0.0);
        EXPECT_EQ(q.m_dEndAngle, kPi / 2);
        EXPECT_EQ(q.GetLength(), r * (kPi / 2));
        const point ts = q.GetStUnitVector(), te = q.GetEndUnitVector();
        EXPECT_NEAR(ts.x, 0.0, 1e-12);
        EXPECT_NEAR(ts.y, 1.0, 1e-12);
        EXPECT_NEAR(te.x, -1.0, 1e-12);
        EXPECT_NEAR(te.y, 0.0, 1e-12);
        EXPECT_EQ(ts.z, 0.0);
        EXPECT_EQ(te.z, 0.0);
        // The 12-digit PI leaves its trace where 0 is exact.
        EXPECT_NE(ts.x, 0.0);
        EXPECT_TRUE(SameBits(
            ts, point{quillform::CrCos(0.0 + kHalfPi12), quillform::CrSin(0.0 + kHalfPi12), 0}));
        EXPECT_TRUE(SameBits(te, point{quillform::CrCos(kPi / 2 + kHalfPi12),
                                       quillform::CrSin(kPi / 2 + kHalfPi12), 0}));

        // From (0, r) to (r, 0) clockwise.
        q.m_ptStart = point{0, r, 0};
        q.m_ptEnd = point{r, 0, 0};
        q.m_cArcDir = 2;
        EXPECT_EQ(q.GetAngle(), -(kPi / 2));
        EXPECT_EQ(q.GetLength(), r * (kPi / 2));
        const point cs = q.GetStUnitVector(), ce = q.GetEndUnitVector();
        EXPECT_NEAR(cs.x, 1.0, 1e-12);
        EXPECT_NEAR(cs.y, 0.0, 1e-12);
        EXPECT_NEAR(ce.x, 0.0, 1e-12);
        EXPECT_NEAR(ce.y, -1.0, 1e-12);
        EXPECT_TRUE(SameBits(cs, point{quillform::CrCos(kPi / 2 + kTwoPi12 - kHalfPi12),
                                       quillform::CrSin(kPi / 2 + kTwoPi12 - kHalfPi12), 0}));
        EXPECT_TRUE(SameBits(ce, point{quillform::CrCos(0.0 + kTwoPi12 - kHalfPi12),
                                       quillform::CrSin(0.0 + kTwoPi12 - kHalfPi12), 0}));
    }
    {
        HostArc ccw({0, 0, 0}, r, 350, 10, 3);
        EXPECT_NEAR(ccw.m_dSweep, Rad(20), 1e-12);
        HostArc cw({0, 0, 0}, r, 350, 10, 2);
        EXPECT_NEAR(cw.m_dSweep, -Rad(340), 1e-11);
        EXPECT_EQ(cw.GetLength(), r * -cw.m_dSweep);
    }
}

// Bearings that are not numbers give a sweep that is not one; the direction
// still follows the code.
TEST(ArcElement, GetAngleOfNonNumbers)
{
    for (int code : {2, 3}) {
        HostArc a({0, 0, 0}, 1, 0, 90, code, false);
        a.m_ptStart.x = kNaN;
        EXPECT_TRUE(std::isnan(a.GetAngle()));
        EXPECT_TRUE(std::isnan(a.m_dSweep));
        EXPECT_TRUE(std::isnan(a.m_dStAngle));
        EXPECT_EQ(a.m_nDir, code == 2 ? -1 : 1);
        EXPECT_TRUE(std::isnan(a.GetLength()));
    }
}

// ---------------------------------------------------------------------------
// PtOnArc

point OnCircle(const CArc& a, double deg, double dz = 0.0)
{
    return point{a.m_ptCenter.x + a.m_dRadius * std::cos(Rad(deg)),
                 a.m_ptCenter.y + a.m_dRadius * std::sin(Rad(deg)), a.m_ptCenter.z + dz};
}

TEST(ArcElement, PtOnArcAngleWindowsForBothCodes)
{
    struct Case {
        double startDeg, endDeg;
        int code;
        std::vector<double> hits, misses;
    };
    const Case cases[] = {
        // Across angle 0.
        {350, 10, 3, {0, 5, 355, 359.9, 0.1}, {180, 20, 340, 90}},
        {350, 10, 2, {180, 20, 340, 90}, {0, 5, 355}},
        {-60, 45, 3, {0, 300, 30, 44.99}, {45.01, 180, 299.99}},
        // Not across angle 0.
        {30, 120, 3, {60, 31, 119}, {0, 200, 29.9, 120.1}},
        {120, 30, 2, {60, 31, 119}, {0, 200, 29.9, 120.1}},
        {30, 120, 2, {0, 200, 29.9, 120.1}, {60}},
        {120, 30, 3, {0, 200, 29.9, 120.1}, {60}},
    };
    for (const Case& c : cases) {
        HostArc a({2, -3, 0.5}, 5, c.startDeg, c.endDeg, c.code);
        SCOPED_TRACE(::testing::Message()
                     << c.startDeg << " to " << c.endDeg << " code " << c.code);
        for (double deg : c.hits) {
            const point p = OnCircle(a, deg);
            EXPECT_EQ(a.PtOnArc(&p), 1) << deg;
        }
        for (double deg : c.misses) {
            const point p = OnCircle(a, deg);
            EXPECT_EQ(a.PtOnArc(&p), 0) << deg;
        }
        // Both end points belong to the arc.
        EXPECT_EQ(a.PtOnArc(&a.m_ptStart), 1);
        EXPECT_EQ(a.PtOnArc(&a.m_ptEnd), 1);
        // Only the codes 2 and 3 know a hit.
        for (int other : {0, 1, 4, -1}) {
            a.m_cArcDir = static_cast<std::int8_t>(other);
            EXPECT_EQ(a.PtOnArc(&a.m_ptStart), 0) << other;
        }
    }
}

// The window edges sit 1e-15 outside the bearings: a bearing just beyond
// start or end by more than that misses.
TEST(ArcElement, PtOnArcWindowEdgesAreTight)
{
    HostArc a({0, 0, 0}, 1, 30, 120, 3);
    const double s = a.m_dStAngle, e = a.m_dEndAngle;
    const point beyondEnd{std::cos(e + 1e-12), std::sin(e + 1e-12), 0};
    const point beforeStart{std::cos(s - 1e-12), std::sin(s - 1e-12), 0};
    EXPECT_EQ(a.PtOnArc(&beyondEnd), 0);
    EXPECT_EQ(a.PtOnArc(&beforeStart), 0);
    const point inEnd{std::cos(e - 1e-12), std::sin(e - 1e-12), 0};
    EXPECT_EQ(a.PtOnArc(&inEnd), 1);
}

TEST(ArcElement, PtOnArcPlaneAndRadiusBands)
{
    // Centre at the origin: the z difference and, on the +x axis, the
    // distance are exact (sqrt of a square gives back the number).
    HostArc a({0, 0, 0}, 5, -90, 90, 3);
    const point inPlane{5, 0, 1e-5}, below{5, 0, -1e-5};
    const point above{5, 0, std::nextafter(1e-5, 1.0)}, far{5, 0, 2e-5};
    EXPECT_EQ(a.PtOnArc(&inPlane), 1);
    EXPECT_EQ(a.PtOnArc(&below), 1);
    EXPECT_EQ(a.PtOnArc(&above), 0);
    EXPECT_EQ(a.PtOnArc(&far), 0);
    const point zNaN{5, 0, kNaN};
    EXPECT_EQ(a.PtOnArc(&zNaN), 0);

    const double outer = 5 + 1e-5, inner = 5 - 1e-5;
    const point onOuter{outer, 0, 0}, onInner{inner, 0, 0};
    const point pastOuter{std::nextafter(outer, 10.0), 0, 0};
    const point pastInner{std::nextafter(inner, 0.0), 0, 0};
    EXPECT_EQ(a.PtOnArc(&onOuter), 1);
    EXPECT_EQ(a.PtOnArc(&onInner), 1);
    EXPECT_EQ(a.PtOnArc(&pastOuter), 0);
    EXPECT_EQ(a.PtOnArc(&pastInner), 0);
    const point centre{0, 0, 0};
    EXPECT_EQ(a.PtOnArc(&centre), 0);

    // The point on the arc 2e-5 above its plane misses.
    const point p = OnCircle(a, 10), up = OnCircle(a, 10, 2e-5);
    EXPECT_EQ(a.PtOnArc(&p), 1);
    EXPECT_EQ(a.PtOnArc(&up), 0);

    EXPECT_EQ(a.PtOnArc(nullptr), 0);
    for (std::int16_t nohit : {1, -1, 0x100}) {
        a.m_nNoHit = nohit;
        EXPECT_EQ(a.PtOnArc(&p), 0);
    }
}

// A full turn holds every bearing for both codes; a point with a coordinate
// that is not a number is on no arc.
TEST(ArcElement, PtOnArcFullTurnAndNonNumbers)
{
    for (int code : {2, 3}) {
        HostArc a({1, 1, 0}, 2, 75, 75, code);
        ASSERT_EQ(a.m_dStAngle, a.m_dEndAngle);
        for (double deg = 0; deg < 360; deg += 7.5) {
            const point p = OnCircle(a, deg);
            EXPECT_EQ(a.PtOnArc(&p), 1) << code << " " << deg;
        }
        const point nx{kNaN, 1, 0}, ny{3, kNaN, 0};
        EXPECT_EQ(a.PtOnArc(&nx), 0);
        EXPECT_EQ(a.PtOnArc(&ny), 0);

        HostArc part({1, 1, 0}, 2, 75, 200, code);
        EXPECT_EQ(part.PtOnArc(&nx), 0);
        EXPECT_EQ(part.PtOnArc(&ny), 0);
    }
}

// ---------------------------------------------------------------------------
// Drawing and bounding in known views

class ArcDraw : public qftest::GlTest {};

using qftest::DirectWidth20;

// Draws the arc recorded, checks the call sequence (colour, the two probes'
// queries, width, one strip of count + 1 vertices, end) and returns the
// vertices.
std::vector<Vertex> DrawRecorded(const CArc& a, int expectedCount)
{
    qftest::GlRecording rec;
    a.draw();
    const std::vector<GlCall>& calls = rec.calls();
    const size_t n = static_cast<size_t>(expectedCount) + 1;
    EXPECT_EQ(calls.size(), 1 + 6 + 2 + n + 1);
    if (calls.size() != 1 + 6 + 2 + n + 1) return rec.Vertices();
    EXPECT_EQ(calls[0].kind, GlCall::kColor3f);
    const GLenum q[3] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_VIEWPORT};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(calls[1 + i].kind, i % 3 == 2 ? GlCall::kGetIntegerv : GlCall::kGetDoublev);
        EXPECT_EQ(calls[1 + i].mode, q[i % 3]);
    }
    EXPECT_EQ(calls[7].kind, GlCall::kLineWidth);
    EXPECT_EQ(calls[7].f[0], a.m_fWidth);
    EXPECT_EQ(calls[8].kind, GlCall::kBegin);
    EXPECT_EQ(calls[8].mode, 3u);  // GL_LINE_STRIP
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(calls[9 + i].kind, GlCall::kVertex3d);
    EXPECT_EQ(calls.back().kind, GlCall::kEnd);
    return rec.Vertices();
}

// GetBox reads the view like draw and draws nothing.
EncircleBox BoxRecorded(const CArc& a)
{
    qftest::GlRecording rec;
    const EncircleBox b = a.GetBox();
    EXPECT_EQ(rec.calls().size(), 6u);
    EXPECT_TRUE(rec.Of(GlCall::kVertex3d).empty());
    return b;
}

struct ArcCase {
    double radius, startDeg, endDeg;
    int code;
    int count;        // in the 800 x 600 view and the panned one (20 pixels = 20 units)
    int zoomedCount;  // with 20 pixels = 2 units
};

const ArcCase kArcCases[] = {
    {100, 0, 90, 3, 8, 79},                                     // q = 7.85 / 78.5
    {100, 90, 0, 2, 8, 79},         {100, 40, 40, 3, 32, 315},  // full turns
    {100, 40, 40, 2, 32, 315},      {10, 0, 0, 3, 12, 32},      // the 30-degree floor
    {30, 0, 180, 3, 5, 48},  // q = 4.71: an odd count misses bearing 90
    {1000, 0, 180, 3, 158, 1000},   {3000, -30, -30, 2, 943, 1000},
    {6000, 10, 350, 3, 1000, 1000}, {250, 350, 10, 3, 5, 44},  // across angle 0
    {250, 350, 10, 2, 75, 742},     {0.5, 10, 100, 3, 2, 2},   // tiny: only the floor
};

TEST_F(ArcDraw, CountsVerticesAndBoxInKnownViews)
{
    struct View {
        const char* name;
        void (*apply)();
        bool zoomed;
    };
    const View views[] = {
        {"ortho 800x600", [] {}, false},
        {"zoomed x10",
         [] {
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
             glOrtho(0.0, 80.0, 0.0, 60.0, -1.0, 1.0);
             glMatrixMode(GL_MODELVIEW);
         },
         true},
        {"panned", [] { glTranslated(-1234.5, 678.25, 0.0); }, false},
    };
    const point centres[] = {{400, 300, 0}, {-17.25, 3.5, 0.75}};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        qftest::ResetGlState();
        v.apply();
        const double w20 = DirectWidth20();
        EXPECT_NEAR(w20, v.zoomed ? 2.0 : 20.0, 1e-5);
        for (const ArcCase& c : kArcCases)
            for (const point& centre : centres) {
                SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " " << c.startDeg
                                                  << " to " << c.endDeg << " code " << c.code);
                HostArc a(centre, c.radius, c.startDeg, c.endDeg, c.code);
                const int count = v.zoomed ? c.zoomedCount : c.count;
                const std::vector<Vertex> got = DrawRecorded(a, count);
                ExpectSameStrip(got, RefStrip(a, count));
                if (got.empty()) continue;
                // The start goes first, as set; the last vertex stands for
                // the end (near it, never read from it).
                EXPECT_TRUE(SameBits(got.front().x, a.m_ptStart.x));
                EXPECT_TRUE(SameBits(got.front().y, a.m_ptStart.y));
                EXPECT_NEAR(got.back().x, a.m_ptEnd.x, 1e-6 * c.radius);
                EXPECT_NEAR(got.back().y, a.m_ptEnd.y, 1e-6 * c.radius);
                EXPECT_TRUE(SameBits(BoxRecorded(a), BoxOf(got, a)));
            }
    }
}

// The world offsets of window points 20 pixels along x and along y from the
// origin, signed: a mirrored axis makes its offset negative.
std::array<double, 2> SignedProbeOffsets()
{
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double p[3][3] = {};
    const double win[3][2] = {{0.0, 0.0}, {20.0, 0.0}, {0.0, 20.0}};
    for (int i = 0; i < 3; ++i)
        gluUnProject(win[i][0], win[i][1], 0.0, mv, pr, vp, &p[i][0], &p[i][1], &p[i][2]);
    return {p[1][0] - p[0][0], p[2][1] - p[0][1]};
}

// A mirrored axis flips the view, not its scale: the chord count comes from
// the magnitude of the world width of 20 pixels, so an arc draws the strip
// and gives the box of the unmirrored view at the same scale. A signed width
// would give every arc under a mirrored x axis the cap of 1000 chords.
TEST_F(ArcDraw, MirroredViewsDrawAndBoxAsTheUnmirroredView)
{
    struct Mirror {
        const char* name;
        bool x, y;        // axes glOrtho flips
        bool modelViewX;  // x flipped by glScaled(-1, 1, 1) instead
    };
    const Mirror mirrors[] = {
        {"unmirrored", false, false, false},
        {"x mirrored", true, false, false},
        {"y mirrored", false, true, false},
        {"x and y mirrored", true, true, false},
        {"x mirrored by the model-view", false, false, true},
    };
    // World width of the 800 x 600 viewport: 20 pixels are 20 units, then 2.
    const double widths[] = {800.0, 80.0};
    const point centres[] = {{400, 300, 0}, {-17.25, 3.5, 0.75}};
    const auto apply = [](double w, const Mirror& m) {
        qftest::ResetGlState();
        const double h = w * 0.75;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(m.x ? w : 0.0, m.x ? 0.0 : w, m.y ? h : 0.0, m.y ? 0.0 : h, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        if (m.modelViewX) glScaled(-1.0, 1.0, 1.0);
    };
    for (const double w : widths) {
        const bool zoomed = w != 800.0;
        const double unit = zoomed ? 2.0 : 20.0;
        for (const Mirror& m : mirrors) {
            SCOPED_TRACE(::testing::Message() << "width " << w << ", " << m.name);
            for (const ArcCase& c : kArcCases)
                for (const point& centre : centres) {
                    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " " << c.startDeg
                                                      << " to " << c.endDeg << " code " << c.code);
                    HostArc a(centre, c.radius, c.startDeg, c.endDeg, c.code);
                    const int count = zoomed ? c.zoomedCount : c.count;
                    apply(w, mirrors[0]);
                    const std::vector<Vertex> plain = DrawRecorded(a, count);
                    const EncircleBox plainBox = BoxRecorded(a);

                    apply(w, m);
                    const std::array<double, 2> offsets = SignedProbeOffsets();
                    EXPECT_NEAR(offsets[0], (m.x || m.modelViewX) ? -unit : unit, 1e-5);
                    EXPECT_NEAR(offsets[1], m.y ? -unit : unit, 1e-5);
                    EXPECT_NEAR(DirectWidth20(), unit, 1e-5);
                    const std::vector<Vertex> got = DrawRecorded(a, count);
                    ExpectSameStrip(got, plain);
                    ExpectSameStrip(got, RefStrip(a, count));
                    EXPECT_TRUE(SameBits(BoxRecorded(a), plainBox));
                }
        }
    }
}

// A half turn with an odd chord count has no vertex at bearing 90: the box
// stops below the top of the circle.
TEST_F(ArcDraw, BoxIsThatOfTheChordsNotTheCircle)
{
    HostArc a({0, 0, 0}, 30, 0, 180, 3);
    const std::vector<Vertex> v = DrawRecorded(a, 5);
    const EncircleBox b = a.GetBox();
    EXPECT_TRUE(SameBits(b, BoxOf(v, a)));
    EXPECT_LT(b.ymax, 30.0 - 1.0);
    EXPECT_NEAR(b.ymax, 30.0 * std::sin(Rad(72)), 1e-9);
    EXPECT_NEAR(b.ymin, 0.0, 1e-12);
    EXPECT_EQ(b.xmax, 30.0);
    EXPECT_NEAR(b.xmin, -30.0, 1e-12);
}

// The turned vertices take the centre's z; the box's z comes from start,
// end and centre; the end's x and y are never read.
TEST_F(ArcDraw, ZFromTheCentreAndEndNotRead)
{
    HostArc a({5, 5, 0.5}, 100, 0, 90, 3);
    a.m_ptStart.z = 0.25;
    a.m_ptEnd.z = 0.75;
    const std::vector<Vertex> v = DrawRecorded(a, 8);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[0].z, 0.25);
    for (size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i].z, 0.5);
    const EncircleBox b = a.GetBox();
    EXPECT_EQ(b.zmax, 0.75);
    EXPECT_EQ(b.zmin, 0.25);

    a.m_ptEnd.x = kNaN;
    a.m_ptEnd.y = kNaN;
    ExpectSameStrip(DrawRecorded(a, 8), v);
    EXPECT_TRUE(SameBits(a.GetBox(), b));
}

// The box's z spans start, end and centre, so a centre below both ends
// gives zmin and one above both gives zmax.
TEST_F(ArcDraw, CentreBelowOrAboveBothEndsDecidesTheBoxInZ)
{
    struct Case {
        double start, end, centre, zmax, zmin;
    };
    const Case cases[] = {
        {0.25, 0.75, -2.0, 0.75, -2.0},
        {0.75, 0.25, -2.0, 0.75, -2.0},
        {0.25, 0.75, 3.0, 3.0, 0.25},
        {0.75, 0.25, 3.0, 3.0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ' ' << c.end << ' ' << c.centre);
        HostArc a({5, 5, c.centre}, 100, 30, 200, 3);
        a.m_ptStart.z = c.start;
        a.m_ptEnd.z = c.end;
        const EncircleBox b = a.GetBox();
        EXPECT_EQ(b.zmax, c.zmax);
        EXPECT_EQ(b.zmin, c.zmin);
    }
}

TEST_F(ArcDraw, ColorAndWidthStayCurrent)
{
    const std::uint32_t words[] = {0x0000FF00, 0x0000FFFF, 0x00123456, 0x00808080};
    const float widths[] = {1.0f, 2.5f, 3.0f, 0.75f};
    for (int i = 0; i < 4; ++i) {
        HostArc a({400, 300, 0}, 100, 10, 200, 3);
        a.m_color = words[i];
        a.m_fWidth = widths[i];
        qftest::GlRecording rec;
        a.draw();
        const std::array<float, 3> ref = qftest::ExpectedRgb(words[i]);
        const std::vector<GlCall> colors = rec.Of(GlCall::kColor3f);
        ASSERT_EQ(colors.size(), 1u);
        EXPECT_EQ(std::memcmp(colors[0].f, ref.data(), sizeof ref), 0) << i;
        const std::vector<GlCall> lw = rec.Of(GlCall::kLineWidth);
        ASSERT_EQ(lw.size(), 1u);
        EXPECT_EQ(lw[0].f[0], widths[i]);

        GLfloat color[4], width = 0.0f;
        glGetFloatv(GL_CURRENT_COLOR, color);
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(std::memcmp(color, ref.data(), sizeof ref), 0) << i;
        EXPECT_EQ(width, widths[i]);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(a.m_color, words[i]);
    }
    const float green[3] = {0.0f, 1.0f, 0.0f};
    HostArc d({0, 0, 0}, 1, 0, 90, 3);
    d.draw();
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(std::memcmp(color, green, sizeof green), 0);

    qftest::GlRecording rec;
    d.redraw();
    EXPECT_TRUE(rec.calls().empty());
}

// A negative radius draws the single chord to the start turned by the whole
// sweep, without reading the view; the box covers those two points.
TEST_F(ArcDraw, NegativeRadiusDrawsOneChord)
{
    HostArc a({0, 0, 0}, 10, 0, 90, 3);
    a.m_dRadius = -1.0;
    qftest::GlRecording rec;
    a.draw();
    EXPECT_TRUE(rec.Of(GlCall::kGetDoublev).empty());
    EXPECT_TRUE(rec.Of(GlCall::kGetIntegerv).empty());
    const std::vector<Vertex> v = rec.Vertices();
    ExpectSameStrip(v, RefStrip(a, 1));
    EXPECT_NEAR(v[1].x, 0.0, 1e-12);
    EXPECT_NEAR(v[1].y, 10.0, 1e-12);
    EXPECT_TRUE(SameBits(a.GetBox(), BoxOf(v, a)));
}

// In a singular view GLU refuses both probes, which stay at zero: 20 pixels
// have no x extent and the arc is drawn with the cap of 1000 chords.
TEST_F(ArcDraw, SingularViewDrawsTheCap)
{
    const GLdouble zeros[16] = {};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(zeros);
    glMatrixMode(GL_MODELVIEW);
    HostArc a({0, 0, 0}, 10, 0, 90, 3);
    const std::vector<Vertex> v = DrawRecorded(a, 1000);
    ExpectSameStrip(v, RefStrip(a, 1000));
    EXPECT_TRUE(SameBits(BoxRecorded(a), BoxOf(v, a)));
}

// Far out, and with a sweep no GetAngle gives: the count stays within its
// bounds and the strip follows the rule.
TEST_F(ArcDraw, FarOutAndGarbageSweeps)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 8e7, 0.0, 6e7, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    {
        HostArc full({0, 0, 0}, 1, 0, 0, 3), half({0, 0, 0}, 1, 0, 180, 3);
        HostArc quarter({0, 0, 0}, 1, 0, 90, 3);
        ExpectSameStrip(DrawRecorded(full, 12), RefStrip(full, 12));
        ExpectSameStrip(DrawRecorded(half, 5), RefStrip(half, 5));
        ExpectSameStrip(DrawRecorded(quarter, 2), RefStrip(quarter, 2));
    }
    HostArc g({0, 0, 0}, 1, 0, 90, 3);
    g.m_dSweep = 1e9;
    ExpectSameStrip(DrawRecorded(g, 1000), RefStrip(g, 1000));
    g.m_dSweep = 500.0;
    ExpectSameStrip(DrawRecorded(g, 954), RefStrip(g, 954));
    g.m_dSweep = kNaN;
    qftest::GlRecording rec;
    g.draw();
    EXPECT_EQ(rec.Vertices().size(), 2u);
    EXPECT_TRUE(rec.Of(GlCall::kGetDoublev).empty());
}

}  // namespace

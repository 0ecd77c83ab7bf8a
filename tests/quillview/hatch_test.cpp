// SPDX-License-Identifier: MIT
// HATCH: pattern lines clipped to boundaries of known geometry, dashes and
// dots, solid fills, boundary paths of every edge kind, the hatch styles,
// the density bound, and hatches copied by block references.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "entities/hatch.h"
#include "read/dxf_reader.h"

namespace {

using namespace quillview;
using quillfit::Vec2;

constexpr double kPi = 3.14159265358979323846;

// ---- Geometry helpers ----------------------------------------------------

double Area(const std::vector<Vec2>& poly)
{
    double a = 0.0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a / 2.0;
}

double Area(const std::vector<point>& poly)
{
    std::vector<Vec2> p;
    for (const point& q : poly) p.push_back(Vec2{q.x, q.y});
    return Area(p);
}

bool InsideOddEven(Vec2 p, const std::vector<std::vector<Vec2>>& loops)
{
    bool in = false;
    for (const auto& poly : loops)
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Vec2 a = poly[j], b = poly[i];
            if ((a.y <= p.y) != (b.y <= p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
                in = !in;
        }
    return in;
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const double l2 = quillfit::Dot(ab, ab);
    double t = l2 > 0.0 ? quillfit::Dot(p - a, ab) / l2 : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return quillfit::Distance(p, a + t * ab);
}

double BoundaryDistance(Vec2 p, const std::vector<std::vector<Vec2>>& loops)
{
    double d = INFINITY;
    for (const auto& poly : loops)
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    return d;
}

std::vector<Vec2> Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

std::vector<Vec2> Circle(double cx, double cy, double r)
{
    HatchLoop loop;
    loop.edges.push_back(ArcEdge(cx, cy, r, 0.0, 2.0 * kPi, true));
    std::vector<Vec2> out;
    EXPECT_TRUE(FlattenLoop(loop, 100000, &out));
    return out;
}

// A pattern line at an angle with its lines `spacing` apart, crosswise.
PatternLine Family(double degrees, Vec2 base, double spacing, double shift = 0.0,
                   std::vector<double> dashes = {})
{
    PatternLine l;
    l.degrees = degrees;
    l.base = base;
    const double a = degrees * kPi / 180.0;
    const Vec2 d{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
    l.offset = shift * d + spacing * n;
    l.dashes = std::move(dashes);
    return l;
}

// ---- DXF text ------------------------------------------------------------

class Groups {
public:
    Groups& operator()(int code, const std::string& v)
    {
        s_ << code << "\n" << v << "\n";
        return *this;
    }
    Groups& operator()(int code, double v)
    {
        char b[64];
        std::snprintf(b, sizeof b, "%.17g", v);
        return (*this)(code, std::string(b));
    }
    Groups& operator()(int code, int v) { return (*this)(code, std::to_string(v)); }
    std::string str() const { return s_.str(); }

private:
    std::ostringstream s_;
};

// The start of a HATCH up to its boundary count.
void HatchHead(Groups& g, const std::string& pattern, bool solid, int loops,
               const std::string& layer = "0")
{
    g(0, "HATCH")(8, layer)(100, "AcDbHatch")(10, 0.0)(20, 0.0)(30, 0.0)(210, 0.0)(220, 0.0)(
        230, 1.0)(2, pattern)(70, solid ? 1 : 0)(71, 0)(91, loops);
}

void LineLoop(Groups& g, const std::vector<Vec2>& pts)
{
    g(92, 1)(93, static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        g(72, 1)(10, a.x)(20, a.y)(11, b.x)(21, b.y);
    }
    g(97, 0);
}

void CircleLoop(Groups& g, double cx, double cy, double r)
{
    g(92, 16)(93, 1)(72, 2)(10, cx)(20, cy)(40, r)(50, 0.0)(51, 360.0)(73, 1)(97, 0);
}

void PatternTail(Groups& g, int style, const std::vector<PatternLine>& lines)
{
    g(75, style)(76, 1)(52, 0.0)(41, 1.0)(77, 0)(78, static_cast<int>(lines.size()));
    for (const PatternLine& l : lines) {
        g(53, l.degrees)(43, l.base.x)(44, l.base.y)(45, l.offset.x)(46, l.offset.y)(
            79, static_cast<int>(l.dashes.size()));
        for (double d : l.dashes) g(49, d);
    }
    g(98, 0);
}

void SolidTail(Groups& g, int style = 0) { g(75, style)(76, 1)(98, 0); }

std::string File(const std::string& blocks, const std::string& entities)
{
    Groups g;
    g(0, "SECTION")(2, "HEADER")(9, "$ACADVER")(1, "AC1015")(0, "ENDSEC");
    std::string s = g.str();
    if (!blocks.empty()) s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    s += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    return s;
}

Drawing Read(const std::string& name, const std::string& text,
             const ExpandLimits& limits = ExpandLimits{})
{
    const std::string path =
        ::testing::TempDir() + "hatch_" + name + "_" + std::to_string(getpid()) + ".dxf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Drawing d;
    std::string error;
    EXPECT_TRUE(ReadDxf(path, &d, &error, limits)) << error;
    std::remove(path.c_str());
    return d;
}

int Count(const std::map<std::string, int>& m, const std::string& key)
{
    const auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

// ---- Clipping of known geometry --------------------------------------------

struct ClipCase {
    const char* name;
    PatternLine line;
    int segments;  // expected
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class HatchClip : public ::testing::TestWithParam<ClipCase> {};

// A 10 x 10 square with a hole of radius 2.7 at its centre.
TEST_P(HatchClip, SquareWithHoleGivesTheLinesAtTheirSpacing)
{
    const ClipCase& c = GetParam();
    const Vec2 centre{5.0, 5.0};
    const double r = 2.7;
    const std::vector<std::vector<Vec2>> loops{Square(0, 0, 10), Circle(5, 5, r)};
    std::vector<HatchSegment> out;
    ASSERT_TRUE(ClipPattern(loops, {c.line}, 100000, &out));
    EXPECT_EQ(static_cast<int>(out.size()), c.segments);
    const double a = c.line.degrees * kPi / 180.0;
    const Vec2 n{-std::sin(a), std::cos(a)};
    const double spacing = quillfit::Dot(n, c.line.offset);
    for (const HatchSegment& s : out) {
        // On the boundary at both ends (the hole's chords lie within 1e-4
        // of the circle), on one of the family's lines, the middle inside.
        EXPECT_LT(BoundaryDistance(s.a, loops), 1e-9);
        EXPECT_LT(BoundaryDistance(s.b, loops), 1e-9);
        for (Vec2 p : {s.a, s.b}) {
            const double k = quillfit::Dot(n, p - c.line.base) / spacing;
            EXPECT_NEAR(k, std::round(k), 1e-9);
        }
        const Vec2 mid = 0.5 * (s.a + s.b);
        EXPECT_TRUE(InsideOddEven(mid, loops));
        EXPECT_GT(mid.x, 0.0);
        EXPECT_LT(mid.x, 10.0);
        EXPECT_GT(mid.y, 0.0);
        EXPECT_LT(mid.y, 10.0);
        // Nothing of it in the hole.
        EXPECT_GT(SegmentDistance(centre, s.a, s.b), r - 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Known, HatchClip,
                         ::testing::Values(
                             // 45 degrees, 1 apart through the origin: lines k = -7..7 cross the
                             // square, k = -2..2 the hole (split in two).
                             ClipCase{"Ansi31Like", Family(45, {0, 0}, 1.0), 15 + 5},
                             // Horizontal at y = 0.5 .. 9.5; |y - 5| < 2.7 for six of them.
                             ClipCase{"Horizontal", Family(0, {0, 0.5}, 1.0), 10 + 6},
                             // Vertical, spacing 2 from x = 1: x = 1, 3, 5, 7, 9; 3, 5, 7 cut.
                             ClipCase{"VerticalWide", Family(90, {1, 0}, -2.0), 5 + 3},
                             // A shift along the lines changes nothing without dashes.
                             ClipCase{"ShiftedAlong", Family(0, {0, 0.5}, 1.0, 0.37), 10 + 6}),
                         [](const ::testing::TestParamInfo<ClipCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(HatchDashes, DashesAndDotsStartAtEachLinesOrigin)
{
    const std::vector<std::vector<Vec2>> square{Square(0, 0, 10)};
    struct Case {
        PatternLine line;
        int pieces, dots;
    } cases[] = {
        // Dash 1, gap 1 from x = 0: [0,1], [2,3], ... five a line, ten lines.
        {Family(0, {0, 0.5}, 1.0, 0.0, {1.0, -1.0}), 50, 0},
        // Each line shifted half a unit more: line k starts at x = k / 2,
        // which cuts a sixth dash at both sides for k = 3 and 7.
        {Family(0, {0, 0.5}, 1.0, 0.5, {1.0, -1.0}), 52, 0},
        // Dots every half unit from x = 0.25: twenty a line.
        {Family(0, {0.25, 0.5}, 1.0, 0.0, {0.0, -0.5}), 0, 200},
    };
    for (const Case& c : cases) {
        std::vector<HatchSegment> out;
        ASSERT_TRUE(ClipPattern(square, {c.line}, 100000, &out));
        int dots = 0, pieces = 0;
        for (const HatchSegment& s : out) {
            if (s.a.x == s.b.x && s.a.y == s.b.y) {
                ++dots;
                EXPECT_NEAR(std::fmod(s.a.x - 0.25, 0.5), 0.0, 1e-9);
                continue;
            }
            ++pieces;
            EXPECT_LE(quillfit::Distance(s.a, s.b), 1.0 + 1e-12);
            // The line's k and where its dashes begin.
            const double k = s.a.y - 0.5;
            const double phase = std::fmod(c.line.offset.x * k, 2.0);
            const double from = std::fmod(s.a.x - phase + 2.0, 2.0);
            // A dash starts on its cycle or is cut by the boundary at x = 0.
            EXPECT_TRUE(std::fabs(from) < 1e-9 || std::fabs(from - 2.0) < 1e-9 || s.a.x == 0.0)
                << s.a.x << " " << s.a.y;
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(dots, c.dots);
    }
}

TEST(HatchDashes, TooDenseIsRefusedBeforeAnyWork)
{
    const std::vector<std::vector<Vec2>> square{Square(0, 0, 10)};
    std::vector<HatchSegment> out;
    // 10,000 lines with 10 budgeted.
    EXPECT_FALSE(ClipPattern(square, {Family(0, {0, 0}, 1e-3)}, 10, &out));
    EXPECT_TRUE(out.empty());
    // Dashes of 1e-6 on ten lines.
    EXPECT_FALSE(ClipPattern(square, {Family(0, {0, 0.5}, 1.0, 0.0, {1e-6, -1e-6})}, 100000, &out));
    // A spacing finer than the coordinates resolve.
    EXPECT_FALSE(ClipPattern(square, {Family(0, {0, 0}, 1e-300)}, 100000, &out));
    // A thousand and one families, each going round 100,000 points.
    std::vector<Vec2> fine;
    for (int i = 0; i < 100000; ++i)
        fine.push_back(Vec2{std::cos(i * 2.0 * kPi / 100000), std::sin(i * 2.0 * kPi / 100000)});
    EXPECT_FALSE(
        ClipPattern({fine}, std::vector<PatternLine>(1001, Family(0, {0, 0}, 1.0)), 100000, &out));
    EXPECT_TRUE(
        ClipPattern({fine}, std::vector<PatternLine>(10, Family(0, {0, 0}, 1.0)), 100000, &out));
    // Spacing 0: every line on the first, drawn once.
    ASSERT_TRUE(ClipPattern(square, {Family(0, {0, 5}, 0.0, 1.0)}, 100000, &out));
    EXPECT_EQ(out.size(), 1u);
}

// Odd parity, outermost area, whole area, over three nested squares.
TEST(HatchStyles, NestedLoopsByStyle)
{
    const std::vector<std::vector<Vec2>> loops{Square(0, 0, 10), Square(2, 2, 6), Square(4, 4, 2)};
    EXPECT_EQ(LoopsForStyle(loops, 0).size(), 3u);
    EXPECT_EQ(LoopsForStyle(loops, 1).size(), 2u);
    EXPECT_EQ(LoopsForStyle(loops, 2).size(), 1u);
}

// ---- Through the reader ---------------------------------------------------

TEST(HatchReading, PatternOfSquareWithHoleAsLinesWithItsBoundary)
{
    Groups g;
    HatchHead(g, "ANSI31", false, 2);
    LineLoop(g, Square(0, 0, 10));
    CircleLoop(g, 5, 5, 2.7);
    PatternTail(g, 0, {Family(45, {0, 0}, 1.0)});
    const Drawing d = Read("pattern", File("", g.str()));
    EXPECT_EQ(Count(d.notDrawnByType, "HATCH"), 0);
    ASSERT_EQ(d.layers.size(), 1u);
    int lines = 0, arcs = 0;
    for (const Element& e : d.layers[0].elements) ++(e.kind == ElementKind::Arc ? arcs : lines);
    EXPECT_EQ(arcs, 1);            // the hole
    EXPECT_EQ(lines, 4 + 15 + 5);  // the square and the pattern
    EXPECT_TRUE(d.layers[0].fills.empty());
}

TEST(HatchReading, SolidWithHoleIsAFillOfBothLoops)
{
    Groups g;
    HatchHead(g, "SOLID", true, 2);
    LineLoop(g, Square(0, 0, 10));
    CircleLoop(g, 5, 5, 2);
    SolidTail(g);
    const Drawing d = Read("solid", File("", g.str()));
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.layers[0].fills.size(), 1u);
    const Fill& f = d.layers[0].fills[0];
    EXPECT_FALSE(f.nonzero);
    ASSERT_EQ(f.loops.size(), 2u);
    EXPECT_NEAR(std::fabs(Area(f.loops[0])), 100.0, 1e-9);
    EXPECT_NEAR(std::fabs(Area(f.loops[1])), kPi * 4.0, 1e-3 * kPi * 4.0);
    // A point every degree at least.
    EXPECT_GE(f.loops[1].size(), 360u);
    for (const point& p : f.loops[1]) EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 2.0, 1e-12);
    EXPECT_EQ(d.layers[0].elements.size(), 5u);  // the boundary drawn too
}

// Boundary paths of each kind as solid fills: the area the path encloses
// and what becomes of the path itself.
struct PathCase {
    const char* name;
    std::string loop;  // the groups from 92 on
    double area;
    int lines, arcs, curves;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class HatchPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(HatchPaths, AreaAndBoundary)
{
    const PathCase& c = GetParam();
    Groups g;
    HatchHead(g, "SOLID", true, 1);
    std::string s = g.str() + c.loop;
    Groups tail;
    SolidTail(tail);
    s += tail.str();
    const Drawing d = Read(c.name, File("", s));
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.layers[0].fills.size(), 1u);
    ASSERT_EQ(d.layers[0].fills[0].loops.size(), 1u);
    EXPECT_NEAR(std::fabs(Area(d.layers[0].fills[0].loops[0])), c.area, 1e-4 * c.area);
    int lines = 0, arcs = 0;
    for (const Element& e : d.layers[0].elements) ++(e.kind == ElementKind::Arc ? arcs : lines);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(arcs, c.arcs);
    EXPECT_EQ(static_cast<int>(d.curves.size()), c.curves);
    for (const CurveRecord& r : d.curves) {
        EXPECT_EQ(r.type, "HATCH");
        EXPECT_EQ(r.invalid, quillfit::Reason::None);
    }
    EXPECT_EQ(d.DegenerateCount() + d.UnsupportedCount(), 0);
}

std::string PolylineWithBulge()
{
    // (0,0) -> (10,0) a half circle below (bulge 1: counter-clockwise), then
    // straight round (10,10), (0,10), written closed.
    Groups g;
    g(92, 2)(72, 1)(73, 1)(93, 4)(10, 0.0)(20, 0.0)(42, 1.0)(10, 10.0)(20, 0.0)(42, 0.0)(10, 10.0)(
        20, 10.0)(42, 0.0)(10, 0.0)(20, 10.0)(42, 0.0)(97, 0);
    return g.str();
}

std::string FullEllipse()
{
    Groups g;
    g(92, 1)(93, 1)(72, 3)(10, 1.0)(20, 2.0)(11, 4.0)(21, 0.0)(40, 0.5)(50, 0.0)(51, 360.0)(73, 1)(
        97, 0);
    return g.str();
}

// An ellipse written with its minor axis as the major one: ratio 2 of a
// major axis 2 long is the ellipse of half-axes 2 and 4.
std::string EllipseRatioAboveOne()
{
    Groups g;
    g(92, 1)(93, 1)(72, 3)(10, 0.0)(20, 0.0)(11, 2.0)(21, 0.0)(40, 2.0)(50, 0.0)(51, 360.0)(73, 1)(
        97, 0);
    return g.str();
}

// The lower half of the same ellipse written clockwise, closed by its
// diameter.
std::string ClockwiseHalfEllipse()
{
    Groups g;
    g(92, 1)(93, 2)(72, 1)(10, -3.0)(20, 2.0)(11, 5.0)(21, 2.0)(72, 3)(10, 1.0)(20, 2.0)(11, 4.0)(
        21, 0.0)(40, 0.5)(50, 0.0)(51, 180.0)(73, 0)(97, 0);
    return g.str();
}

// The same lower half written with the minor axis as the major one: major
// (0, 2) at ratio 2, clockwise from parameter 90 to 270.
std::string ClockwiseHalfEllipseRatioAboveOne()
{
    Groups g;
    g(92, 1)(93, 2)(72, 1)(10, -3.0)(20, 2.0)(11, 5.0)(21, 2.0)(72, 3)(10, 1.0)(20, 2.0)(11, 0.0)(
        21, 2.0)(40, 2.0)(50, 90.0)(51, 270.0)(73, 0)(97, 0);
    return g.str();
}

std::string ChordAndSpline()
{
    // A quadratic Bezier (0,0) (5,10) (10,0) back along its chord: the
    // parabolic segment's area is 2/3 of base times height (5).
    Groups g;
    g(92, 1)(93, 2)(72, 1)(10, 0.0)(20, 0.0)(11, 10.0)(21, 0.0)(72, 4)(94, 2)(73, 0)(74, 0)(95, 6)(
        96, 3)(40, 0.0)(40, 0.0)(40, 0.0)(40, 1.0)(40, 1.0)(40, 1.0)(10, 10.0)(20, 0.0)(10, 5.0)(
        20, 10.0)(10, 0.0)(20, 0.0)(97, 0);
    return g.str();
}

// A half disc of radius 5 over its diameter on y = 0, the arc written
// counter-clockwise (the upper half) or clockwise with its angles mirrored
// (0 to 180 running through -90: the lower half).
std::string HalfDisc(bool ccw)
{
    Groups g;
    g(92, 1)(93, 2)(72, 1)(10, -5.0)(20, 0.0)(11, 5.0)(21, 0.0)(72, 2)(10, 0.0)(20, 0.0)(40, 5.0)(
        50, 0.0)(51, 180.0)(73, ccw ? 1 : 0)(97, 0);
    return g.str();
}

// A triangle whose edges are neither end to end nor each the way round
// the path runs (as one writer gives them): apex to left, apex to right,
// left to right.
std::string EdgesOutOfOrder()
{
    Groups g;
    g(92, 1)(93, 3)(72, 1)(10, 5.0)(20, 0.0)(11, 0.0)(21, 4.0)(72, 1)(10, 5.0)(20, 0.0)(11, 10.0)(
        21, 4.0)(72, 1)(10, 0.0)(20, 4.0)(11, 10.0)(21, 4.0)(97, 0);
    return g.str();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HatchPaths,
    ::testing::Values(PathCase{"PolylineBulge", PolylineWithBulge(), 100.0 + kPi * 25.0 / 2.0, 3, 1,
                               0},
                      PathCase{"Ellipse", FullEllipse(), kPi * 4.0 * 2.0, 0, 0, 1},
                      PathCase{"EllipseRatioAboveOne", EllipseRatioAboveOne(), kPi * 8.0, 0, 0, 1},
                      PathCase{"ClockwiseEllipse", ClockwiseHalfEllipse(), kPi * 4.0, 1, 0, 1},
                      PathCase{"ClockwiseEllipseRatioAboveOne", ClockwiseHalfEllipseRatioAboveOne(),
                               kPi * 4.0, 1, 0, 1},
                      PathCase{"Spline", ChordAndSpline(), 2.0 / 3.0 * 10.0 * 5.0, 1, 0, 1},
                      PathCase{"EdgesOutOfOrder", EdgesOutOfOrder(), 20.0, 3, 0, 0},
                      PathCase{"ArcUpper", HalfDisc(true), kPi * 12.5, 1, 1, 0},
                      PathCase{"ArcClockwiseLower", HalfDisc(false), kPi * 12.5, 1, 1, 0}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

TEST(HatchReading, ClockwiseArcLiesBelowItsDiameter)
{
    for (bool ccw : {true, false}) {
        Groups g;
        HatchHead(g, "SOLID", true, 1);
        Groups tail;
        SolidTail(tail);
        const Drawing d = Read("cwarc", File("", g.str() + HalfDisc(ccw) + tail.str()));
        ASSERT_EQ(d.layers.size(), 1u);
        ASSERT_EQ(d.layers[0].fills.size(), 1u);
        for (const point& p : d.layers[0].fills[0].loops[0])
            EXPECT_TRUE(ccw ? p.y >= -1e-12 : p.y <= 1e-12) << p.y;
        // The boundary's arc turns the same way.
        for (const Element& e : d.layers[0].elements)
            if (e.kind == ElementKind::Arc) {
                EXPECT_EQ(e.ccw, ccw);
                EXPECT_NEAR(std::fabs(e.sweep), kPi, 1e-12);
            }
    }
}

TEST(HatchReading, ClockwiseEllipseLiesBelowItsDiameter)
{
    for (const std::string& path : {ClockwiseHalfEllipse(), ClockwiseHalfEllipseRatioAboveOne()}) {
        Groups g;
        HatchHead(g, "SOLID", true, 1);
        Groups tail;
        SolidTail(tail);
        const Drawing d = Read("cw", File("", g.str() + path + tail.str()));
        ASSERT_EQ(d.layers.size(), 1u);
        ASSERT_EQ(d.layers[0].fills.size(), 1u);
        for (const point& p : d.layers[0].fills[0].loops[0]) {
            EXPECT_LE(p.y, 2.0 + 1e-12);
            EXPECT_GE(p.y, -1e-12);
        }
    }
}

TEST(HatchReading, TooDensePatternIsSkippedItsBoundaryDrawn)
{
    Groups g;
    HatchHead(g, "USER", false, 1);
    LineLoop(g, Square(0, 0, 10));
    PatternTail(g, 0, {Family(0, {0, 0}, 5e-5)});  // 200,000 lines
    const Drawing d = Read("dense", File("", g.str()));
    EXPECT_EQ(Count(d.degenerate, "HATCH pattern too dense"), 1);
    EXPECT_EQ(Count(d.notDrawnByType, "HATCH"), 1);
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].elements.size(), 4u);
}

TEST(HatchReading, GradientIsFilledInItsFirstColour)
{
    Groups g;
    HatchHead(g, "SOLID", true, 1);
    LineLoop(g, Square(0, 0, 1));
    g(75, 0)(76, 1)(98, 0)(450, 1)(451, 0)(452, 0)(453, 2)(460, 0.0)(461, 0.0)(463, 0.0)(63, 5)(
        421, 0x0000FF)(463, 1.0)(63, 2)(421, 0x00FF00)(470, "LINEAR");
    const Drawing d = Read("gradient", File("", g.str()));
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.layers[0].fills.size(), 1u);
    // 0x00BBGGRR: blue.
    EXPECT_EQ(d.layers[0].fills[0].color, 0xFF0000u);
}

TEST(HatchReading, MirroredOcsAndElevation)
{
    Groups g;
    g(0, "HATCH")(8, "0")(100, "AcDbHatch")(10, 0.0)(20, 0.0)(30, 3.0)(210, 0.0)(220, 0.0)(
        230, -1.0)(2, "SOLID")(70, 1)(71, 0)(91, 1);
    LineLoop(g, Square(1, 0, 1));
    SolidTail(g);
    const Drawing d = Read("ocs", File("", g.str()));
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.layers[0].fills.size(), 1u);
    for (const point& p : d.layers[0].fills[0].loops[0]) {
        EXPECT_GE(p.x, -2.0);
        EXPECT_LE(p.x, -1.0);
        EXPECT_EQ(p.z, -3.0);
    }
}

TEST(HatchReading, HatchInABlockIsCopiedByEachReference)
{
    Groups b;
    b(0, "BLOCK")(8, "0")(2, "H")(70, 0)(10, 0.0)(20, 0.0)(30, 0.0)(3, "H");
    HatchHead(b, "SOLID", true, 1);
    LineLoop(b, Square(0, 0, 1));
    SolidTail(b);
    HatchHead(b, "ANSI31", false, 1);
    LineLoop(b, Square(0, 0, 1));
    PatternTail(b, 0, {Family(0, {0, 0.25}, 0.5)});
    b(0, "ENDBLK")(8, "0");
    Groups e;
    e(0, "INSERT")(8, "0")(2, "H")(10, 10.0)(20, 0.0)(30, 0.0);
    e(0, "INSERT")(8, "0")(2, "H")(10, 20.0)(20, 5.0)(30, 0.0)(41, 2.0)(42, 2.0);
    const Drawing d = Read("block", File(b.str(), e.str()));
    EXPECT_EQ(d.inserts, 2);
    ASSERT_EQ(d.layers.size(), 1u);
    const Layer& l = d.layers[0];
    ASSERT_EQ(l.fills.size(), 2u);
    EXPECT_NEAR(std::fabs(Area(l.fills[0].loops[0])), 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(Area(l.fills[1].loops[0])), 4.0, 1e-12);
    for (const point& p : l.fills[1].loops[0]) {
        EXPECT_GE(p.x, 20.0);
        EXPECT_GE(p.y, 5.0);
    }
    // Each copy: two boundaries of four lines, two pattern lines.
    EXPECT_EQ(l.elements.size(), 2u * (4 + 4 + 2));
}

// The patterns a file holds make no more pieces than an expansion goes
// through: here 70,000, of which two hatches of 30,000 lines take most.
TEST(HatchReading, PatternsOfAFileStayWithinTheExpansionsBudget)
{
    Groups b;
    b(0, "BLOCK")(8, "0")(2, "H")(70, 0)(10, 0.0)(20, 0.0)(30, 0.0)(3, "H");
    for (int i = 0; i < 3; ++i) {
        HatchHead(b, "USER", false, 1);
        LineLoop(b, Square(0, 0, 3));
        PatternTail(b, 0, {Family(0, {0, 0.5e-4}, 1e-4)});
    }
    b(0, "ENDBLK")(8, "0");
    Groups e;
    e(0, "INSERT")(8, "0")(2, "H")(10, 0.0)(20, 0.0)(30, 0.0);
    ExpandLimits limits;
    limits.maxVisits = 70000;
    const Drawing d = Read("budget", File(b.str(), e.str()), limits);
    EXPECT_EQ(Count(d.degenerate, "HATCH pattern beyond the element limit"), 1);
    EXPECT_EQ(Count(d.degenerate, "HATCH pattern too dense"), 0);
    EXPECT_FALSE(d.limitReached);
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].elements.size(), 3u * 4u + 2u * 30000u);
}

// A writer that leaves out the style, pattern type and line count: the
// definition lines follow the paths at once.
TEST(HatchReading, PatternLinesRightAfterThePaths)
{
    Groups g;
    HatchHead(g, "USER", false, 1);
    LineLoop(g, Square(0, 0, 10));
    g(53, 0.0)(43, 0.0)(44, 0.5)(45, 0.0)(46, 1.0)(79, 0);
    const Drawing d = Read("terse", File("", g.str()));
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].elements.size(), 4u + 10u);
    EXPECT_EQ(d.DegenerateCount(), 0);
}

TEST(HatchReading, PatternWithoutLinesAndNoLoopsAreCounted)
{
    Groups g;
    HatchHead(g, "ANSI31", false, 1);
    LineLoop(g, Square(0, 0, 1));
    g(75, 0)(76, 1)(98, 0);
    HatchHead(g, "SOLID", true, 0);
    SolidTail(g);
    const Drawing d = Read("nolines", File("", g.str()));
    EXPECT_EQ(Count(d.degenerate, "HATCH pattern without definition lines"), 1);
    EXPECT_EQ(Count(d.degenerate, "HATCH without an area to fill"), 1);
    EXPECT_EQ(Count(d.unsupported, "HATCH"), 0);
}

// ---- Properties over many shapes ------------------------------------------

// Star-shaped polygons with random radii, families at random angles and
// spacings: every piece ends on the boundary and lies inside, and the pieces
// measure the area (Cavalieri: the lengths times the spacing, within a
// spacing times the boundary's length); dashes keep their share of it.
TEST(HatchProperties, ClippedLinesMeasureTheArea)
{
    std::mt19937 rng(20270103);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        const int corners = 3 + trial % 17;
        std::vector<Vec2> poly;
        for (int i = 0; i < corners; ++i) {
            const double a = 2.0 * kPi * (i + 0.8 * unit(rng)) / corners;
            const double r = 1.0 + 9.0 * unit(rng);
            poly.push_back(Vec2{100.0 + r * std::cos(a), -50.0 + r * std::sin(a)});
        }
        const std::vector<std::vector<Vec2>> loops{poly};
        const double spacing = 0.05 + 0.5 * unit(rng);
        const PatternLine line = Family(360.0 * unit(rng), {unit(rng), unit(rng)}, spacing);
        std::vector<HatchSegment> out;
        ASSERT_TRUE(ClipPattern(loops, {line}, 100000, &out));
        double length = 0.0, perimeter = 0.0;
        for (const HatchSegment& s : out) {
            length += quillfit::Distance(s.a, s.b);
            EXPECT_LT(BoundaryDistance(s.a, loops), 1e-9);
            EXPECT_LT(BoundaryDistance(s.b, loops), 1e-9);
            EXPECT_TRUE(InsideOddEven(0.5 * (s.a + s.b), loops));
        }
        for (std::size_t i = 0; i < poly.size(); ++i)
            perimeter += quillfit::Distance(poly[i], poly[(i + 1) % poly.size()]);
        const double area = std::fabs(Area(poly));
        EXPECT_NEAR(length * spacing, area, spacing * perimeter) << "trial " << trial;

        PatternLine dashed = line;
        dashed.dashes = {0.3, -0.1};
        std::vector<HatchSegment> dashes;
        ASSERT_TRUE(ClipPattern(loops, {dashed}, 100000, &dashes));
        double dashLength = 0.0;
        for (const HatchSegment& s : dashes) {
            dashLength += quillfit::Distance(s.a, s.b);
            EXPECT_TRUE(InsideOddEven(0.5 * (s.a + s.b), loops));
        }
        // Three quarters of each run, within a cycle at each of its ends.
        EXPECT_NEAR(dashLength, 0.75 * length, 0.4 * 2.0 * static_cast<double>(out.size()))
            << "trial " << trial;
        EXPECT_LE(dashLength, length + 1e-9);
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// Curves inside blocks: carried through the reference's transform as exact
// curves, fitted in world coordinates, in their place among the layer's
// elements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "entities/blocks.h"
#include "entities/curves.h"
#include "entities/fitted_curves.h"
#include "read/dxf_reader.h"

namespace {

using namespace quillview;

SourceEntity Reference(const std::string& block, double x, double y, double sx, double sy,
                       double degrees)
{
    SourceEntity e;
    e.type = "INSERT";
    InsertRef r;
    r.block = block;
    r.at = point{x, y, 0.0};
    r.sx = sx;
    r.sy = sy;
    r.degrees = degrees;
    InsertEntity(r, &e);
    return e;
}

// A unit circle as an ellipse of ratio 1, and a straight cubic spline from
// (0, 0) to (3, 0), in one block.
SourceDrawing CurveBlock()
{
    SourceDrawing s;
    SourceEntity ellipse;
    ellipse.type = "ELLIPSE";
    CurveRecord c;
    c.type = "ELLIPSE";
    c.isConic = true;
    quillfit::EllipseData d;
    d.majorAxis = quillfit::Vec3{1, 0, 0};
    d.ratio = 1.0;
    EXPECT_EQ(quillfit::EllipseConic(d, &c.conic), quillfit::Reason::None);
    ellipse.curves.push_back(c);
    SourceEntity spline;
    spline.type = "SPLINE";
    CurveRecord sp;
    sp.type = "SPLINE";
    sp.spline.control = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    sp.spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    spline.curves.push_back(sp);
    SourceEntity line;
    line.type = "LINE";
    LineEntity(point{0, 5, 0}, point{1, 5, 0}, &line);
    s.blocks["C"].entities = {line, ellipse, spline};
    return s;
}

TEST(CurveExpansion, BlockTransformCarriesTheExactCurves)
{
    SourceDrawing s = CurveBlock();
    // Scaled 2 along x and 3 along y, turned a quarter, placed at (10, 0).
    s.model.push_back(Reference("C", 10, 0, 2, 3, 90));
    Drawing d;
    ExpandDrawing(s, ExpandLimits{}, &d);
    ASSERT_EQ(d.curves.size(), 2u);
    const quillfit::Conic& c = d.curves[0].conic;
    // x scaled by 2 then turned: the major axis runs along +y, 2 long; the
    // other (3 long) along -x.
    EXPECT_NEAR(c.c.x, 10.0, 1e-12);
    EXPECT_NEAR(c.c.y, 0.0, 1e-12);
    EXPECT_NEAR(c.u.x, 0.0, 1e-12);
    EXPECT_NEAR(c.u.y, 2.0, 1e-12);
    EXPECT_NEAR(c.v.x, -3.0, 1e-12);
    EXPECT_NEAR(c.v.y, 0.0, 1e-12);
    const std::vector<quillfit::Vec3>& p = d.curves[1].spline.control;
    EXPECT_NEAR(p.back().x, 10.0, 1e-12);
    EXPECT_NEAR(p.back().y, 6.0, 1e-12);
    // Both after the block's line, on the same layer.
    EXPECT_EQ(d.curves[0].position, 1u);
    EXPECT_EQ(d.curves[1].position, 1u);

    FitCurves(&d, 1e-3);
    EXPECT_TRUE(d.curves.empty());
    EXPECT_EQ(d.fitted.Count(), 2);
    ASSERT_EQ(d.layers.size(), 1u);
    const std::vector<Element>& el = d.layers[0].elements;
    ASSERT_GT(el.size(), 3u);
    // File order: the line, the ellipse's pieces, the spline's one line.
    EXPECT_EQ(el.front().kind, ElementKind::Line);
    EXPECT_EQ(el.back().kind, ElementKind::Line);
    EXPECT_NEAR(el.back().end.x, 10.0, 1e-12);
    EXPECT_NEAR(el.back().end.y, 6.0, 1e-12);
    // Every joint of the ellipse's pieces within the tolerance of it: with
    // rho^2 = (x - 10)^2 / 9 + y^2 / 4, the distance from the ellipse is at
    // least 2 |rho - 1|.
    for (std::size_t i = 1; i + 1 < el.size(); ++i) {
        const double x = el[i].start.x - 10.0, y = el[i].start.y;
        EXPECT_LE(2.0 * std::fabs(std::sqrt(x * x / 9 + y * y / 4) - 1.0), 1e-3) << i;
    }
}

TEST(CurveExpansion, ElementLimitLeavesTheRestCountedByReason)
{
    SourceDrawing s = CurveBlock();
    for (int i = 0; i < 10; ++i) s.model.push_back(Reference("C", 10.0 * i, 0, 1, 1, 0));
    Drawing d;
    ExpandDrawing(s, ExpandLimits{}, &d);
    ASSERT_EQ(d.curves.size(), 20u);
    // Each curve is one piece (a circle, a straight spline): room for the
    // ten lines and fifteen of the twenty.
    FitCurves(&d, 1e-3, 25);
    EXPECT_EQ(d.ElementCount(), 25u);
    EXPECT_EQ(d.fitted.Count(), 15);
    EXPECT_GT(d.fitted.Count(), 0);
    EXPECT_EQ(d.fitted.Count() + d.UnsupportedCount(), 20);
    int limited = 0;
    for (const auto& u : d.unsupported) {
        EXPECT_NE(u.first.find(" (beyond the element limit)"), std::string::npos) << u.first;
        limited += u.second;
    }
    EXPECT_GT(limited, 0);
}

}  // namespace

// A copy of a curve costs the expansion budget its size: a spline of 100
// control points arrayed 500 x 500 stops within the budget's numbers,
// not after 250,000 copies of them.
TEST(CurveExpansion, CopiesOfALargeSplineAreBoundedByTheirSize)
{
    SourceDrawing s;
    SourceEntity spline;
    spline.type = "SPLINE";
    CurveRecord sp;
    sp.type = "SPLINE";
    sp.spline.degree = 1;
    for (int i = 0; i < 100; ++i) {
        sp.spline.control.push_back({static_cast<double>(i), static_cast<double>(i % 2), 0});
        sp.spline.knots.push_back(i);
    }
    sp.spline.knots.insert(sp.spline.knots.begin(), 0.0);
    sp.spline.knots.push_back(99.0);
    spline.curves.push_back(sp);
    s.blocks["S"].entities = {spline};
    SourceEntity array = Reference("S", 0, 0, 1, 1, 0);
    array.insert.cols = array.insert.rows = 500;
    array.insert.colSpacing = array.insert.rowSpacing = 200.0;
    s.model.push_back(array);
    ExpandLimits limits;
    limits.maxVisits = 100000;
    Drawing d;
    ExpandDrawing(s, limits, &d);
    EXPECT_TRUE(d.limitReached);
    const std::size_t size = 1 + 100 + 102;  // the copy, its points, its knots
    EXPECT_GT(d.curves.size(), 0u);
    EXPECT_LE(d.curves.size() * size, limits.maxVisits);
}

// The first curve that does not fit in ends the fitting: a later curve
// that would fit is counted beyond the limit too, as the expansion counts
// every entity after the one it stopped in.
TEST(CurveExpansion, FittingEndsAtTheFirstCurveThatDoesNotFit)
{
    SourceDrawing s = CurveBlock();
    // Stretched along x the circle is an ellipse of several arcs; the
    // straight spline stays one line.
    s.model.push_back(Reference("C", 0, 0, 2, 1, 0));
    Drawing d;
    ExpandDrawing(s, ExpandLimits{}, &d);
    ASSERT_EQ(d.curves.size(), 2u);
    FitCurves(&d, 1e-3, d.ElementCount() + 1);
    EXPECT_EQ(d.fitted.Count(), 0);
    EXPECT_EQ(d.unsupported["ELLIPSE (beyond the element limit)"], 1);
    EXPECT_EQ(d.unsupported["SPLINE (beyond the element limit)"], 1);
    EXPECT_EQ(d.ElementCount(), 1u);
}

namespace {

// A block of two lines, a quarter arc of radius 5, an ellipse of half-axes
// 8 and 4 and a circle of radius 3 in a tilted plane, placed once at
// (x, 0) under a uniform scale, read from DXF.
Drawing ReadTinyInsert(const char* scale, const char* x)
{
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nLINE\n8\n0\n10\n-10\n20\n-10\n30\n0\n11\n10\n21\n-10\n31\n0\n"
        "0\nLINE\n8\n0\n10\n10\n20\n-10\n30\n0\n11\n10\n21\n10\n31\n0\n"
        "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n5\n50\n0\n51\n90\n"
        "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n8\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n"
        "6.283185307179586\n"
        "0\nCIRCLE\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n210\n0.3\n220\n-0.4\n230\n0.866\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n";
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + block +
                             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n10\n" + x +
                             "\n20\n0\n30\n0\n41\n" + scale + "\n42\n" + scale + "\n43\n" + scale +
                             "\n0\nENDSEC\n0\nEOF\n";
    const std::string path = ::testing::TempDir() + "tiny_insert_" +
                             std::to_string(static_cast<long>(getpid())) + ".dxf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Drawing d;
    std::string error;
    EXPECT_TRUE(ReadDxf(path, &d, &error)) << error;
    std::remove(path.c_str());
    return d;
}

double SegmentDistance(quillfit::Vec2 q, quillfit::Vec2 a, quillfit::Vec2 b)
{
    const quillfit::Vec2 ab = b - a;
    const double f = std::clamp(quillfit::Dot(q - a, ab) / quillfit::Dot(ab, ab), 0.0, 1.0);
    return quillfit::Distance(q, a + f * ab);
}

}  // namespace

// Under a scale of 5e-324 a ten-thousandth of the drawing's diagonal
// underflows to 0, under 1e-300 the squares of the coordinates do: the
// curves are fitted all the same, at a positive tolerance and within it,
// beside the block's lines. Magnified by a power of two (exactly), every
// joint lies within the tolerance of the curve, the arc from (5, 0) to
// (0, 5), the ellipse and the circle closed.
TEST(CurveExpansion, CurvesUnderATinyScaleAreFittedByTheirOwnGeometry)
{
    struct Case {
        const char* scale;
        int magnify;  // 2^magnify * scale is about 1
    };
    for (const Case& c : {Case{"5e-324", 1074}, Case{"1e-300", 996}}) {
        SCOPED_TRACE(c.scale);
        Drawing d = ReadTinyInsert(c.scale, "0");
        ASSERT_EQ(d.curves.size(), 3u);
        const double tolerance = DefaultTolerance(d);
        EXPECT_GT(tolerance, 0.0);
        FitCurves(&d, tolerance);
        EXPECT_TRUE(d.unsupported.empty()) << d.unsupported.begin()->first;
        EXPECT_TRUE(d.degenerate.empty()) << d.degenerate.begin()->first;
        EXPECT_EQ(d.fitted.curves,
                  (std::map<std::string, int>{{"ARC", 1}, {"CIRCLE", 1}, {"ELLIPSE", 1}}));
        EXPECT_LE(d.fitted.deviation, tolerance);
        ASSERT_EQ(d.layers.size(), 1u);
        const std::vector<Element>& el = d.layers[0].elements;
        ASSERT_EQ(el.size(), 2u + d.fitted.arcs + d.fitted.lines);
        EXPECT_EQ(el[0].kind, ElementKind::Line);
        EXPECT_EQ(el[1].kind, ElementKind::Line);

        // The exact curves, magnified, as dense polylines.
        const double k = std::ldexp(std::strtod(c.scale, nullptr), c.magnify);
        const double tol = std::ldexp(tolerance, c.magnify);
        quillfit::Vec3 ax, ay;
        const quillfit::Vec3 n =
            (1.0 / quillfit::Length({0.3, -0.4, 0.866})) * quillfit::Vec3{0.3, -0.4, 0.866};
        quillfit::PlaneAxes(n, &ax, &ay);
        std::vector<std::vector<quillfit::Vec2>> curves(3);
        for (int i = 0; i <= 4000; ++i) {
            const double t = 2 * M_PI * i / 4000;
            curves[0].push_back({k * 5 * std::cos(t / 4), k * 5 * std::sin(t / 4)});
            curves[1].push_back({k * 8 * std::cos(t), k * 4 * std::sin(t)});
            const quillfit::Vec3 p =
                ax + 2.0 * ay + (3 * std::cos(t)) * ax + (3 * std::sin(t)) * ay;
            curves[2].push_back({k * p.x, k * p.y});
        }
        // The pieces in file order: the arc's, the ellipse's, the circle's,
        // each a chain.
        std::size_t curve = 0;
        quillfit::Vec2 first;
        for (std::size_t i = 2; i < el.size(); ++i) {
            const quillfit::Vec2 a{std::ldexp(el[i].start.x, c.magnify),
                                   std::ldexp(el[i].start.y, c.magnify)};
            const quillfit::Vec2 b{std::ldexp(el[i].end.x, c.magnify),
                                   std::ldexp(el[i].end.y, c.magnify)};
            if (i == 2) {
                first = a;
                EXPECT_LE(quillfit::Distance(a, curves[0].front()), tol);
            } else if (el[i].start.x != el[i - 1].end.x || el[i].start.y != el[i - 1].end.y) {
                // A new chain: the arc ended at (0, 5), the others where
                // they began.
                const quillfit::Vec2 end{std::ldexp(el[i - 1].end.x, c.magnify),
                                         std::ldexp(el[i - 1].end.y, c.magnify)};
                if (curve == 0) {
                    EXPECT_LE(quillfit::Distance(end, curves[0].back()), tol) << i;
                } else {
                    EXPECT_EQ(first.x, end.x) << i;
                    EXPECT_EQ(first.y, end.y) << i;
                }
                ++curve;
                first = a;
            }
            ASSERT_LT(curve, 3u) << i;
            if (el[i].kind == ElementKind::Arc) {
                EXPECT_GT(el[i].radius, 0.0) << i;
            }
            for (const quillfit::Vec2& q : {a, b}) {
                double near = INFINITY;
                const std::vector<quillfit::Vec2>& s = curves[curve];
                for (std::size_t j = 0; j + 1 < s.size(); ++j)
                    near = std::min(near, SegmentDistance(q, s[j], s[j + 1]));
                EXPECT_LE(near, tol) << "piece " << i << " of curve " << curve;
            }
        }
        EXPECT_EQ(curve, 2u);
        EXPECT_EQ(first.x, std::ldexp(el.back().end.x, c.magnify));
        EXPECT_EQ(first.y, std::ldexp(el.back().end.y, c.magnify));
    }
}

// The same block placed at (100, 0) under 5e-324: beside 100 the curves'
// sizes round away, and each is counted as a single point; the line along
// y keeps its length and is drawn.
TEST(CurveExpansion, CurvesWithinTheRoundingOfTheirPlaceAreSinglePoints)
{
    Drawing d = ReadTinyInsert("5e-324", "100");
    const double tolerance = DefaultTolerance(d);
    EXPECT_GT(tolerance, 0.0);
    FitCurves(&d, tolerance);
    EXPECT_EQ(d.unsupported, (std::map<std::string, int>{{"ARC (a single point)", 1},
                                                         {"CIRCLE (a single point)", 1},
                                                         {"ELLIPSE (a single point)", 1}}));
    EXPECT_EQ(d.fitted.Count(), 0);
    ASSERT_EQ(d.layers.size(), 1u);
    const std::vector<Element>& el = d.layers[0].elements;
    EXPECT_TRUE(std::any_of(el.begin(), el.end(), [](const Element& e) {
        return e.kind == ElementKind::Line && e.start.x == 100.0 && e.start.y < e.end.y;
    }));
}

// A tolerance given by the user is used as it is, also on a tiny drawing.
TEST(CurveExpansion, GivenToleranceStaysAsGiven)
{
    Drawing d = ReadTinyInsert("5e-324", "0");
    FitCurves(&d, 1e-3);
    EXPECT_EQ(d.fitted.tolerance, 1e-3);
    EXPECT_EQ(d.fitted.Count(), 3);
    EXPECT_TRUE(d.unsupported.empty());
}

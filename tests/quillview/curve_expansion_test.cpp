// SPDX-License-Identifier: MIT
// Curves inside blocks: carried through the reference's transform as exact
// curves, fitted in world coordinates, in their place among the layer's
// elements.
#include <gtest/gtest.h>

#include <cmath>

#include "entities/blocks.h"
#include "entities/curves.h"
#include "entities/fitted_curves.h"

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

// SPDX-License-Identifier: MIT
// The exact curves: B-spline evaluation against the recursive definition,
// derivatives against differences, the interpolating spline's conditions,
// the plane axes of the arbitrary-axis rule.
#include <gtest/gtest.h>

#include <cmath>

#include "curve_reference.h"
#include "fit/fit.h"
#include "fit/interpolated_curve.h"
#include "fit/nurbs_curve.h"

namespace fittest {
namespace {

// Compares the fitter's curve classes and plane axes with independent answers. Splines() lists the
// inputs and Make() turns one into a NurbsCurve, which is then held against SplinePoint, against
// differences of it, or against values worked out by hand. Curves are evaluated one piece at a
// time: Eval takes the parameter and the two ends of the piece it belongs to, so a parameter on a
// break can be asked about from either side.
struct SplineCase {
    const char* name;
    int degree;
    std::vector<Vec3> control;
    std::vector<double> knots;
    std::vector<double> weights;
};

std::vector<SplineCase> Splines()
{
    // The middle weight that makes a quadratic an exact quarter circle, cos 45 degrees. The
    // rational quadratic below joins two such quarters into the upper half of the unit circle.
    const double w = std::sqrt(0.5);
    return {
        {"clamped cubic",
         3,
         {{0, 0, 0}, {1, 3, 0}, {4, 4, 0}, {6, 1, 0}, {8, 2, 0}, {9, 5, 0}},
         {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1},
         {}},
        {"unclamped uniform cubic",
         3,
         {{0, 0, 0}, {2, 3, 0}, {5, 3, 0}, {7, 0, 0}, {5, -3, 0}, {2, -3, 0}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {}},
        {"double interior knot",
         3,
         {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 1, 0}, {6, 0, 0}, {7, 2, 0}, {9, 2, 0}},
         {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3},
         {}},
        {"rational quadratic",
         2,
         {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}},
         {0, 0, 0, 1, 1, 2, 2, 2},
         {1, w, 1, w, 1}},
        {"degree 1", 1, {{0, 0, 0}, {2, 1, 0}, {3, 3, 0}}, {0, 0, 0.25, 1, 1}, {}},
        {"rational quintic",
         5,
         {{0, 0, 0}, {1, 2, 0}, {2, 3, 0}, {4, 3, 0}, {5, 1, 0}, {6, -1, 0}, {8, 0, 0}},
         {0, 0, 0, 0, 0, 0, 0.5, 1, 1, 1, 1, 1, 1},
         {1, 0.5, 2, 1, 3, 0.7, 1}},
    };
}

quillfit::NurbsCurve Make(const SplineCase& s)
{
    // Drops to 2-D before evaluating, while the reference is evaluated in 3-D and flattened
    // afterwards. Both orders agree because each coordinate is blended on its own.
    std::vector<Vec2> c;
    for (const Vec3& p : s.control) c.push_back(quillfit::Flat(p));
    return quillfit::NurbsCurve(s.degree, c, s.knots, s.weights);
}

TEST(SplineEvaluation, PointsMatchTheRecursiveDefinitionAndDerivativesTheirDifferences)
{
    for (const SplineCase& s : Splines()) {
        SCOPED_TRACE(s.name);
        const quillfit::NurbsCurve curve = Make(s);
        const std::vector<double> breaks = curve.Breaks();
        // The range comes from the curve's breaks and not from its outer knots: a cubic with six
        // control points on knots 0 to 9 is defined only from 3 to 6.
        const double a = breaks.front(), b = breaks.back();
        const double h = 1e-6 * (b - a);
        for (int i = 0; i <= 400; ++i) {
            const double t = a + (b - a) * i / 400;
            // The piece between breaks that holds t.
            std::size_t k = 0;
            while (k + 2 < breaks.size() && t >= breaks[k + 1]) ++k;
            Vec2 p, d;
            // The loop above stops at the last piece, so t = b is evaluated at the right end of
            // that piece instead of running past the breaks.
            curve.Eval(t, breaks[k], breaks[k + 1], &p, &d);
            const Vec2 ref =
                quillfit::Flat(SplinePoint(s.degree, s.control, s.knots, s.weights, t));
            EXPECT_NEAR(p.x, ref.x, 1e-12 * 10);
            EXPECT_NEAR(p.y, ref.y, 1e-12 * 10);
            // Central differences away from the knots, where the curve may
            // be only once differentiable.
            bool nearKnot = false;
            // The margin of 4h is wider than the step h, so both difference points stay on the
            // same polynomial piece as t.
            for (double u : s.knots) nearKnot |= std::fabs(u - t) < 4 * h;
            if (nearKnot) continue;
            const Vec2 f =
                quillfit::Flat(SplinePoint(s.degree, s.control, s.knots, s.weights, t + h));
            const Vec2 g =
                quillfit::Flat(SplinePoint(s.degree, s.control, s.knots, s.weights, t - h));
            const Vec2 diff = (0.5 / h) * (f - g);
            EXPECT_NEAR(d.x, diff.x, 1e-5 * (1 + std::fabs(diff.x)));
            EXPECT_NEAR(d.y, diff.y, 1e-5 * (1 + std::fabs(diff.y)));
        }
    }
}

TEST(SplineEvaluation, RationalQuadraticArcsLieOnTheirCircle)
{
    // Taken by position: entry 3 of Splines() has to stay the rational quadratic.
    const SplineCase s = Splines()[3];
    const quillfit::NurbsCurve curve = Make(s);
    for (int i = 0; i <= 200; ++i) {
        const double t = 2.0 * i / 200;
        Vec2 p, d;
        // The join at t = 1 goes to the left quarter; just after it the right one takes over.
        curve.Eval(t, t <= 1.0 ? 0.0 : 1.0, t <= 1.0 ? 1.0 : 2.0, &p, &d);
        EXPECT_NEAR(quillfit::Length(p), 1.0, 1e-14);
        // The derivative is tangent to the circle.
        EXPECT_NEAR(quillfit::Dot(p, d), 0.0, 1e-13 * quillfit::Length(d));
    }
}

TEST(SplineEvaluation, CornerKnotIsABreakWithOneSidedDerivatives)
{
    // Triple knot at 1 in a cubic: a corner at control point 3.
    const SplineCase s{
        "corner",
        3,
        {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 2, 0}, {5, 2, 0}, {6, 0, 0}},
        {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
        {}};
    const quillfit::NurbsCurve curve = Make(s);
    const std::vector<double> breaks = curve.Breaks();
    // A break is listed once however often its knot repeats, so the triple knot at 1 gives a
    // single entry.
    ASSERT_EQ(breaks, (std::vector<double>{0, 1, 2}));
    Vec2 pl, dl, pr, dr;
    // The same parameter twice, first as the end of the left piece and then as the start of the
    // right one.
    curve.Eval(1.0, 0.0, 1.0, &pl, &dl);
    curve.Eval(1.0, 1.0, 2.0, &pr, &dr);
    EXPECT_EQ(pl.x, 3.0);
    EXPECT_EQ(pl.y, 0.0);
    EXPECT_NEAR(pr.x, 3.0, 1e-15);
    // Left: 3 (P3 - P2); right: 3 (P4 - P3).
    EXPECT_NEAR(dl.x, 3.0, 1e-12);
    // P3 - P2 is (1, -1) and P4 - P3 is (1, 2). Times 3 they give (3, -3) and (3, 6), so the
    // direction jumps at the corner while the point does not.
    EXPECT_NEAR(dl.y, -3.0, 1e-12);
    EXPECT_NEAR(dr.x, 3.0, 1e-12);
    EXPECT_NEAR(dr.y, 6.0, 1e-12);
}

TEST(InterpolatedSpline, PassesThroughItsPointsTwiceDifferentiableWithItsEndConditions)
{
    const std::vector<Vec3> pts{{0, 0, 0}, {3, 4, 1}, {7, 5, 0}, {8, 1, 2}, {12, 0, 0}, {13, 3, 0}};
    // Both are unit vectors, and the end derivatives are expected to equal them exactly, length
    // included.
    const Vec3 t0{0.6, 0.8, 0}, t1{0, -1, 0};
    for (int ends = 0; ends < 2; ++ends) {
        SCOPED_TRACE(ends ? "given end tangents" : "free ends");
        const quillfit::InterpolatedCurve c(pts, ends ? &t0 : nullptr, ends ? &t1 : nullptr);
        const std::vector<double> b = c.Breaks();
        const double lo = b.front(), hi = b.back();
        // Chord-length parameters: the i-th point at the summed 3-D chords.
        double u = 0.0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // The heights count: the first chord is the root of 26, about 5.10, where the flat
            // distance would be 5. Summing 2-D lengths would put the later points at the wrong
            // parameters.
            if (i > 0) u += quillfit::Length(pts[i] - pts[i - 1]);
            Vec2 p, d;
            c.Eval(u, lo, hi, &p, &d);
            EXPECT_NEAR(p.x, pts[i].x, 1e-12);
            EXPECT_NEAR(p.y, pts[i].y, 1e-12);
            // An end point has a curve on one side only, so there is nothing to compare.
            if (i == 0 || i + 1 == pts.size()) continue;
            // Second derivative from both sides by differences of the first.
            const double h = 1e-5;
            Vec2 q, dm, dp;
            c.Eval(u - h, lo, hi, &q, &dm);
            c.Eval(u + h, lo, hi, &q, &dp);
            Vec2 d0;
            c.Eval(u, lo, hi, &q, &d0);
            // Both differences share d0. If the second derivative jumped at this point, left and
            // right would differ by the jump however small h is.
            const Vec2 left = (1.0 / h) * (d0 - dm), right = (1.0 / h) * (dp - d0);
            EXPECT_NEAR(left.x, right.x, 1e-3);
            EXPECT_NEAR(left.y, right.y, 1e-3);
        }
        Vec2 p, ds, de, q, dq;
        c.Eval(lo, lo, hi, &p, &ds);
        c.Eval(hi, lo, hi, &p, &de);
        if (ends) {
            EXPECT_NEAR(ds.x, 0.6, 1e-12);
            EXPECT_NEAR(ds.y, 0.8, 1e-12);
            EXPECT_NEAR(de.x, 0.0, 1e-12);
            EXPECT_NEAR(de.y, -1.0, 1e-12);
        } else {
            // No curvature at a free end: the derivative barely changes there.
            c.Eval(lo + 1e-4, lo, hi, &q, &dq);
            // With no second derivative the change over 1e-4 is of the order of 1e-8. A second
            // derivative of even 0.1 would change it by 1e-5 and fail.
            EXPECT_NEAR(dq.x, ds.x, 1e-6);
            EXPECT_NEAR(dq.y, ds.y, 1e-6);
        }
    }
}

TEST(PlaneAxes, ArbitraryAxisRuleOnTheAxesAndOffThem)
{
    struct Row {
        Vec3 n, ax, ay;
    } rows[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    // The first two normals lie along Z and so take their first axis from Y; the other two take it
    // from Z.
    for (const Row& r : rows) {
        Vec3 ax, ay;
        quillfit::PlaneAxes(r.n, &ax, &ay);
        EXPECT_NEAR(quillfit::Length(ax - r.ax), 0.0, 1e-15);
        EXPECT_NEAR(quillfit::Length(ay - r.ay), 0.0, 1e-15);
    }
    // Off the axes the two axes and the normal are orthonormal.
    const Vec3 n = (1.0 / std::sqrt(1.0 + 4.0 + 9.0)) * Vec3{1, -2, 3};
    Vec3 ax, ay;
    quillfit::PlaneAxes(n, &ax, &ay);
    EXPECT_NEAR(quillfit::Dot(ax, n), 0.0, 1e-15);
    EXPECT_NEAR(quillfit::Dot(ay, n), 0.0, 1e-15);
    EXPECT_NEAR(quillfit::Dot(ax, ay), 0.0, 1e-15);
    // Fixes the handedness: swapped axes would pass the three dot products above but give -n here.
    EXPECT_NEAR(quillfit::Length(quillfit::Cross(ax, ay) - n), 0.0, 1e-15);
    // A flat arc may face down and its normal need not have unit length, but a tilt of one part in
    // a million already counts as not flat.
    EXPECT_TRUE(quillfit::ArcIsFlat({0, 0, -3}));
    EXPECT_FALSE(quillfit::ArcIsFlat({1e-6, 0, 1}));
}

}  // namespace
}  // namespace fittest

// SPDX-License-Identifier: MIT
// Every curve of the table fitted at two tolerances and measured against the
// curve itself, sampled densely from its own definition: the distance both
// ways, bitwise-shared joints, tangents at the joints, the ends, and how the
// piece count grows when the tolerance is ten times tighter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "curve_reference.h"
#include "fit/fit.h"
#include "fit/interpolated_curve.h"
#include "fit_measure.h"

namespace fittest {
namespace {

using quillfit::FitResult;

constexpr double kPi = 3.14159265358979323846;

struct CurveCase {
    std::string name;
    // The fitter on the entity's data, its lengths times 2^-shrink.
    std::function<FitResult(double tolerance, int shrink)> fit;
    std::function<Vec2(double)> at;  // the curve in x-y, from its definition
    double t0 = 0.0, t1 = 1.0;       // the parameter range of `at`
    double size = 1.0;               // tolerances are fractions of this
    std::vector<Vec2> corners;       // where the tangent may jump
    bool closed = false;
    int circle = 0;  // an exact circle or arc: at most this many pieces at any tolerance
};

// Test names and failure messages show the case by its name.
void PrintTo(const CurveCase& k, std::ostream* os) { *os << k.name; }

Vec3 Unit3(Vec3 v) { return (1.0 / quillfit::Length(v)) * v; }

Vec3 Shrunk(Vec3 v, int shrink)
{
    return {std::ldexp(v.x, -shrink), std::ldexp(v.y, -shrink), std::ldexp(v.z, -shrink)};
}

CurveCase EllipseCase(const std::string& name, Vec3 c, Vec3 major, Vec3 normal, double ratio,
                      double s, double e, int circle = 0)
{
    quillfit::EllipseData d;
    d.center = c;
    d.majorAxis = major;
    d.normal = normal;
    d.ratio = ratio;
    d.startParam = s;
    d.endParam = e;
    const Vec3 minorDir = Unit3(quillfit::Cross(Unit3(normal), major));
    const Vec3 minor = (ratio * quillfit::Length(major)) * minorDir;
    CurveCase k;
    k.name = name;
    k.fit = [d](double tol, int shrink) {
        quillfit::EllipseData e = d;
        e.center = Shrunk(e.center, shrink);
        e.majorAxis = Shrunk(e.majorAxis, shrink);
        return quillfit::FitEllipse(e, tol);
    };
    k.at = [c, major, minor](double t) {
        return quillfit::Flat(c + std::cos(t) * major + std::sin(t) * minor);
    };
    double sweep = 2.0 * kPi;
    if (s != e) {
        sweep = std::fmod(e - s, 2.0 * kPi);
        if (sweep <= 0.0) sweep += 2.0 * kPi;
    }
    k.t0 = s;
    k.t1 = s + sweep;
    k.size = quillfit::Length(major);
    k.closed = s == e;
    k.circle = circle;
    return k;
}

CurveCase ArcCase(const std::string& name, Vec3 ocsCenter, double r, Vec3 normal, double a1,
                  double a2, bool full)
{
    quillfit::ArcData d;
    d.center = ocsCenter;
    d.radius = r;
    d.normal = normal;
    d.startAngle = a1;
    d.endAngle = a2;
    d.full = full;
    const Vec3 n = Unit3(normal);
    Vec3 ax, ay;
    ArbitraryAxes(n, &ax, &ay);
    const Vec3 c = ocsCenter.x * ax + ocsCenter.y * ay + ocsCenter.z * n;
    CurveCase k;
    k.name = name;
    k.fit = [d](double tol, int shrink) {
        quillfit::ArcData a = d;
        a.center = Shrunk(a.center, shrink);
        a.radius = std::ldexp(a.radius, -shrink);
        return quillfit::FitArc(a, tol);
    };
    k.at = [c, ax, ay, r](double t) {
        return quillfit::Flat(c + (r * std::cos(t)) * ax + (r * std::sin(t)) * ay);
    };
    k.t0 = full ? 0.0 : a1 * kPi / 180.0;
    double sweep = full ? 360.0 : std::fmod(a2 - a1, 360.0);
    if (sweep <= 0.0) sweep += 360.0;
    k.t1 = k.t0 + sweep * kPi / 180.0;
    k.size = r;
    k.closed = full;
    return k;
}

CurveCase SplineCase(const std::string& name, int degree, std::vector<Vec3> control,
                     std::vector<double> knots, std::vector<double> weights = {})
{
    quillfit::SplineData d;
    d.degree = degree;
    d.control = control;
    d.knots = knots;
    d.weights = weights;
    CurveCase k;
    k.name = name;
    k.fit = [d](double tol, int shrink) {
        quillfit::SplineData s = d;
        for (Vec3& p : s.control) p = Shrunk(p, shrink);
        return quillfit::FitSpline(s, tol);
    };
    k.at = [=](double t) {
        return quillfit::Flat(SplinePoint(degree, control, knots, weights, t));
    };
    k.t0 = knots[static_cast<std::size_t>(degree)];
    k.t1 = knots[control.size()];
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const Vec3& p : control) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    k.size = std::hypot(x1 - x0, y1 - y0);
    return k;
}

CurveCase FitPointCase(const std::string& name, std::vector<Vec3> points, const Vec3* t0,
                       const Vec3* t1)
{
    quillfit::SplineData d;
    d.fit = points;
    d.hasStartTangent = t0 != nullptr;
    d.hasEndTangent = t1 != nullptr;
    if (t0 != nullptr) d.startTangent = *t0;
    if (t1 != nullptr) d.endTangent = *t1;
    Vec3 u0 = t0 ? Unit3(*t0) : Vec3{}, u1 = t1 ? Unit3(*t1) : Vec3{};
    // The interpolant itself is the curve; its own properties are tested
    // apart (evaluation_test.cpp).
    auto curve = std::make_shared<quillfit::InterpolatedCurve>(points, t0 ? &u0 : nullptr,
                                                               t1 ? &u1 : nullptr);
    CurveCase k;
    k.name = name;
    k.fit = [d](double tol, int shrink) {
        // The tangents too: only their directions count.
        quillfit::SplineData s = d;
        for (Vec3& p : s.fit) p = Shrunk(p, shrink);
        s.startTangent = Shrunk(s.startTangent, shrink);
        s.endTangent = Shrunk(s.endTangent, shrink);
        return quillfit::FitSpline(s, tol);
    };
    const std::vector<double> b = curve->Breaks();
    k.at = [curve, b](double t) {
        Vec2 p, dd;
        curve->Eval(t, b.front(), b.back(), &p, &dd);
        return p;
    };
    k.t0 = b.front();
    k.t1 = b.back();
    k.size = b.back();
    return k;
}

std::vector<CurveCase> Table()
{
    std::vector<CurveCase> t;
    const Vec3 z{0, 0, 1};
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    t.push_back(EllipseCase("full ellipse", {10, 20, 0}, {50, 0, 0}, z, 0.5, 0, 0));
    t.push_back(EllipseCase("partial rotated ellipse", {-5, 3, 0}, {40 * c30, 40 * s30, 0}, z, 0.6,
                            0.3, 4.0));
    t.push_back(EllipseCase("nearly round ellipse", {0, 0, 0}, {0, 30, 0}, z, 0.999, 0, 0));
    t.push_back(EllipseCase("very flat ellipse", {1, 1, 0}, {60, 10, 0}, z, 0.02, 0, 0));
    t.push_back(EllipseCase("ellipse under normal -z, across parameter 0", {0, 0, 0}, {30, 0, 0},
                            {0, 0, -1}, 0.4, 5.5, 1.0));
    const Vec3 n = Unit3({0.2, 0.5, 0.84});
    t.push_back(EllipseCase("ellipse in a tilted plane", {3, 4, 5},
                            40.0 * Unit3(quillfit::Cross(n, {1, 0, 0})), n, 0.7, 0, 0));
    t.push_back(EllipseCase("ellipse of ratio 1", {2, 2, 0}, {25, 0, 0}, z, 1.0, 0, 0, 1));
    t.push_back(
        EllipseCase("half of an ellipse of ratio 1", {2, 2, 0}, {0, 25, 0}, z, 1.0, 0, kPi, 1));
    t.push_back(ArcCase("tilted circle", {5, -3, 2}, 20, {0.3, -0.4, 0.866}, 0, 360, true));
    t.push_back(ArcCase("tilted arc", {1, 2, 3}, 15, {-0.6, 0.1, 0.5}, 30, 250, false));
    t.push_back(SplineCase("clamped cubic spline", 3,
                           {{0, 0, 0},
                            {10, 20, 0},
                            {25, 25, 0},
                            {40, -5, 0},
                            {55, 10, 0},
                            {60, 30, 0},
                            {80, 35, 0},
                            {90, 0, 0}},
                           {0, 0, 0, 0, 1, 2, 3.5, 4, 5, 5, 5, 5}));
    t.push_back(SplineCase("clamped quintic spline", 5,
                           {{0, 0, 0},
                            {5, 15, 0},
                            {15, 20, 0},
                            {30, 10, 0},
                            {35, -10, 0},
                            {50, -15, 0},
                            {60, 0, 0},
                            {65, 20, 0},
                            {80, 25, 0},
                            {95, 5, 0}},
                           {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5}));
    const double w = std::sqrt(0.5), r = 12;
    CurveCase half = SplineCase("rational half circle", 2,
                                {{r, 0, 0}, {r, r, 0}, {0, r, 0}, {-r, r, 0}, {-r, 0, 0}},
                                {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {1, w, 1, w, 1});
    half.circle = 2;
    t.push_back(half);
    t.push_back(
        SplineCase("rational cubic spline", 3,
                   {{0, 0, 0}, {10, 30, 0}, {30, 30, 0}, {40, 0, 0}, {60, -10, 0}, {70, 20, 0}},
                   {0, 0, 0, 0, 1, 3, 4, 4, 4, 4}, {1, 2, 0.5, 1, 3, 1}));
    // Uniform knots with the first three control points repeated at the end.
    CurveCase periodic = SplineCase("closed periodic cubic spline", 3,
                                    {{0, 0, 0},
                                     {20, -5, 0},
                                     {35, 10, 0},
                                     {30, 30, 0},
                                     {10, 35, 0},
                                     {-5, 20, 0},
                                     {-10, 5, 0},
                                     {0, 0, 0},
                                     {20, -5, 0},
                                     {35, 10, 0}},
                                    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    periodic.closed = true;
    t.push_back(periodic);
    t.push_back(SplineCase("spline in 3-D seen from above", 3,
                           {{0, 0, 0}, {10, 10, 30}, {20, -10, -20}, {30, 5, 50}, {40, 0, 0}},
                           {0, 0, 0, 0, 0.4, 1, 1, 1, 1}));
    CurveCase poly =
        SplineCase("degree 1 spline", 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 15, 0}},
                   {0, 0, 1, 2, 3, 3});
    poly.corners = {{10, 0}, {10, 10}};
    t.push_back(poly);
    CurveCase corner = SplineCase(
        "cubic spline with a corner (knot of multiplicity 3)", 3,
        {{0, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 0}, {40, 15, 0}, {50, 15, 0}, {60, 0, 0}},
        {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2});
    corner.corners = {{30, 0}};
    t.push_back(corner);
    const Vec3 ts{1, 1, 0}, te{1, -2, 0};
    const std::vector<Vec3> fp{{0, 0, 0},   {10, 8, 0},  {25, 10, 0},
                               {30, -5, 0}, {45, -8, 0}, {60, 5, 0}};
    t.push_back(FitPointCase("fit-point spline with end tangents", fp, &ts, &te));
    t.push_back(FitPointCase("fit-point spline with free ends", fp, nullptr, nullptr));
    // Closed figure-eights that start at their crossing and pass it again
    // halfway: the middle of the domain is where they began.
    const double a = 10.0 * std::sqrt(0.5);
    const std::vector<Vec3> eight{{0, 0, 0}, {a, 5, 0},  {10, 0, 0},  {a, -5, 0},
                                  {0, 0, 0}, {-a, 5, 0}, {-10, 0, 0}, {-a, -5, 0}};
    std::vector<Vec3> wrapped{eight[7]};
    for (int i = 0; i < 10; ++i) wrapped.push_back(eight[i % 8]);
    CurveCase eightByControl =
        SplineCase("closed figure-eight spline by control points", 3, wrapped,
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    eightByControl.closed = true;
    t.push_back(eightByControl);
    // The points of 10 sin s, 5 sin 2s, the second lobe the first mirrored,
    // with the tangent at the crossing at both ends.
    std::vector<Vec3> lobe;
    for (int k = 0; k < 8; ++k)
        lobe.push_back({10 * std::sin(kPi * k / 8), 5 * std::sin(kPi * k / 4), 0});
    std::vector<Vec3> eightPoints = lobe;
    for (const Vec3& p : lobe) eightPoints.push_back({-p.x, p.y, 0});
    eightPoints.push_back(lobe.front());
    const Vec3 cross{1, 1, 0};
    CurveCase eightByFit =
        FitPointCase("closed figure-eight spline by fit points", eightPoints, &cross, &cross);
    eightByFit.closed = true;
    t.push_back(eightByFit);
    return t;
}

struct Outcome {
    FitResult result;
    double curveToPath = 0.0, pathToCurve = 0.0;
};

// The curve fitted at tol, or shrunk by 2^-shrink and fitted at tol shrunk
// alike, its pieces magnified back (exactly, but for coordinates that fell
// among the subnormal numbers).
Outcome FitAndMeasure(const CurveCase& k, double tol, int shrink = 0)
{
    Outcome o;
    o.result = k.fit(std::ldexp(tol, -shrink), shrink);
    o.result.deviation = std::ldexp(o.result.deviation, shrink);
    for (Piece& p : o.result.pieces) {
        p.start = {std::ldexp(p.start.x, shrink), std::ldexp(p.start.y, shrink)};
        p.end = {std::ldexp(p.end.x, shrink), std::ldexp(p.end.y, shrink)};
        p.center = {std::ldexp(p.center.x, shrink), std::ldexp(p.center.y, shrink)};
        p.radius = std::ldexp(p.radius, shrink);
    }
    const quillfit::FitResult& r = o.result;
    EXPECT_TRUE(r.ok()) << quillfit::ReasonText(r.reason);
    if (!r.ok() || r.pieces.empty()) return o;
    const int n = 20000;
    std::vector<Vec2> samples(n + 1);
    for (int i = 0; i <= n; ++i) samples[i] = k.at(k.t0 + (k.t1 - k.t0) * i / n);
    o.curveToPath = CurveToPath(samples, r.pieces);
    o.pathToCurve = PathToCurve(r.pieces, samples, 64);
    EXPECT_LE(o.curveToPath, tol);
    EXPECT_LE(o.pathToCurve, tol);
    EXPECT_LE(r.deviation, tol);

    // Ends on the curve's ends; a closed curve closes bitwise.
    const double exact = 1e-9 * k.size;
    EXPECT_LE(quillfit::Distance(r.pieces.front().start, samples.front()), exact);
    EXPECT_LE(quillfit::Distance(r.pieces.back().end, samples.back()), exact);
    if (k.closed) {
        EXPECT_EQ(r.pieces.back().end.x, r.pieces.front().start.x);
        EXPECT_EQ(r.pieces.back().end.y, r.pieces.front().start.y);
        if (r.pieces.size() > 1) {
            EXPECT_LE(JoinAngle(r.pieces.back(), r.pieces.front()), 1e-6);
        }
    }
    // Joints shared bitwise; tangents equal but at the curve's corners.
    for (std::size_t i = 0; i + 1 < r.pieces.size(); ++i) {
        const Piece &a = r.pieces[i], &b = r.pieces[i + 1];
        EXPECT_EQ(a.end.x, b.start.x) << "joint " << i;
        EXPECT_EQ(a.end.y, b.start.y) << "joint " << i;
        bool atCorner = false;
        for (const Vec2& c : k.corners) atCorner |= quillfit::Distance(c, a.end) <= exact;
        if (!atCorner) {
            EXPECT_LE(JoinAngle(a, b), 1e-6) << "joint " << i;
        }
    }
    // Arcs as the host holds them: the radius is the start's distance from
    // the centre and the end lies on the same circle.
    for (const Piece& p : r.pieces) {
        if (!p.arc) continue;
        EXPECT_NEAR(quillfit::Distance(p.start, p.center), p.radius, 1e-9 * p.radius);
        EXPECT_NEAR(quillfit::Distance(p.end, p.center), p.radius, 1e-9 * p.radius + 1e-3 * tol);
        EXPECT_LE(std::fabs(p.sweep), 2.0 * kPi);
    }
    return o;
}

class FitTable : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FitTable, WithinToleranceBothWaysTangentAtJointsAndFewPieces)
{
    const CurveCase& k = GetParam();
    const double loose = 1e-3 * k.size, tight = 1e-4 * k.size;
    const Outcome a = FitAndMeasure(k, loose);
    const Outcome b = FitAndMeasure(k, tight);
    const std::size_t n1 = a.result.pieces.size(), n2 = b.result.pieces.size();
    std::printf("%-52s pieces %4zu at %.0e, %4zu at %.0e (x%.2f); deviation/T %.3f %.3f\n",
                k.name.c_str(), n1, 1e-3, n2, 1e-4, n1 ? double(n2) / n1 : 0.0,
                std::max(a.curveToPath, a.pathToCurve) / loose,
                std::max(b.curveToPath, b.pathToCurve) / tight);
    if (k.circle > 0) {
        EXPECT_LE(n1, static_cast<std::size_t>(k.circle));
        EXPECT_LE(n2, static_cast<std::size_t>(k.circle));
        for (const Piece& p : b.result.pieces) EXPECT_TRUE(p.arc);
    } else if (k.corners.empty() || n1 > 2 * (k.corners.size() + 1)) {
        // Biarcs err as the cube of their length: ten times tighter asks for
        // about 10^(1/3) = 2.15 times the pieces; chords would need 3.16.
        const double growth = double(n2) / double(n1);
        EXPECT_GE(growth, 1.5);
        EXPECT_LE(growth, 2.9);
    }
}

// The same curve at 2^-1000 of its size (about 1e-301, where the squares
// of its coordinates underflow) fits as it does at full size: magnified
// back, as many pieces, within the tolerance both ways, closed alike.
TEST_P(FitTable, TinyCurveFitsAsItsFullSizeDoes)
{
    const CurveCase& k = GetParam();
    const double tol = 1e-3 * k.size;
    const Outcome full = FitAndMeasure(k, tol);
    const Outcome tiny = FitAndMeasure(k, tol, 1000);
    EXPECT_EQ(tiny.result.pieces.size(), full.result.pieces.size());
}

INSTANTIATE_TEST_SUITE_P(Curves, FitTable, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) {
                             std::string s;
                             for (char c : info.param.name)
                                 s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return s;
                         });

TEST(FitShapes, DegreeOneSplineIsItsSegmentsAsLines)
{
    quillfit::SplineData d;
    d.degree = 1;
    d.control = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}};
    d.knots = {0, 0, 1, 2, 3, 3};
    const FitResult r = quillfit::FitSpline(d, 1e-3);
    ASSERT_TRUE(r.ok());
    // The two collinear segments are one line.
    ASSERT_EQ(r.pieces.size(), 2u);
    for (const Piece& p : r.pieces) EXPECT_FALSE(p.arc);
    EXPECT_EQ(r.pieces[0].end.x, 20.0);
    EXPECT_EQ(r.pieces[0].end.y, 0.0);
}

TEST(FitShapes, RepeatedControlPointLeavesNoGapInAClosedPolygon)
{
    // A square of degree 1 whose second corner is given twice, the copies a
    // rounding apart: the stretch between them is a dot, drawn as nothing,
    // and the path goes on from where it is.
    quillfit::SplineData d;
    d.degree = 1;
    d.control = {{0, 0, 0}, {10, 0, 0}, {10, 1e-12, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    d.knots = {0, 0, 1, 2, 3, 4, 5, 5};
    const FitResult r = quillfit::FitSpline(d, 1e-3);
    ASSERT_TRUE(r.ok()) << quillfit::ReasonText(r.reason);
    ASSERT_EQ(r.pieces.size(), 4u);
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        const Piece& a = r.pieces[i];
        const Piece& b = r.pieces[(i + 1) % r.pieces.size()];
        EXPECT_FALSE(a.arc);
        EXPECT_EQ(a.end.x, b.start.x) << i;
        EXPECT_EQ(a.end.y, b.start.y) << i;
    }
}

// An ellipse of half-axes 8 and 4 spacings of the subnormal numbers: its
// pieces round to that spacing, and the fit leaves room for it. Magnified
// by 2^1074 (exactly) they stay within the tolerance of the ellipse both
// ways and close; a tolerance of no more than that room is not reached.
TEST(FitShapes, SubnormalEllipseFitsWithinTheSpacingOfItsNumbers)
{
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    quillfit::EllipseData d;
    d.majorAxis = {8 * kTiny, 0, 0};
    d.ratio = 0.5;
    std::vector<Vec2> samples(20001);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = 2 * kPi * i / (samples.size() - 1);
        samples[i] = {8 * std::cos(t), 4 * std::sin(t)};
    }
    for (const double spacings : {16.0, 64.0}) {
        const FitResult r = quillfit::FitEllipse(d, spacings * kTiny);
        ASSERT_TRUE(r.ok()) << spacings << ": " << quillfit::ReasonText(r.reason);
        EXPECT_LE(r.deviation, spacings * kTiny);
        std::vector<Piece> big = r.pieces;
        for (Piece& p : big) {
            p.start = {std::ldexp(p.start.x, 1074), std::ldexp(p.start.y, 1074)};
            p.end = {std::ldexp(p.end.x, 1074), std::ldexp(p.end.y, 1074)};
            p.center = {std::ldexp(p.center.x, 1074), std::ldexp(p.center.y, 1074)};
            p.radius = std::ldexp(p.radius, 1074);
            if (p.arc) {
                EXPECT_GT(p.radius, 0.0);
            }
        }
        EXPECT_LE(CurveToPath(samples, big), spacings) << spacings;
        EXPECT_LE(PathToCurve(big, samples, 64), spacings) << spacings;
        for (std::size_t i = 0; i < big.size(); ++i) {
            const Piece& next = big[(i + 1) % big.size()];
            EXPECT_EQ(big[i].end.x, next.start.x) << spacings << " " << i;
            EXPECT_EQ(big[i].end.y, next.start.y) << spacings << " " << i;
        }
    }
    EXPECT_EQ(quillfit::FitEllipse(d, 4 * kTiny).reason, quillfit::Reason::ToleranceNotReached);
}

// Fit points about 1e-307 across, some a few subnormal spacings apart,
// fitted at a tolerance far above their size: pieces whose ends round
// together are passed over, and the ends that met on either side of them
// (one +0, one -0) are shared bitwise all the same.
TEST(FitShapes, PiecesRoundedAwayLeaveTheJointsBitwise)
{
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    quillfit::SplineData d;
    d.fit = {{0, 0, 0},
             {0x1.f847ae147p-1020, 5 * kTiny, 0},
             {0, 0, 64 * kTiny},
             {64 * kTiny, 0, 64 * kTiny},
             {64 * kTiny, 0, 64 * kTiny}};
    d.hasStartTangent = d.hasEndTangent = false;
    const FitResult r = quillfit::FitSpline(d, 0.01);
    ASSERT_TRUE(r.ok()) << quillfit::ReasonText(r.reason);
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        EXPECT_FALSE(r.pieces[i].start.x == r.pieces[i].end.x &&
                     r.pieces[i].start.y == r.pieces[i].end.y)
            << i;
        if (i > 0) {
            EXPECT_EQ(std::memcmp(&r.pieces[i - 1].end, &r.pieces[i].start, sizeof(Vec2)), 0) << i;
        }
    }
    EXPECT_LE(r.deviation, 0.01);
}

TEST(FitShapes, CircleEdgeOnIsASegmentOfLines)
{
    // A circle in the x-z plane seen from above: a segment run twice.
    quillfit::ArcData d;
    d.radius = 10;
    d.normal = {0, 1, 0};
    d.full = true;
    const FitResult r = quillfit::FitArc(d, 1e-3);
    ASSERT_TRUE(r.ok()) << quillfit::ReasonText(r.reason);
    for (const Piece& p : r.pieces) {
        EXPECT_FALSE(p.arc);
        EXPECT_NEAR(p.start.y, 0.0, 1e-9);
        EXPECT_LE(std::fabs(p.start.x), 10.0 + 1e-9);
    }
    EXPECT_LE(r.pieces.size(), 4u);
}

}  // namespace
}  // namespace fittest

// SPDX-License-Identifier: MIT
// Bad curves each come back with their reason, quickly, and never with
// pieces; curves that cannot be fitted in bounded work say so.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fit/fit.h"

namespace fittest {
namespace {

using quillfit::Reason;
using quillfit::SplineData;
using quillfit::Vec3;

// Alters a sound spline or ellipse and compares the reason the fitter gives with the one expected.
// Cubic() and Ellipse() supply the sound inputs, Cases() pairs each bad call with its reason, and
// the first test runs that table. The other tests build their own input: some look wrong but must
// be taken as whole turns or circles, others can only end by running into a limit. The cases share
// no state, since each run starts from a fresh curve.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The counts have to agree for a change to be tested alone: 5 control points and degree 3 need 5 +
// 3 + 1 = 9 knots. The fourfold end knots clamp the curve to its first and last control points,
// and knots[4] is the one interior knot.
SplineData Cubic()
{
    SplineData s;
    s.degree = 3;
    s.control = {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 1, 0}, {6, 0, 0}};
    s.knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    return s;
}

quillfit::EllipseData Ellipse()
{
    quillfit::EllipseData e;
    e.majorAxis = {10, 0, 0};
    e.ratio = 0.5;
    return e;
}

struct BadCase {
    const char* name;
    // Held as a call, not a result, so that the fit runs inside the test loop, next to the check
    // that names it.
    std::function<quillfit::FitResult()> fit;
    Reason reason;
};

std::vector<BadCase> Cases()
{
    // The change is captured by value because the returned closure outlives both this call and
    // Cases() itself. Each run edits its own copy of the curve.
    const auto spline = [](std::function<void(SplineData&)> change) {
        return [change]() {
            SplineData s = Cubic();
            change(s);
            return quillfit::FitSpline(s, 1e-3);
        };
    };
    const auto ellipse = [](std::function<void(quillfit::EllipseData&)> change) {
        return [change]() {
            quillfit::EllipseData e = Ellipse();
            change(e);
            return quillfit::FitEllipse(e, 1e-3);
        };
    };
    return {
        {"knots that decrease", spline([](SplineData& s) { s.knots[4] = 1.5; }),
         Reason::KnotsDecrease},
        {"knot count off by one", spline([](SplineData& s) { s.knots.pop_back(); }),
         Reason::KnotCount},
        {"fewer control points than the degree needs", spline([](SplineData& s) {
             // One point short of the four a cubic needs. The knots are cut to 3 + 3 + 1 = 7 to
             // match, so the knot count cannot be the reason given.
             s.control.resize(3);
             s.knots = {0, 0, 0, 0, 1, 1, 1};
         }),
         Reason::TooFewPoints},
        {"degree above the control points", spline([](SplineData& s) {
             // Degree 5 needs six control points and there are five. The 11 knots fit the count, 5
             // + 5 + 1, but are all equal, so this also expects the shortage of points to be
             // reported ahead of the empty domain.
             s.degree = 5;
             s.knots.assign(11, 0.0);
         }),
         Reason::TooFewPoints},
        {"degree 0", spline([](SplineData& s) { s.degree = 0; }), Reason::BadDegree},
        {"degree 40", spline([](SplineData& s) { s.degree = 40; }), Reason::BadDegree},
        {"zero weight", spline([](SplineData& s) {
             // Five weights for five control points: the count is right and only the value 0 is at
             // fault.
             s.weights = {1, 1, 0, 1, 1};
         }),
         Reason::BadWeight},
        {"negative weight", spline([](SplineData& s) {
             s.weights = {1, -2, 1, 1, 1};
         }),
         Reason::BadWeight},
        {"NaN weight", spline([](SplineData& s) {
             s.weights = {1, kNaN, 1, 1, 1};
         }),
         Reason::BadWeight},
        {"weight count off", spline([](SplineData& s) {
             s.weights = {1, 1};
         }),
         Reason::BadWeight},
        {"NaN control point", spline([](SplineData& s) { s.control[2].y = kNaN; }),
         Reason::NotFinite},
        {"infinite control point", spline([](SplineData& s) { s.control[1].z = kInf; }),
         Reason::NotFinite},
        {"huge control point", spline([](SplineData& s) { s.control[1].x = 1e300; }),
         Reason::NotFinite},
        {"NaN knot", spline([](SplineData& s) { s.knots[4] = kNaN; }), Reason::NotFinite},
        {"all knots equal", spline([](SplineData& s) { s.knots.assign(9, 2.0); }),
         Reason::EmptyDomain},
        {"control points all in one place", spline([](SplineData& s) {
             // Knots and counts stay valid, so the curve can be evaluated, but it never leaves one
             // place.
             s.control.assign(5, Vec3{2, -1, 3});
         }),
         Reason::Point},
        {"interior knot above the degree", spline([](SplineData& s) {
             // The count holds, 8 + 3 + 1 = 12 knots. Knot 1 appears four times, once more than
             // the degree, which lets the curve jump there instead of merely turning a corner.
             s.control.resize(8);
             s.knots = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
         }),
         Reason::KnotMultiplicity},
        {"no control and one fit point", spline([](SplineData& s) {
             // With control points and knots gone, only the fit points describe the curve. The two
             // given coincide, so they amount to one.
             s.control.clear();
             s.knots.clear();
             s.fit = {{1, 1, 0}, {1, 1, 0}};
         }),
         Reason::TooFewPoints},
        {"NaN fit point", spline([](SplineData& s) {
             s.control.clear();
             s.knots.clear();
             s.fit = {{1, 1, 0}, {kNaN, 1, 0}, {3, 0, 0}};
         }),
         Reason::NotFinite},
        {"a million control points", spline([](SplineData& s) {
             // The knot count is right for a cubic, 1000000 + 3 + 1. The points also coincide and
             // the knots are all equal, so the size has to be reported before either of those.
             s.control.assign(1000000, Vec3{});
             s.knots.assign(1000004, 0.0);
         }),
         Reason::TooManyPoints},
        {"ellipse ratio 0", ellipse([](quillfit::EllipseData& e) { e.ratio = 0; }),
         Reason::BadRatio},
        {"ellipse ratio above 1", ellipse([](quillfit::EllipseData& e) { e.ratio = 1.5; }),
         Reason::BadRatio},
        {"ellipse ratio NaN", ellipse([](quillfit::EllipseData& e) { e.ratio = kNaN; }),
         Reason::NotFinite},
        {"ellipse of no major axis", ellipse([](quillfit::EllipseData& e) { e.majorAxis = {}; }),
         Reason::ZeroAxis},
        {"ellipse major axis along its normal", ellipse([](quillfit::EllipseData& e) {
             e.majorAxis = {0, 0, 5};
         }),
         Reason::ZeroAxis},
        {"ellipse normal of no length", ellipse([](quillfit::EllipseData& e) { e.normal = {}; }),
         Reason::ZeroAxis},
        {"ellipse within the rounding of its centre", ellipse([](quillfit::EllipseData& e) {
             // Doubles near 100 are about 1.4e-14 apart, so an axis of 1e-14 is smaller than one
             // step of the centre's x.
             e.center = {100, 0, 0};
             e.majorAxis = {1e-14, 0, 0};
         }),
         Reason::Point},
        {"ellipse infinite centre", ellipse([](quillfit::EllipseData& e) { e.center.x = kInf; }),
         Reason::NotFinite},
        {"ellipse NaN parameter", ellipse([](quillfit::EllipseData& e) { e.endParam = kNaN; }),
         Reason::NotFinite},
        {"arc of radius 0",
         [] {
             // Seen from above, an arc on a tilted plane is an ellipse, so a missing radius is
             // expected back as an axis of no length.
             quillfit::ArcData a;
             a.normal = {0, 1, 1};
             return quillfit::FitArc(a, 1e-3);
         },
         Reason::ZeroAxis},
        {"tolerance 0", [] { return quillfit::FitEllipse(Ellipse(), 0.0); }, Reason::BadTolerance},
        {"tolerance negative", [] { return quillfit::FitEllipse(Ellipse(), -1.0); },
         Reason::BadTolerance},
        {"tolerance NaN", [] { return quillfit::FitSpline(Cubic(), kNaN); }, Reason::BadTolerance},
        {"tolerance infinite", [] { return quillfit::FitSpline(Cubic(), kInf); },
         Reason::BadTolerance},
    };
}

TEST(BadCurves, EachGivesItsReasonAndNoPieces)
{
    for (const BadCase& c : Cases()) {
        const quillfit::FitResult r = c.fit();
        // EXPECT, not ASSERT, so one wrong reason does not hide the cases after it.
        EXPECT_EQ(r.reason, c.reason) << c.name << ": " << quillfit::ReasonText(r.reason);
        EXPECT_TRUE(r.pieces.empty()) << c.name;
    }
}

TEST(BadCurves, StartParameterEqualToEndIsTheFullEllipse)
{
    quillfit::EllipseData e = Ellipse();
    e.startParam = e.endParam = 1.25;
    const quillfit::FitResult r = quillfit::FitEllipse(e, 1e-3);
    ASSERT_TRUE(r.ok());
    // Compared exactly: the end of the last piece has to be the very same point as the start of
    // the first, or the outline is left open by a rounding error.
    EXPECT_EQ(r.pieces.front().start.x, r.pieces.back().end.x);
    EXPECT_EQ(r.pieces.front().start.y, r.pieces.back().end.y);
    double turn = 0.0;
    // Going once round a smooth closed oval turns the direction by 2 pi. The sum therefore shows
    // that the pieces go round once, counter-clockwise, with no turning lost at the joins.
    for (const quillfit::Piece& p : r.pieces) turn += p.sweep;
    EXPECT_NEAR(turn, 2.0 * 3.14159265358979323846, 1e-9);
}

// Writers print 2 pi and a ratio of 1 with rounding: a turn a hair short of
// or beyond a whole one, and a ratio a hair above 1, are the whole ellipse
// and the circle.
TEST(BadCurves, RoundedWholeTurnsAndRatiosAreWhole)
{
    // The first value is about 4e-13 beyond 2 pi, the second about 9e-14 short of it, the third
    // 1e-14 beyond.
    for (double end : {6.28318530718, 6.2831853071795, 2.0 * 3.14159265358979323846 + 1e-14}) {
        quillfit::EllipseData e = Ellipse();
        e.endParam = end;
        e.ratio = 1.0 + 1e-12;
        const quillfit::FitResult r = quillfit::FitEllipse(e, 1e-3);
        ASSERT_TRUE(r.ok()) << end << ": " << quillfit::ReasonText(r.reason);
        // Has to stop the test on failure, since the lines below read pieces[0].
        ASSERT_EQ(r.pieces.size(), 1u) << end;
        EXPECT_TRUE(r.pieces[0].arc);
        EXPECT_NEAR(std::fabs(r.pieces[0].sweep), 2.0 * 3.14159265358979323846, 1e-12) << end;
        // Exact equality matters here, because a single arc shows that it is a full turn by having
        // equal ends.
        EXPECT_EQ(r.pieces[0].start.x, r.pieces[0].end.x);
        EXPECT_EQ(r.pieces[0].start.y, r.pieces[0].end.y);
    }
}

// A zigzag of many control points needs far more pieces than allowed: the
// fit stops at its bounds and says so.
TEST(BadCurves, TooWigglyForThePieceBoundIsNotFitted)
{
    SplineData s;
    s.degree = 3;
    const int n = 400;
    for (int i = 0; i < n; ++i) s.control.push_back({double(i), (i % 2) ? 1.0 : -1.0, 0});
    // Clamps both ends: for n = 400 the knots are 0 four times, then 1 to 396, then 397 four
    // times, which makes the 404 that 400 points of degree 3 need.
    for (int i = 0; i < n + 4; ++i) s.knots.push_back(std::clamp(i - 3, 0, n - 3));
    quillfit::Limits limits;
    // An arc bends one way only, while this curve swings up and down across 397 spans, so 64
    // pieces cannot follow it at 1e-6.
    limits.maxPieces = 64;
    const quillfit::FitResult r = quillfit::FitSpline(s, 1e-6, limits);
    EXPECT_EQ(r.reason, Reason::ToleranceNotReached);
    EXPECT_TRUE(r.pieces.empty());
    // With room enough the same curve fits.
    limits.maxPieces = 100000;
    // The tolerance is eased as well, from 1e-6 to 1e-2. Success here shows that the refusal above
    // came from the bounds and not from the curve.
    EXPECT_TRUE(quillfit::FitSpline(s, 1e-2, limits).ok());
}

// The largest spline taken, wiggling everywhere, at a tolerance it cannot
// reach within the default bounds: refused after bounded work.
TEST(BadCurves, LargestSplineAtAnUnreachableToleranceStopsWithinItsBudget)
{
    SplineData s;
    s.degree = 3;
    const int n = 100000;
    for (int i = 0; i < n; ++i) s.control.push_back({double(i), (i % 2) ? 1.0 : -1.0, 0});
    for (int i = 0; i < n + 4; ++i) s.knots.push_back(std::clamp(i - 3, 0, n - 3));
    // No limits are passed, so the defaults alone have to end the work.
    const quillfit::FitResult r = quillfit::FitSpline(s, 1e-9);
    EXPECT_EQ(r.reason, Reason::ToleranceNotReached);
}

// Far from zero a parameter step rounds to whole units in the last place:
// the search for a span that fits must still end (here, on a tiny ellipse
// seen edge-on, whose parameters lie near -6e8, it once went on for ever).
TEST(BadCurves, ParametersFarFromZeroEndTheSearch)
{
    quillfit::EllipseData e;
    e.majorAxis = {7.0415291131711472e-09, 7.0360721449605096e-09, 7.0415291131711472e-09};
    e.normal = {7.0415291131711472e-09, 7.0415291131711472e-09, 3.0632070042157286e-322};
    e.ratio = 2.070237821729158e-317;
    // Near -6e8 neighbouring doubles are about 1.2e-7 apart, so a span cannot be halved below that
    // and a loop waiting for a smaller one would not end. The range covers some 95 million turns.
    e.startParam = -595821443.51464844;
    e.endParam = -7.75;
    quillfit::Limits limits;
    limits.maxEvaluations = 200000;
    const quillfit::FitResult r = quillfit::FitEllipse(e, 1e-3, limits);
    // A fit and a refusal are both accepted. The point is that the call returns, and that a
    // refusal carries no pieces.
    if (!r.ok()) {
        EXPECT_TRUE(r.pieces.empty());
    }
    for (const quillfit::Piece& p : r.pieces) {
        EXPECT_TRUE(quillfit::Finite(p.start) && quillfit::Finite(p.end));
    }
}

}  // namespace
}  // namespace fittest

// SPDX-License-Identifier: GPL-2.0-or-later
#include "fit/fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "fit/biarc_fit.h"
#include "fit/ellipse_curve.h"
#include "fit/interpolated_curve.h"
#include "fit/nurbs_curve.h"

namespace quillfit {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Coordinates beyond this would overflow once squared and summed.
constexpr double kMaxMagnitude = 1e100;

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxMagnitude; }
bool Usable(const Vec3& v) { return Usable(v.x) && Usable(v.y) && Usable(v.z); }

FitResult Refused(Reason r)
{
    FitResult f;
    f.reason = r;
    return f;
}

Vec3 Unit(const Vec3& v) { return (1.0 / Length(v)) * v; }

// Curves whose coordinates all lie below this are fitted magnified by a
// power of two: the squares the fitter sums would underflow, and the curve
// would look like a point.
constexpr double kSmall = 0x1p-200;

// The exponent that brings a magnitude this small into [0.5, 1); 0 for
// larger ones and for 0.
int Magnification(double magnitude)
{
    if (!(magnitude > 0.0 && magnitude < kSmall)) return 0;
    int e = 0;
    std::frexp(magnitude, &e);
    return -e;
}

double Largest(const Vec2& v) { return std::max(std::fabs(v.x), std::fabs(v.y)); }
double Largest(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// v times 2^e: exact unless the result falls among the subnormal numbers.
Vec2 Scaled(const Vec2& v, int e) { return {std::ldexp(v.x, e), std::ldexp(v.y, e)}; }
Vec3 Scaled(const Vec3& v, int e)
{
    return {std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e)};
}

// The unit vector along v, measured magnified when v is small; false when
// v has no length.
bool Direction(const Vec3& v, Vec3* unit)
{
    const Vec3 w = Scaled(v, Magnification(Largest(v)));
    if (!(Length(w) > 0.0)) return false;
    *unit = Unit(w);
    return true;
}

int FitPointMagnification(const std::vector<Vec3>& fit)
{
    double largest = 0.0;
    for (const Vec3& q : fit) largest = std::max(largest, Largest(q));
    return Magnification(largest);
}

// What a piece of a path fitted magnified by 2^e is in drawing units.
// Coordinates that land among the subnormal numbers round to their spacing:
// a point moves by 0.71 of it at most, a circle (centre and radius) by 2.2.
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kRoundingRoom = 4.0 * kSubnormal;
constexpr double kRoundingShift = 3.0 * kSubnormal;

// Fits a curve built from its data times 2^e and brings the pieces back.
// The fit leaves room in the tolerance for the rounding and counts it in
// the deviation; a piece whose ends round together is passed over (its
// neighbours meet where it was), an arc whose radius rounds away becomes
// its chord.
FitResult FitMagnified(const Curve& curve, int e, bool lengthParameters, double tolerance,
                       const Limits& limits)
{
    if (e == 0) return FitCurve(curve, tolerance, limits);
    if (!(tolerance > 0.0) || !std::isfinite(tolerance)) return Refused(Reason::BadTolerance);
    if (!(tolerance > kRoundingRoom)) return Refused(Reason::ToleranceNotReached);
    // Far beyond the magnified curve's size, and finite.
    const double magnified = std::min(std::ldexp(tolerance - kRoundingRoom, e), 0x1p100);
    FitResult r = FitCurve(curve, magnified, limits);
    if (!r.ok()) return r;
    bool rounded = false;
    const auto back = [&](double v) {
        const double w = std::ldexp(v, -e);
        rounded = rounded || std::ldexp(w, e) != v;
        return w;
    };
    std::vector<Piece> pieces;
    for (const Piece& m : r.pieces) {
        const bool whole = m.start.x == m.end.x && m.start.y == m.end.y;
        Piece p = m;
        p.start = Vec2{back(m.start.x), back(m.start.y)};
        p.end = Vec2{back(m.end.x), back(m.end.y)};
        if (lengthParameters) {
            p.t0 = std::ldexp(m.t0, -e);
            p.t1 = std::ldexp(m.t1, -e);
        }
        if (m.arc) {
            p.center = Vec2{back(m.center.x), back(m.center.y)};
            p.radius = back(m.radius);
            if (!(p.radius > 0.0)) {
                p.arc = false;
                p.center = Vec2{};
                p.radius = p.startAngle = p.sweep = 0.0;
            }
        }
        const bool dot = p.start.x == p.end.x && p.start.y == p.end.y;
        if (dot && !(whole && p.arc)) continue;
        // Past a piece passed over, the ends that met may differ in the
        // sign of a zero: this one starts bitwise where the last one ends.
        if (!pieces.empty()) p.start = pieces.back().end;
        pieces.push_back(p);
    }
    if (pieces.empty()) return Refused(Reason::Point);
    const Piece &first = r.pieces.front(), &last = r.pieces.back();
    if (std::memcmp(&first.start, &last.end, sizeof first.start) == 0)
        pieces.back().end = pieces.front().start;
    r.pieces = std::move(pieces);
    r.deviation = std::ldexp(r.deviation, -e) + (rounded ? kRoundingShift : 0.0);
    return r;
}

}  // namespace

const char* ReasonText(Reason r)
{
    switch (r) {
    case Reason::None: return "fitted";
    case Reason::NotFinite: return "value not finite";
    case Reason::BadTolerance: return "tolerance not positive";
    case Reason::BadRatio: return "ratio out of range";
    case Reason::ZeroAxis: return "zero axis";
    case Reason::BadDegree: return "degree out of range";
    case Reason::TooFewPoints: return "too few points";
    case Reason::KnotCount: return "knot count does not match";
    case Reason::KnotsDecrease: return "knots decrease";
    case Reason::KnotMultiplicity: return "knot repeated beyond the degree";
    case Reason::EmptyDomain: return "empty domain";
    case Reason::Point: return "a single point";
    case Reason::BadWeight: return "weight not positive";
    case Reason::TooManyPoints: return "too many points";
    case Reason::ToleranceNotReached: return "tolerance not reached";
    }
    return "unknown";
}

bool ArcIsFlat(const Vec3& normal)
{
    return std::hypot(normal.x, normal.y) <= 1e-12 * std::fabs(normal.z);
}

void PlaneAxes(const Vec3& normal, Vec3* ax, Vec3* ay)
{
    // Near the z axis the plane's x axis is taken from the world y axis,
    // elsewhere from the world z axis.
    const double limit = 1.0 / 64.0;
    const Vec3 world = std::fabs(normal.x) < limit && std::fabs(normal.y) < limit
                           ? Vec3{0.0, 1.0, 0.0}
                           : Vec3{0.0, 0.0, 1.0};
    *ax = Unit(Cross(world, normal));
    *ay = Unit(Cross(normal, *ax));
}

Reason EllipseConic(const EllipseData& e, Conic* out)
{
    if (!Usable(e.center) || !Usable(e.majorAxis) || !Usable(e.normal) || !std::isfinite(e.ratio) ||
        !Usable(e.startParam) || !Usable(e.endParam))
        return Reason::NotFinite;
    // A ratio above 1 by rounding only (as writers print 1) is 1.
    if (!(e.ratio > 0.0 && e.ratio <= 1.0 + 1e-9)) return Reason::BadRatio;
    const double ratio = std::min(e.ratio, 1.0);
    // A small axis is measured magnified, so that its length does not
    // underflow.
    const int m = Magnification(Largest(e.majorAxis));
    const Vec3 majorAxis = Scaled(e.majorAxis, m);
    const double major = Length(majorAxis);
    Vec3 normal;
    if (!(major > 0.0) || !Direction(e.normal, &normal)) return Reason::ZeroAxis;
    // The minor axis: normal x major, scaled to ratio times the major length.
    const Vec3 across = Cross(normal, majorAxis);
    const double acrossLength = Length(across);
    if (!(acrossLength > 0.0)) return Reason::ZeroAxis;
    // Equal parameters mean the whole ellipse; otherwise it runs from start
    // up to end, once round at most. A turn short of or beyond a whole one
    // by rounding only (0 to 6.28318530718) is whole too.
    const double twoPi = 2.0 * kPi;
    double sweep = twoPi;
    if (e.startParam != e.endParam) {
        sweep = std::fmod(e.endParam - e.startParam, twoPi);
        if (sweep <= 0.0) sweep += twoPi;
        if (sweep <= 1e-10 || sweep >= twoPi - 1e-10) sweep = twoPi;
    }
    out->c = e.center;
    out->u = e.majorAxis;
    out->v = Scaled((ratio * major / acrossLength) * across, -m);
    out->t0 = e.startParam;
    out->sweep = sweep;
    return Reason::None;
}

FitResult FitConic(const Conic& c, double tolerance, const Limits& limits)
{
    if (!Usable(c.c) || !Usable(c.u) || !Usable(c.v) || !Usable(c.t0) || !Usable(c.sweep))
        return Refused(Reason::NotFinite);
    if (!(c.sweep > 0.0 && c.sweep <= 2.0 * kPi)) return Refused(Reason::EmptyDomain);
    const int e =
        Magnification(std::max({Largest(Flat(c.c)), Largest(Flat(c.u)), Largest(Flat(c.v))}));
    const EllipseCurve curve(Scaled(Flat(c.c), e), Scaled(Flat(c.u), e), Scaled(Flat(c.v), e), c.t0,
                             c.sweep);
    return FitMagnified(curve, e, false, tolerance, limits);
}

FitResult FitEllipse(const EllipseData& e, double tolerance, const Limits& limits)
{
    Conic c;
    const Reason r = EllipseConic(e, &c);
    return r == Reason::None ? FitConic(c, tolerance, limits) : Refused(r);
}

Reason ArcConic(const ArcData& a, Conic* out)
{
    if (!Usable(a.center) || !Usable(a.normal) || !Usable(a.radius) || !Usable(a.startAngle) ||
        !Usable(a.endAngle))
        return Reason::NotFinite;
    Vec3 n;
    if (!(a.radius > 0.0) || !Direction(a.normal, &n)) return Reason::ZeroAxis;
    Vec3 ax, ay;
    PlaneAxes(n, &ax, &ay);
    if (!a.full && a.startAngle == a.endAngle) return Reason::EmptyDomain;
    double sweepDeg = 360.0;
    if (!a.full) {
        sweepDeg = std::fmod(a.endAngle - a.startAngle, 360.0);
        if (sweepDeg <= 0.0) sweepDeg += 360.0;
        if (sweepDeg <= 1e-8 || sweepDeg >= 360.0 - 1e-8) sweepDeg = 360.0;
    }
    // The centre is given in the plane's own axes.
    out->c = a.center.x * ax + a.center.y * ay + a.center.z * n;
    out->u = a.radius * ax;
    out->v = a.radius * ay;
    out->t0 = a.full ? 0.0 : a.startAngle * (kPi / 180.0);
    out->sweep = sweepDeg * (kPi / 180.0);
    return Reason::None;
}

FitResult FitArc(const ArcData& a, double tolerance, const Limits& limits)
{
    Conic c;
    const Reason r = ArcConic(a, &c);
    return r == Reason::None ? FitConic(c, tolerance, limits) : Refused(r);
}

Reason CheckSpline(const SplineData& s, const Limits& limits)
{
    if (!s.control.empty() || !s.knots.empty()) {
        const int p = s.degree;
        if (p < 1 || p > limits.maxDegree) return Reason::BadDegree;
        const std::size_t n = s.control.size();
        if (n > limits.maxControlPoints || s.knots.size() > limits.maxControlPoints + 64)
            return Reason::TooManyPoints;
        for (const Vec3& q : s.control)
            if (!Usable(q)) return Reason::NotFinite;
        for (double k : s.knots)
            if (!Usable(k)) return Reason::NotFinite;
        if (n < static_cast<std::size_t>(p) + 1) return Reason::TooFewPoints;
        if (s.knots.size() != n + static_cast<std::size_t>(p) + 1) return Reason::KnotCount;
        for (std::size_t i = 1; i < s.knots.size(); ++i)
            if (s.knots[i] < s.knots[i - 1]) return Reason::KnotsDecrease;
        if (!s.weights.empty()) {
            if (s.weights.size() != n) return Reason::BadWeight;
            for (double w : s.weights)
                if (!(w > 0.0) || !Usable(w) || w < 1.0 / kMaxMagnitude) return Reason::BadWeight;
        }
        const double a = s.knots[static_cast<std::size_t>(p)], b = s.knots[n];
        if (!(a < b)) return Reason::EmptyDomain;
        // Inside the domain a knot repeated more than p times cuts the curve.
        for (std::size_t i = 0; i < s.knots.size();) {
            std::size_t j = i;
            while (j < s.knots.size() && s.knots[j] == s.knots[i]) ++j;
            if (s.knots[i] > a && s.knots[i] < b && j - i > static_cast<std::size_t>(p))
                return Reason::KnotMultiplicity;
            i = j;
        }
        return Reason::None;
    }
    if (s.fit.size() > limits.maxControlPoints) return Reason::TooManyPoints;
    for (const Vec3& q : s.fit)
        if (!Usable(q)) return Reason::NotFinite;
    // Distinct where the parameters are measured: magnified, as FitSpline
    // builds the curve.
    const int e = FitPointMagnification(s.fit);
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < s.fit.size(); ++i)
        if (i == 0 || Length(Scaled(s.fit[i], e) - Scaled(s.fit[i - 1], e)) > 0.0) ++distinct;
    if (distinct < 2) return Reason::TooFewPoints;
    return Reason::None;
}

FitResult FitSpline(const SplineData& s, double tolerance, const Limits& limits)
{
    const Reason r = CheckSpline(s, limits);
    if (r != Reason::None) return Refused(r);
    if (!s.control.empty()) {
        double largest = 0.0;
        for (const Vec3& q : s.control) largest = std::max(largest, Largest(Flat(q)));
        const int e = Magnification(largest);
        std::vector<Vec2> control(s.control.size());
        for (std::size_t i = 0; i < s.control.size(); ++i)
            control[i] = Scaled(Flat(s.control[i]), e);
        const NurbsCurve curve(s.degree, std::move(control), s.knots, s.weights);
        return FitMagnified(curve, e, false, tolerance, limits);
    }
    // The parameters are lengths in 3-D: all three coordinates magnified.
    const int e = FitPointMagnification(s.fit);
    std::vector<Vec3> points;
    for (const Vec3& fit : s.fit) {
        const Vec3 q = Scaled(fit, e);
        if (points.empty() || Length(q - points.back()) > 0.0) points.push_back(q);
    }
    // A tangent of no length (or none) leaves that end free.
    Vec3 t0, t1;
    const bool has0 = s.hasStartTangent && Usable(s.startTangent) && Direction(s.startTangent, &t0);
    const bool has1 = s.hasEndTangent && Usable(s.endTangent) && Direction(s.endTangent, &t1);
    const InterpolatedCurve curve(points, has0 ? &t0 : nullptr, has1 ? &t1 : nullptr);
    return FitMagnified(curve, e, true, tolerance, limits);
}

}  // namespace quillfit

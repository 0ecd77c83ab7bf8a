// SPDX-License-Identifier: GPL-2.0-or-later
#include "fit/fit.h"

#include <algorithm>
#include <cmath>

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
    const double major = Length(e.majorAxis);
    if (!(major > 0.0) || !(Length(e.normal) > 0.0)) return Reason::ZeroAxis;
    // The minor axis: normal x major, scaled to ratio times the major length.
    const Vec3 across = Cross(Unit(e.normal), e.majorAxis);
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
    out->v = (ratio * major / acrossLength) * across;
    out->t0 = e.startParam;
    out->sweep = sweep;
    return Reason::None;
}

FitResult FitConic(const Conic& c, double tolerance, const Limits& limits)
{
    if (!Usable(c.c) || !Usable(c.u) || !Usable(c.v) || !Usable(c.t0) || !Usable(c.sweep))
        return Refused(Reason::NotFinite);
    if (!(c.sweep > 0.0 && c.sweep <= 2.0 * kPi)) return Refused(Reason::EmptyDomain);
    const EllipseCurve curve(Flat(c.c), Flat(c.u), Flat(c.v), c.t0, c.sweep);
    return FitCurve(curve, tolerance, limits);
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
    if (!(a.radius > 0.0) || !(Length(a.normal) > 0.0)) return Reason::ZeroAxis;
    const Vec3 n = Unit(a.normal);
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
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < s.fit.size(); ++i) {
        if (!Usable(s.fit[i])) return Reason::NotFinite;
        if (i == 0 || Length(s.fit[i] - s.fit[i - 1]) > 0.0) ++distinct;
    }
    if (distinct < 2) return Reason::TooFewPoints;
    return Reason::None;
}

FitResult FitSpline(const SplineData& s, double tolerance, const Limits& limits)
{
    const Reason r = CheckSpline(s, limits);
    if (r != Reason::None) return Refused(r);
    if (!s.control.empty()) {
        std::vector<Vec2> control(s.control.size());
        for (std::size_t i = 0; i < s.control.size(); ++i) control[i] = Flat(s.control[i]);
        const NurbsCurve curve(s.degree, std::move(control), s.knots, s.weights);
        return FitCurve(curve, tolerance, limits);
    }
    std::vector<Vec3> points;
    for (const Vec3& q : s.fit)
        if (points.empty() || Length(q - points.back()) > 0.0) points.push_back(q);
    // A tangent of no length (or none) leaves that end free.
    Vec3 t0, t1;
    const bool has0 = s.hasStartTangent && Usable(s.startTangent) && Length(s.startTangent) > 0.0;
    const bool has1 = s.hasEndTangent && Usable(s.endTangent) && Length(s.endTangent) > 0.0;
    if (has0) t0 = Unit(s.startTangent);
    if (has1) t1 = Unit(s.endTangent);
    const InterpolatedCurve curve(points, has0 ? &t0 : nullptr, has1 ? &t1 : nullptr);
    return FitCurve(curve, tolerance, limits);
}

}  // namespace quillfit

// SPDX-License-Identifier: GPL-2.0-or-later
#include "read/curve_entities.h"

#include <cmath>
#include <cstdlib>

namespace quillview {

double CurveEntities::Real(const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? NAN : v;
}

void CurveEntities::NextEntity()
{
    previous_ = current_;
    current_ = Tangents{};
}

bool CurveEntities::TiltedArc(const DL_ArcData& d, const quillfit::Vec3& n, bool circle)
{
    // Along z (either way), zero or not a number: the ordinary arc path.
    if (quillfit::ArcIsFlat(n) || !(quillfit::Length(n) > 0.0)) return false;
    record_ = CurveRecord{};
    record_.type = circle ? "CIRCLE" : "ARC";
    record_.isConic = true;
    quillfit::ArcData a;
    a.center = quillfit::Vec3{d.cx, d.cy, d.cz};
    a.normal = n;
    a.radius = d.radius;
    a.startAngle = d.angle1;
    a.endAngle = d.angle2;
    a.full = circle;
    record_.invalid = quillfit::ArcConic(a, &record_.conic);
    return true;
}

void CurveEntities::SwapLongAxis(quillfit::EllipseData* e)
{
    // The axis across, normal x major at ratio times its length, is the
    // longer one: it becomes the major axis, the old major the minor (at
    // 1 / ratio, along minus normal x new major), and the parameters move a
    // quarter turn back, so that every parameter names the same point.
    if (!(e->ratio > 1.0 + 1e-9) || !std::isfinite(e->ratio)) return;
    const double n = quillfit::Length(e->normal);
    if (!(n > 0.0) || !std::isfinite(n)) return;
    const quillfit::Vec3 unit{e->normal.x / n, e->normal.y / n, e->normal.z / n};
    const quillfit::Vec3 across = quillfit::Cross(unit, e->majorAxis);
    e->majorAxis = quillfit::Vec3{e->ratio * across.x, e->ratio * across.y, e->ratio * across.z};
    e->ratio = 1.0 / e->ratio;
    // Equal parameters (the whole ellipse) stay equal.
    constexpr double kQuarter = 1.57079632679489661923;
    e->startParam -= kQuarter;
    e->endParam -= kQuarter;
}

void CurveEntities::Ellipse(const DL_EllipseData& d, const quillfit::Vec3& n)
{
    record_ = CurveRecord{};
    record_.type = "ELLIPSE";
    record_.isConic = true;
    quillfit::EllipseData e;
    e.center = quillfit::Vec3{d.cx, d.cy, d.cz};
    e.majorAxis = quillfit::Vec3{d.mx, d.my, d.mz};
    e.normal = n;
    e.ratio = d.ratio;
    e.startParam = d.angle1;
    e.endParam = d.angle2;
    SwapLongAxis(&e);
    record_.invalid = quillfit::EllipseConic(e, &record_.conic);
}

void CurveEntities::BeginSpline(const DL_SplineData& d)
{
    record_ = CurveRecord{};
    overflow_ = false;
    record_.type = "SPLINE";
    quillfit::SplineData& s = record_.spline;
    s.degree = d.degree > 1000u ? 1000 : static_cast<int>(d.degree);
    s.closed = (d.flags & 1) != 0;
    // The library hands the spline over once the next entity has begun.
    s.hasStartTangent = previous_.hasStart;
    s.hasEndTangent = previous_.hasEnd;
    s.startTangent = previous_.start;
    s.endTangent = previous_.end;
}

void CurveEntities::ControlPoint(const DL_ControlPointData& d)
{
    quillfit::SplineData& s = record_.spline;
    if (s.control.size() > quillfit::Limits{}.maxControlPoints) {
        overflow_ = true;
        return;
    }
    s.control.push_back(quillfit::Vec3{d.x, d.y, d.z});
    s.weights.push_back(d.w);
}

void CurveEntities::Knot(const DL_KnotData& d)
{
    quillfit::SplineData& s = record_.spline;
    if (s.knots.size() > quillfit::Limits{}.maxControlPoints + 64) {
        overflow_ = true;
        return;
    }
    s.knots.push_back(d.k);
}

void CurveEntities::FitPoint(const DL_FitPointData& d)
{
    quillfit::SplineData& s = record_.spline;
    if (s.fit.size() > quillfit::Limits{}.maxControlPoints) {
        overflow_ = true;
        return;
    }
    s.fit.push_back(quillfit::Vec3{d.x, d.y, d.z});
}

CurveRecord CurveEntities::Take()
{
    if (!record_.isConic) {
        if (overflow_) {
            record_.invalid = quillfit::Reason::TooManyPoints;
            record_.spline = quillfit::SplineData{};
        } else {
            record_.invalid = quillfit::CheckSpline(record_.spline);
        }
    }
    overflow_ = false;
    CurveRecord out = std::move(record_);
    record_ = CurveRecord{};
    return out;
}

}  // namespace quillview

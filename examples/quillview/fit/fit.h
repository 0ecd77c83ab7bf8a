// SPDX-License-Identifier: GPL-2.0-or-later
// Curves the host cannot hold as they are (ellipses, splines, arcs in a
// tilted plane) turned into a tangent-continuous chain of circular arcs and
// straight lines in the x-y plane, within a tolerance.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fit/vec.h"

namespace quillfit {

// One piece of a fitted path. Consecutive pieces share end points bitwise.
struct Piece {
    bool arc = false;
    Vec2 start, end;
    // Arcs only: centre, radius (distance of start from the centre), the
    // bearing of start about the centre and the signed sweep (positive
    // counter-clockwise; 2 pi in magnitude for a full circle).
    Vec2 center;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    // Curve parameters the piece stands for.
    double t0 = 0.0, t1 = 0.0;
};

// Why a curve was not fitted.
enum class Reason {
    None,
    NotFinite,           // a coordinate, knot, weight or parameter is NaN or infinite
    BadTolerance,        // tolerance not a positive finite number
    BadRatio,            // ellipse ratio not in (0, 1]
    ZeroAxis,            // ellipse axis, arc radius or normal of length 0
    BadDegree,           // spline degree below 1 or above the supported maximum
    TooFewPoints,        // fewer control points than the degree needs, or fewer than two fit points
    KnotCount,           // knot count is not control points + degree + 1
    KnotsDecrease,       // a knot below the one before it
    KnotMultiplicity,    // an interior knot repeated more often than the degree
    EmptyDomain,         // all knots of the curve's domain equal
    Point,               // every point of the curve in one place, to rounding
    BadWeight,           // a weight zero, negative, or a weight count that does not match
    TooManyPoints,       // more control or fit points than the fitter takes
    ToleranceNotReached  // no fit within the tolerance in the bounded number of pieces
};

// Short words for a reason, as a summary names it.
const char* ReasonText(Reason r);

struct FitResult {
    Reason reason = Reason::None;
    std::vector<Piece> pieces;
    // The largest distance between curve and path that the fitter measured
    // on its samples, both ways.
    double deviation = 0.0;
    bool ok() const { return reason == Reason::None; }
};

struct Limits {
    std::size_t maxPieces = 4096;           // per curve
    std::size_t maxControlPoints = 100000;  // and fit points
    int maxDegree = 15;
    long maxEvaluations = 4000000;  // curve points computed per curve (and scans of them)
};

// ELLIPSE as a DXF file holds it: centre and major axis end (relative to the
// centre) in world coordinates, the plane's normal, the minor/major ratio
// and the start and end parameters in radians (equal: the full ellipse).
struct EllipseData {
    Vec3 center, majorAxis, normal{0.0, 0.0, 1.0};
    double ratio = 1.0;
    double startParam = 0.0, endParam = 0.0;
};

// ARC or CIRCLE: centre in the entity's own coordinate system (the plane of
// the normal, axes by the arbitrary-axis rule), radius, angles in degrees
// counter-clockwise about the normal. full: a circle.
struct ArcData {
    Vec3 center, normal{0.0, 0.0, 1.0};
    double radius = 0.0;
    double startAngle = 0.0, endAngle = 360.0;
    bool full = false;
};

// SPLINE: control points (world), knots and optional weights; or, without
// control points, the fit points and optional end tangents.
struct SplineData {
    int degree = 3;
    bool closed = false;  // flag 1
    std::vector<Vec3> control;
    std::vector<double> knots;
    std::vector<double> weights;  // empty: all 1
    std::vector<Vec3> fit;
    bool hasStartTangent = false, hasEndTangent = false;
    Vec3 startTangent, endTangent;
};

// An ellipse or circle arc in space as c + u cos t + v sin t, t from t0
// over sweep (0 < sweep <= 2 pi), u and v conjugate half-diameters. Any
// affine map carries it over to the same form.
struct Conic {
    Vec3 c, u, v;
    double t0 = 0.0, sweep = 0.0;
};

// The entity's data as a conic, or the reason it is not one.
Reason EllipseConic(const EllipseData& e, Conic* out);
Reason ArcConic(const ArcData& a, Conic* out);
// Whether the spline's data make a curve the fitter takes.
Reason CheckSpline(const SplineData& s, const Limits& limits = Limits{});

FitResult FitConic(const Conic& c, double tolerance, const Limits& limits = Limits{});
FitResult FitEllipse(const EllipseData& e, double tolerance, const Limits& limits = Limits{});
FitResult FitArc(const ArcData& a, double tolerance, const Limits& limits = Limits{});
FitResult FitSpline(const SplineData& s, double tolerance, const Limits& limits = Limits{});

// True when the arc's plane is parallel to x-y, so it is an ordinary arc
// once its centre is in world coordinates.
bool ArcIsFlat(const Vec3& normal);

// The arbitrary-axis rule: the x and y axes of the plane with this unit normal.
void PlaneAxes(const Vec3& normal, Vec3* ax, Vec3* ay);

}  // namespace quillfit

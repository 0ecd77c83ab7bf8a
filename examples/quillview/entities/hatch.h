// SPDX-License-Identifier: GPL-2.0-or-later
// HATCH: its boundary paths as lines, arcs and fitted curves; a solid (or
// gradient) hatch as a fill of the paths; a pattern hatch as the lines of
// its pattern definition clipped to the paths, dashes applied.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "entities/source.h"
#include "fit/fit.h"
#include "fit/vec.h"

namespace quillview {

// One edge of a boundary path, in the hatch's OCS plane.
struct HatchEdge {
    enum class Kind { Line, Arc, Ellipse, Spline };
    Kind kind = Kind::Line;
    // Line: its ends. Arc: its ends as well (start, end).
    quillfit::Vec2 a, b;
    // Arc and elliptic arc: c + u cos t + v sin t from t0 over sweep, in the
    // plane (z 0); for an arc also its centre, radius and turn.
    quillfit::Conic conic;
    quillfit::Vec2 center;
    double radius = 0.0;
    bool ccw = true;
    bool full = false;  // a whole circle or ellipse
    // Why an edge has no usable shape: a skip reason for a line or arc (it
    // is then not drawn, and filled across as a chord), the fitter's reason
    // for an elliptic arc or spline.
    std::string invalid;
    quillfit::Reason reason = quillfit::Reason::None;
    // Spline: as the fitter takes it, z 0.
    quillfit::SplineData spline;
};

struct HatchLoop {
    std::vector<HatchEdge> edges;
};

// A pattern definition line as written (group 53, 43/44, 45/46, 49): the
// pattern's angle and scale are already in it.
struct PatternLine {
    double degrees = 0.0;
    quillfit::Vec2 base, offset;
    std::vector<double> dashes;  // > 0 dash, < 0 gap, 0 dot
};

struct HatchData {
    bool solid = false;  // solid or gradient: filled
    int style = 0;       // 75: 0 odd parity, 1 outermost area, 2 whole area
    bool doubled = false;
    double elevation = 0.0;
    std::vector<HatchLoop> loops;
    std::vector<PatternLine> lines;
};

struct HatchLimits {
    std::size_t maxSegments = 100000;  // pattern dashes, dots and lines of one hatch
    std::size_t maxPoints = 2000000;   // flattened boundary points of one hatch
    // Why a pattern of more than maxSegments pieces is left out.
    const char* denseReason = "HATCH pattern too dense";
};

// The edges of a polyline boundary path: (x, y, bulge) vertices, closed.
void PolylinePath(const std::vector<quillfit::Vec3>& xyBulge, HatchLoop* loop);

// An arc edge as the library hands it over: angles in radians; a
// clockwise edge holds its angles mirrored (the arc runs clockwise from
// -angle1 to -angle2).
HatchEdge ArcEdge(double cx, double cy, double r, double angle1, double angle2, bool ccw);
// An elliptic arc edge: centre, major axis end relative to it, ratio and
// parameters in radians, mirrored as an arc's when clockwise.
HatchEdge EllipseEdge(double cx, double cy, double mx, double my, double ratio, double p1,
                      double p2, bool ccw);

// A boundary path as a closed polygon: arcs and elliptic arcs a point
// every degree at least, splines fitted tightly and then so. Consecutive
// equal points are dropped. False when it takes more than maxPoints.
bool FlattenLoop(const HatchLoop& loop, std::size_t maxPoints, std::vector<quillfit::Vec2>* out);

// The loops the style fills, by how many of the others hold each: all (odd
// parity), the outermost and the next (outermost area), or the outermost
// only (whole area). Too many loops to compare: all.
std::vector<std::vector<quillfit::Vec2>> LoopsForStyle(
    const std::vector<std::vector<quillfit::Vec2>>& loops, int style);

// A piece of a pattern: a dash from a to b, or a dot where a == b.
struct HatchSegment {
    quillfit::Vec2 a, b;
};

// The pattern's lines clipped to the polygons by the odd-even rule, dashes
// applied. False (and nothing in *out) when they would make more than
// maxSegments pieces, their spacing is finer than the numbers resolve, or
// going round every loop once for each line of the pattern would take more
// than 10^8 steps.
bool ClipPattern(const std::vector<std::vector<quillfit::Vec2>>& loops,
                 const std::vector<PatternLine>& lines, std::size_t maxSegments,
                 std::vector<HatchSegment>* out);

// The entity: boundary pieces and curves, and the fill or the pattern, in
// the container's coordinates through ocs.
void HatchEntity(const HatchData& h, const Affine& ocs, const HatchLimits& limits, SourceEntity* e);

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/curves.h"

#include <cmath>

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void AddLinePiece(const point& a, const point& b, const char* zeroLengthReason, SourceEntity* e)
{
    if (a.x == b.x && a.y == b.y && a.z == b.z) {
        e->skipped.emplace_back(zeroLengthReason);
        return;
    }
    Piece p;
    p.kind = ElementKind::Line;
    p.start = a;
    p.end = b;
    e->pieces.push_back(p);
}

Piece OcsArc(double cx, double cy, double z, double r, double a1, double a2, bool ccw, bool full,
             const Affine& ocs)
{
    Piece p;
    p.kind = ElementKind::Arc;
    p.radius = r;
    p.ccw = ccw;
    p.center = point{cx, cy, z};
    if (full) {
        p.start = p.end = point{cx + r, cy, z};
    } else {
        p.start = point{cx + r * std::cos(a1), cy + r * std::sin(a1), z};
        p.end = point{cx + r * std::cos(a2), cy + r * std::sin(a2), z};
    }
    if (!ocs.identity) {
        p.center = ocs.Apply(p.center);
        p.start = ocs.Apply(p.start);
        p.end = full ? p.start : ocs.Apply(p.end);
        p.ux = ocs.cx;
        p.uy = ocs.cy;
    }
    return p;
}

void LineEntity(const point& a, const point& b, SourceEntity* e)
{
    AddLinePiece(a, b, "zero-length LINE", e);
}

void ArcEntity(const point& c, double radius, double degrees1, double degrees2, const Affine& ocs,
               SourceEntity* e)
{
    // DXF arcs run counter-clockwise from angle1 to angle2, in degrees. A
    // negative radius is taken by its magnitude, as CAD programs read it.
    radius = std::fabs(radius);
    if (!(radius > 0.0)) return e->skipped.emplace_back("ARC of radius 0"), void();
    if (degrees1 == degrees2) return e->skipped.emplace_back("ARC of zero sweep"), void();
    const double a1 = degrees1 * (kPi / 180.0), a2 = degrees2 * (kPi / 180.0);
    e->pieces.push_back(OcsArc(c.x, c.y, c.z, radius, a1, a2, true, false, ocs));
}

void CircleEntity(const point& c, double radius, const Affine& ocs, SourceEntity* e)
{
    radius = std::fabs(radius);  // a negative radius by its magnitude
    if (!(radius > 0.0)) return e->skipped.emplace_back("CIRCLE of radius 0"), void();
    // One full counter-clockwise turn from the point at bearing 0.
    e->pieces.push_back(OcsArc(c.x, c.y, c.z, radius, 0.0, 0.0, true, true, ocs));
}

}  // namespace quillview

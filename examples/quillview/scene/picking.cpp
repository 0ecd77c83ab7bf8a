// SPDX-License-Identifier: GPL-2.0-or-later
#include "scene/picking.h"

#include <algorithm>
#include <cmath>

namespace quillview {

namespace {

// Finds the curve group nearest to a position, measured in x and y only. NearestGroup walks the
// members of the groups in the scene's layers, rebuilds an Element from each member's own fields
// and measures it with DistanceToElement. The closest member decides, but the result names its
// group.
constexpr double kPi = 3.14159265358979323846;

// Projects the position onto the line and clamps to the ends: from (0,0)-(10,0), the position
// (13,4) gives t = 1.3, clamped to 1, and distance 5. A segment of no length is measured as its
// start point.
double SegmentDistance(const point& a, const point& b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

}  // namespace

double DistanceToElement(const Element& e, double x, double y)
{
    if (e.kind == ElementKind::Line) return SegmentDistance(e.start, e.end, x, y);
    // Within the sweep: the distance to the circle; outside it: to the
    // nearer end point.
    const double q = std::atan2(y - e.center.y, x - e.center.x);
    // Measured from the start in the arc's own direction, so one comparison serves both. Starting
    // at 170 degrees with a sweep of 20, a bearing of -175 gives -345, then 15 after a full turn
    // is added: within the sweep.
    double d = e.sweep >= 0.0 ? q - e.startAngle : e.startAngle - q;
    d = std::fmod(d, 2.0 * kPi);
    if (d < 0.0) d += 2.0 * kPi;
    if (d <= std::fabs(e.sweep))
        return std::fabs(std::hypot(x - e.center.x, y - e.center.y) - e.radius);
    return std::min(std::hypot(x - e.start.x, y - e.start.y), std::hypot(x - e.end.x, y - e.end.y));
}

namespace {

// The element a member of a group was made from: the same points, and the
// bearing and sweep derived as the reader derives them.
Element ElementOf(const CBaseEl* member)
{
    Element e;
    if (member->m_nType != quillform::kArcType) {
        const CLine* line = static_cast<const CLine*>(member);
        e.kind = ElementKind::Line;
        e.start = line->m_ptStart;
        e.end = line->m_ptEnd;
        return e;
    }
    const CArc* arc = static_cast<const CArc*>(member);
    e.kind = ElementKind::Arc;
    e.start = arc->m_ptStart;
    e.end = arc->m_ptEnd;
    e.center = arc->m_ptCenter;
    e.radius = arc->m_dRadius;
    e.ccw = arc->m_cArcDir == 3;
    e.startAngle = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
    const double b = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
    double sweep = e.ccw ? b - e.startAngle : e.startAngle - b;
    // Brings the sweep above zero, so an arc whose ends share a bearing becomes a full circle, not
    // an empty arc.
    if (!(sweep > 0.0)) sweep += 2.0 * kPi;
    e.sweep = e.ccw ? sweep : -sweep;
    return e;
}

}  // namespace

Pick NearestGroup(Scene& scene, double x, double y, double maxDistance)
{
    Pick best;
    best.distance = maxDistance;
    for (LayerObjects& l : scene.layers) {
        ForEachGroup(l, [&](CCurveGroop* group, std::size_t g) {
            const CPtrList& members = group->m_list;
            for (POSITION pos = members.GetHeadPosition(); pos != nullptr;) {
                const auto* member = static_cast<const CBaseEl*>(members.GetNext(pos));
                const double d = DistanceToElement(ElementOf(member), x, y);
                // The limit itself still counts, and of equally near members the last one visited
                // wins.
                if (d <= best.distance) {
                    best.layer = &l;
                    best.group = group;
                    best.index = g;
                    best.distance = d;
                }
            }
        });
    }
    return best;
}

}  // namespace quillview

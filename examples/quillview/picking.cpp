/*
 * Picks by brute force: each element of each group in the scene is measured, and the nearest one
 * within the limit names the group.
 */
#include "picking.h"

#include <algorithm>
#include <cmath>

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;

double SegmentDistance(const point& a, const point& b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Position of the nearest point along the line, 0 at a and 1 at b; a zero-length segment uses
    // a.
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
    // Angle from the start to the point, measured in the sweep's direction and wrapped to one
    // turn. With start 0 and sweep -pi/2, a point at -pi/4 gives pi/4, inside; one at +pi/4 gives
    // 7pi/4, outside.
    double d = e.sweep >= 0.0 ? q - e.startAngle : e.startAngle - q;
    d = std::fmod(d, 2.0 * kPi);
    if (d < 0.0) d += 2.0 * kPi;
    if (d <= std::fabs(e.sweep)) return std::fabs(std::hypot(x - e.center.x, y - e.center.y) - e.radius);
    return std::min(std::hypot(x - e.start.x, y - e.start.y), std::hypot(x - e.end.x, y - e.end.y));
}

Pick NearestGroup(Scene& scene, double x, double y, double maxDistance)
{
    Pick best;
    best.distance = maxDistance;
    for (LayerObjects& l : scene.layers) {
        for (std::size_t g = 0; g < l.groupElements.size(); ++g) {
            for (const Element* e : l.groupElements[g]) {
                const double d = DistanceToElement(*e, x, y);
                // A distance equal to the limit counts, and on a tie the later element wins.
                if (d <= best.distance) {
                    best.layer = &l;
                    best.group = g;
                    best.distance = d;
                }
            }
        }
    }
    return best;
}

}  // namespace quillview

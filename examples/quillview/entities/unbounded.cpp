// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/unbounded.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quillview {

// Holds lines without an end as rays and later cuts them to a finite window. RayEntity checks a
// direction and records the ray on its entity; CutRays works on the rays placed in the drawing,
// widens the box by their base points through Add, and turns what Clip leaves into line elements
// on their layers. It needs the box of everything else, so it has to run after the rest is placed.
// Add passes over points that are not finite, which would spoil the box.
void PlanBox::Add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

void RayEntity(const point& base, const Vec3& direction, bool both, SourceEntity* e)
{
    const Vec3& d = direction;
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z) ||
        (d.x == 0.0 && d.y == 0.0 && d.z == 0.0))
        return e->skipped.push_back(e->type + " of direction 0"), void();
    if (d.x == 0.0 && d.y == 0.0)
        return e->skipped.push_back(e->type + " along z, seen end on"), void();
    Ray r;
    r.base = base;
    r.direction = d;
    r.both = both;
    e->rays.push_back(r);
}

namespace {

// The parameters t0 <= t <= t1 of base + t d inside the box, x and y
// (Liang-Barsky); false when none are.
bool Clip(const PlanBox& b, const point& p, const point& d, double* t0, double* t1)
{
    // One row for each side of the box, as the pair den, num of the condition den * t <= num.
    const double q[4][2] = {
        {-d.x, p.x - b.x0}, {d.x, b.x1 - p.x}, {-d.y, p.y - b.y0}, {d.y, b.y1 - p.y}};
    for (const auto& e : q) {
        const double den = e[0], num = e[1];
        // Parallel to this side: the line is either wholly outside it or not limited by it.
        if (den == 0.0) {
            if (num < 0.0) return false;
            continue;
        }
        // In a box from 0 to 10, a ray from (5, 5) along (1, 0) gets -5 from the left side, which
        // leaves t0 at 0, and 5 from the right, so it ends at (10, 5). An XLINE starts with t0 at
        // minus infinity and takes the -5, starting at (0, 5).
        const double t = num / den;
        if (den < 0.0)
            *t0 = std::max(*t0, t);
        else
            *t1 = std::min(*t1, t);
    }
    // A line that merely touches a corner has t0 equal to t1 and counts as outside.
    return *t0 < *t1 && std::isfinite(*t0) && std::isfinite(*t1);
}

}  // namespace

void CutRays(PlanBox box, std::size_t room, Drawing* drawing)
{
    std::vector<PlacedRay> rays;
    // Empties the drawing's list at once, so it is cleared on the early return as well.
    rays.swap(drawing->rays);
    for (const PlacedRay& r : rays) box.Add(r.base.x, r.base.y);
    if (box.Empty()) return;
    const double side = std::max(box.x1 - box.x0, box.y1 - box.y0);
    double margin = 0.05 * side;
    // A side of 0, or one that overflowed, gives no usable margin.
    if (!(margin > 0.0) || !std::isfinite(margin)) margin = 1.0;
    box.x0 -= margin;
    box.y0 -= margin;
    box.x1 += margin;
    box.y1 += margin;
    for (const PlacedRay& r : rays) {
        const std::string type = r.both ? "XLINE" : "RAY";
        if (room == 0) {
            drawing->limitReached = true;
            ++drawing->degenerate["entity beyond the element limit"];
            ++drawing->notDrawnByType[type];
            continue;
        }
        // The direction is scaled to the box, so that the parameters stay
        // within range whatever its length.
        const point& d0 = r.direction;
        // The larger of x and y becomes 1 in size: (0, 200, 400) turns into (0, 1, 2), and t then
        // measures drawing units along y.
        const double scale = std::max(std::fabs(d0.x), std::fabs(d0.y));
        if (!(scale > 0.0)) {
            // Along z once a block placed it: seen end on.
            ++drawing->degenerate[type + " along z, seen end on"];
            ++drawing->notDrawnByType[type];
            continue;
        }
        const point d{d0.x / scale, d0.y / scale, d0.z / scale};
        double t0 = r.both ? -INFINITY : 0.0, t1 = INFINITY;
        Element el;
        el.kind = ElementKind::Line;
        el.color = r.color;
        // When Clip fails, el keeps the ends it was built with and goes on to the tests below.
        if (Clip(box, r.base, d, &t0, &t1)) {
            el.start = point{r.base.x + t0 * d.x, r.base.y + t0 * d.y, r.base.z + t0 * d.z};
            el.end = point{r.base.x + t1 * d.x, r.base.y + t1 * d.y, r.base.z + t1 * d.z};
        }
        // Testing z is enough: x and y are held by the box, but z has no bound there.
        if (!std::isfinite(el.start.z) || !std::isfinite(el.end.z)) {
            // Steep along z: its height runs out of range within the box.
            ++drawing->degenerate[type + " beyond the range of numbers"];
            ++drawing->notDrawnByType[type];
            continue;
        }
        // Far from the origin two close ends can round to the same coordinates.
        if (el.start.x == el.end.x && el.start.y == el.end.y) {
            ++drawing->degenerate[type + " too short for its coordinates"];
            ++drawing->notDrawnByType[type];
            continue;
        }
        drawing->layers[r.layer].elements.push_back(el);
        // Rays left out above do not use up room.
        --room;
    }
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/box_bound.h"

#include <cmath>

#include "entities/points.h"

namespace quillview {

// Gathers the x-y extent in one pass over layers, then over the curve records still waiting to be
// fitted. Rays are not added, since their ends are cut from this very box.
PlanBox DrawnBox(const Drawing& drawing)
{
    PlanBox box;
    for (const Layer& layer : drawing.layers) {
        for (const Element& el : layer.elements)
            ForEachBoundingPoint(el, [&box](const point& p) { box.Add(p.x, p.y); });
        for (const Fill& f : layer.fills)
            for (const auto& loop : f.loops)
                for (const point& p : loop) box.Add(p.x, p.y);
        for (const DrawnPoint& d : layer.dots) box.Add(d.at.x, d.at.y);
    }
    for (const CurveRecord& c : drawing.curves) {
        // A curve flagged as invalid while reading must not stretch the box.
        if (c.invalid != quillfit::Reason::None) continue;
        if (c.isConic) {
            // The half-extents of the ellipse c + u cos t + v sin t: u = (3, 4) and v = (-4, 3)
            // give 5 both ways, a circle of radius 5.
            const double rx = std::hypot(c.conic.u.x, c.conic.v.x);
            const double ry = std::hypot(c.conic.u.y, c.conic.v.y);
            box.Add(c.conic.c.x - rx, c.conic.c.y - ry);
            box.Add(c.conic.c.x + rx, c.conic.c.y + ry);
            continue;
        }
        for (const quillfit::Vec3& p : c.spline.control) box.Add(p.x, p.y);
        for (const quillfit::Vec3& p : c.spline.fit) box.Add(p.x, p.y);
    }
    return box;
}

// Needs the fully expanded drawing. Symbols come before rays, because their size follows from the
// box and their reach can widen it.
void PlaceBoxBound(const DrawingHeader& header, std::size_t maxElements, Drawing* drawing)
{
    bool anyDots = false;
    for (const Layer& layer : drawing->layers) anyDots = anyDots || !layer.dots.empty();
    // A drawing of neither is not gone through again.
    if (!anyDots && drawing->rays.empty()) return;
    PlanBox box = DrawnBox(*drawing);
    const double w = box.Empty() ? 0.0 : box.x1 - box.x0;
    const double h = box.Empty() ? 0.0 : box.y1 - box.y0;
    // Counted afresh at each call, so rays get only what the symbols left. The comparison keeps
    // the unsigned subtraction from wrapping once the limit is passed.
    const auto room = [&] {
        const std::size_t n = drawing->ElementCount();
        return n < maxElements ? maxElements - n : std::size_t{0};
    };
    if (anyDots) {
        const double size = PointSymbolSize(header, w, h);
        DrawPointSymbols(header.pdmode, size, room(), drawing);
        // The symbols reach beyond their points.
        if (drawing->points.size > 0.0 && !drawing->rays.empty()) box = DrawnBox(*drawing);
    }
    if (!drawing->rays.empty()) CutRays(box, room(), drawing);
}

}  // namespace quillview

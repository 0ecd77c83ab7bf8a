// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/fitted_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillview {

namespace {

struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void Add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

void AddCurve(const CurveRecord& c, Box* box)
{
    if (c.invalid != quillfit::Reason::None) return;
    if (c.isConic) {
        // The whole conic: u.x cos t + v.x sin t reaches hypot(u.x, v.x) at most.
        const double rx = std::hypot(c.conic.u.x, c.conic.v.x);
        const double ry = std::hypot(c.conic.u.y, c.conic.v.y);
        box->Add(c.conic.c.x - rx, c.conic.c.y - ry);
        box->Add(c.conic.c.x + rx, c.conic.c.y + ry);
        return;
    }
    // A spline lies in the box of its control points; an interpolating one
    // near the box of its points.
    for (const quillfit::Vec3& p : c.spline.control) box->Add(p.x, p.y);
    for (const quillfit::Vec3& p : c.spline.fit) box->Add(p.x, p.y);
}

// The height of a curve that lies in a plane parallel to x-y; 0 for one
// seen from above out of another plane.
double PlaneZ(const CurveRecord& c)
{
    if (c.isConic) return c.conic.u.z == 0.0 && c.conic.v.z == 0.0 ? c.conic.c.z : 0.0;
    const auto& pts = c.spline.control.empty() ? c.spline.fit : c.spline.control;
    for (const quillfit::Vec3& p : pts)
        if (p.z != pts.front().z) return 0.0;
    return pts.empty() ? 0.0 : pts.front().z;
}

Element ToElement(const quillfit::Piece& p, double z, std::uint32_t color, std::uint8_t weight)
{
    Element e;
    e.color = color;
    e.weight = weight;
    e.start = point{p.start.x, p.start.y, z};
    e.end = point{p.end.x, p.end.y, z};
    if (!p.arc) {
        e.kind = ElementKind::Line;
        return e;
    }
    e.kind = ElementKind::Arc;
    e.center = point{p.center.x, p.center.y, z};
    e.radius = p.radius;
    e.ccw = p.sweep > 0.0;
    e.startAngle = p.startAngle;
    e.sweep = p.sweep;
    return e;
}

}  // namespace

double DefaultTolerance(const Drawing& drawing)
{
    Box box;
    for (const Layer& l : drawing.layers) {
        for (const Element& e : l.elements) {
            box.Add(e.start.x, e.start.y);
            box.Add(e.end.x, e.end.y);
            if (e.kind == ElementKind::Arc) {
                box.Add(e.center.x - e.radius, e.center.y - e.radius);
                box.Add(e.center.x + e.radius, e.center.y + e.radius);
            }
        }
    }
    for (const CurveRecord& c : drawing.curves) AddCurve(c, &box);
    const bool empty = !(box.x0 <= box.x1);
    const double diagonal = empty ? 0.0 : std::hypot(box.x1 - box.x0, box.y1 - box.y0);
    if (!std::isfinite(diagonal)) return 1e-6;
    // No path is drawn closer to a curve than the numbers of its
    // coordinates are spaced: at least 16 spacings at the box's farthest
    // coordinate, where a ten-thousandth of a small diagonal would fall
    // below them or underflow to 0.
    const double far = empty ? 0.0
                             : std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0),
                                         std::fabs(box.y1)});
    const double floor =
        16.0 * std::max(far - std::nextafter(far, 0.0), std::numeric_limits<double>::denorm_min());
    // A drawing of one point (or none) still needs a usable number.
    if (!(diagonal > 0.0)) return std::max(1e-6, floor);
    return std::max(1e-4 * diagonal, floor);
}

void FitCurves(Drawing* drawing, double tolerance, std::size_t maxElements)
{
    std::size_t elements = drawing->ElementCount();
    FitTally& tally = drawing->fitted;
    tally.tolerance = tolerance;
    // Fitted elements per layer, each with the place it goes.
    std::vector<std::vector<std::pair<std::size_t, Element>>> add(drawing->layers.size());
    // As in the expansion, the first curve that does not fit in ends the
    // fitting: it and every later curve are counted, not fitted, so the work
    // stays bounded however many curves are left.
    bool full = false;
    for (const CurveRecord& c : drawing->curves) {
        quillfit::FitResult r;
        if (c.invalid != quillfit::Reason::None)
            r.reason = c.invalid;
        else if (!full)
            r = c.isConic ? quillfit::FitConic(c.conic, tolerance)
                          : quillfit::FitSpline(c.spline, tolerance);
        if (r.ok() && elements + r.pieces.size() > maxElements) full = true;
        const char* why = c.invalid != quillfit::Reason::None ? quillfit::ReasonText(c.invalid)
                          : full || c.layer >= add.size()     ? "beyond the element limit"
                          : !r.ok()                           ? quillfit::ReasonText(r.reason)
                                                              : nullptr;
        if (why != nullptr) {
            ++drawing->unsupported[c.type + " (" + why + ")"];
            ++drawing->notDrawnByType[c.type];
            continue;
        }
        elements += r.pieces.size();
        ++tally.curves[c.type];
        tally.deviation = std::max(tally.deviation, r.deviation);
        const double z = PlaneZ(c);
        for (const quillfit::Piece& p : r.pieces) {
            add[c.layer].emplace_back(c.position, ToElement(p, z, c.color, c.weight));
            ++(p.arc ? tally.arcs : tally.lines);
        }
    }
    drawing->curves.clear();
    // Merge each layer's elements with the fitted ones, in file order.
    for (std::size_t l = 0; l < add.size(); ++l) {
        if (add[l].empty()) continue;
        std::vector<Element>& old = drawing->layers[l].elements;
        std::vector<Element> merged;
        merged.reserve(old.size() + add[l].size());
        std::size_t k = 0;
        for (std::size_t i = 0; i <= old.size(); ++i) {
            while (k < add[l].size() && add[l][k].first <= i) merged.push_back(add[l][k++].second);
            if (i < old.size()) merged.push_back(old[i]);
        }
        while (k < add[l].size()) merged.push_back(add[l][k++].second);
        old.swap(merged);
    }
}

}  // namespace quillview

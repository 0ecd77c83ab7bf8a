// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/view_fit.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "entities/box_bound.h"

namespace quillview {

namespace {

constexpr double kMargin = 1.05;  // 5% of free space around the fitted drawing

void Include(Extent* e, const point& p)
{
    if (e->empty) {
        *e = Extent{p.x, p.y, p.z, p.x, p.y, p.z, false};
        return;
    }
    e->xmin = std::min(e->xmin, p.x);
    e->ymin = std::min(e->ymin, p.y);
    e->zmin = std::min(e->zmin, p.z);
    e->xmax = std::max(e->xmax, p.x);
    e->ymax = std::max(e->ymax, p.y);
    e->zmax = std::max(e->zmax, p.z);
}

}  // namespace

Extent DrawingExtent(const Drawing& drawing)
{
    Extent e;
    for (const Layer& layer : drawing.layers) {
        for (const DrawnPoint& d : layer.dots) Include(&e, d.at);
        for (const Element& el : layer.elements) {
            ForEachBoundingPoint(el, [&e](const point& p) { Include(&e, p); });
        }
    }
    return e;
}

namespace {

// The largest |x| or |y| of the extent less (ox, oy).
double Planar(const Extent& e, double ox, double oy)
{
    return std::max({std::fabs(e.xmin - ox), std::fabs(e.xmax - ox), std::fabs(e.ymin - oy),
                     std::fabs(e.ymax - oy)});
}

// The world units a pixel of the view fitted to the extent: 0 for a
// drawing of no extent in x and y.
double FittedScale(double w, double h, int width, int height)
{
    return std::max(w / width, h / height) * kMargin;
}

// c rounded to a multiple of the power of two at or above step (step > 0,
// finite). The quotient and the product are exact: dividing by a power of
// two only moves the exponent while c / 2^k stays normal, which it does
// here (c is at most the largest double and step at least the spacing of
// doubles at c).
double RoundToPowerOfTwo(double c, double step)
{
    int exponent = 0;
    std::frexp(step, &exponent);  // step < 2^exponent
    const double unit = std::ldexp(1.0, exponent);
    return std::nearbyint(c / unit) * unit;
}

}  // namespace

point LocalOrigin(const Extent& extent, int width, int height, double zoom)
{
    if (extent.empty) return point{0.0, 0.0, 0.0};
    const double w = extent.xmax - extent.xmin, h = extent.ymax - extent.ymin;
    if (!std::isfinite(w) || !std::isfinite(h)) return point{0.0, 0.0, 0.0};  // refused anyway
    const double planar = Planar(extent, 0.0, 0.0);
    const double spacing = planar * FLT_EPSILON;  // of floats at the farthest x or y
    double pixel = FittedScale(w, h, width, height);
    if (!(pixel > 0.0)) pixel = 1.0 / std::min(width, height);  // as FitView's point-sized view
    if (zoom > 1.0) pixel /= zoom;
    // Where the spacing of floats is at most a pixel, or no larger than the
    // smallest normal float (an origin would not make it smaller), the
    // drawing is drawn as it stands, its bits as they always were.
    const bool beyondRange = planar > FLT_MAX / 2.0;
    if (!beyondRange && (spacing <= pixel || spacing <= FLT_MIN)) return point{0.0, 0.0, 0.0};
    const double across = std::max(w, h);
    const auto axis = [&](double lo, double hi) {
        const double far = std::max(std::fabs(lo), std::fabs(hi));
        // The spacing of doubles at the axis' farthest coordinate: a
        // multiple of it less any coordinate of the axis is exact.
        const double ulp = std::nextafter(far, HUGE_VAL) - far;
        const double step = std::max(across, ulp);
        if (!(step > 0.0) || !std::isfinite(step)) return 0.0;
        const double o = RoundToPowerOfTwo(lo + (hi - lo) / 2.0, step);
        return std::isfinite(o) ? o : 0.0;  // next to the largest double: refused by FitView
    };
    return point{axis(extent.xmin, extent.xmax), axis(extent.ymin, extent.ymax), 0.0};
}

Extent DrawnExtent(const Drawing& drawing)
{
    Extent e = DrawingExtent(drawing);
    for (const Layer& layer : drawing.layers) {
        for (const Fill& fill : layer.fills)
            for (const std::vector<point>& loop : fill.loops)
                for (const point& p : loop) Include(&e, p);
        for (const DrawnPoint& dot : layer.dots) Include(&e, dot.at);
    }
    return e;
}

bool FitView(const Extent& extent, int width, int height, View* view, std::string* error,
             std::string* warning)
{
    return FitView(extent, point{0.0, 0.0, 0.0}, width, height, view, error, warning);
}

bool FitView(const Extent& extent, const point& origin, int width, int height, View* view,
             std::string* error, std::string* warning)
{
    View v;
    v.width = width;
    v.height = height;
    v.ox = origin.x;
    v.oy = origin.y;
    if (extent.empty) {
        v.scale = 2.0 / std::min(width, height);
        *view = v;
        return true;
    }
    const double w = extent.xmax - extent.xmin, h = extent.ymax - extent.ymin;
    const double d = extent.zmax - extent.zmin;
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(d)) {
        *error = "coordinates so large that no view can be formed (the drawing's extent overflows)";
        return false;
    }
    // OpenGL takes the vertices, less the origin, in single precision:
    // beyond its range they are lost.
    const double planar = Planar(extent, origin.x, origin.y);
    const double largest = std::max({planar, std::fabs(extent.zmin), std::fabs(extent.zmax)});
    if (largest > FLT_MAX / 2.0) {
        *error =
            "coordinates so large that no view can be formed (beyond the range of the single "
            "precision in which OpenGL takes vertices)";
        return false;
    }
    v.cx = (extent.xmin - origin.x) + w / 2.0;
    v.cy = (extent.ymin - origin.y) + h / 2.0;
    v.zmin = extent.zmin;
    v.zmax = extent.zmax;
    const double fitted = FittedScale(w, h, width, height);
    v.scale = fitted > 0.0 ? fitted : 1.0 / std::min(width, height);  // a point-sized drawing

    // The finest view in which every vertex lands within a pixel of its
    // place: a pixel no smaller than the spacing of floats at the largest x
    // or y (z does not move a vertex in an orthographic view from above),
    // nor than the smallest normal float (the driver flushes smaller ones
    // to zero). A drawing smaller than that pixel would be drawn as one
    // point at best; a larger one that cannot fill the image is drawn
    // about its centre in that view. About a local origin the spacing is
    // that of the drawing's own size, and only the smallest normal float
    // limits.
    const double finest = std::max(planar * FLT_EPSILON, static_cast<double>(FLT_MIN));
    const double across = std::max(w, h);
    char text[320];
    if (fitted > 0.0 && across < finest) {
        std::snprintf(text, sizeof text,
                      "the drawing is too small for %s: %.4g units across at coordinates up to "
                      "%.4g, where the single precision in which OpenGL takes vertices resolves "
                      "%.4g, so no view can be formed",
                      finest > FLT_MIN ? "its distance from the origin" : "single precision",
                      across, planar, finest);
        *error = text;
        return false;
    }
    if (v.scale < finest) {
        if (fitted > 0.0 && warning != nullptr) {
            std::snprintf(text, sizeof text,
                          "the drawing is %.4g units across at coordinates up to %.4g, too small "
                          "for single precision to fill the image; drawn at %.4g units a pixel, "
                          "%.0f pixels across",
                          across, planar, finest, std::floor(across / finest));
            *warning = text;
        }
        v.scale = finest;
    }
    *view = v;
    return true;
}

bool ZoomView(View* view, double factor, std::string* error)
{
    const double s = view->scale / factor;
    if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(view->cx) || !std::isfinite(view->cy)) {
        *error = "zoom or centre out of range: no view can be formed";
        return false;
    }
    view->scale = s;
    return true;
}

void PixelToWorld(const View& view, double px, double py, double* wx, double* wy)
{
    *wx = view.cx + (px - view.width / 2.0) * view.scale;
    *wy = view.cy + (py - view.height / 2.0) * view.scale;
}

void ApplyView(const View& view)
{
    const double hw = view.scale * view.width / 2.0, hh = view.scale * view.height / 2.0;
    // With an identity model-view, eye z is world z and glOrtho keeps
    // -far <= z <= -near; a unit of slack on each side, and a few spacings
    // of floats at the largest z, in which the driver rounds the depth range
    // and the vertices (at z = 3e7 a unit is half of one).
    const double depth = std::max(std::fabs(view.zmin), std::fabs(view.zmax));
    const double slack = 1.0 + (view.zmax - view.zmin) + 4.0 * depth * FLT_EPSILON;
    glViewport(0, 0, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(view.cx - hw, view.cx + hw, view.cy - hh, view.cy + hh, -(view.zmax + slack),
            -(view.zmin - slack));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace quillview

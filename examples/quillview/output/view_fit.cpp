// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/view_fit.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;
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

// Is bearing q (radians) within the sweep that starts at bearing a?
bool InSweep(double a, double sweep, double q)
{
    double d = sweep >= 0.0 ? q - a : a - q;
    d = std::fmod(d, 2.0 * kPi);
    if (d < 0.0) d += 2.0 * kPi;
    return d <= std::fabs(sweep);
}

}  // namespace

Extent DrawingExtent(const Drawing& drawing)
{
    Extent e;
    for (const Layer& layer : drawing.layers) {
        for (const Element& el : layer.elements) {
            Include(&e, el.start);
            Include(&e, el.end);
            if (el.kind != ElementKind::Arc) continue;
            for (int k = 0; k < 4; ++k) {
                const double q = k * (kPi / 2.0);
                if (InSweep(el.startAngle, el.sweep, q))
                    Include(&e, point{el.center.x + el.radius * std::cos(q),
                                      el.center.y + el.radius * std::sin(q), el.center.z});
            }
        }
    }
    return e;
}

bool FitView(const Extent& extent, int width, int height, View* view, std::string* error)
{
    View v;
    v.width = width;
    v.height = height;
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
    v.cx = extent.xmin + w / 2.0;
    v.cy = extent.ymin + h / 2.0;
    v.zmin = extent.zmin;
    v.zmax = extent.zmax;
    v.scale = std::max(w / width, h / height) * kMargin;
    if (!(v.scale > 0.0)) v.scale = 1.0 / std::min(width, height);  // a point-sized drawing

    // OpenGL takes the vertices in single precision: the spacing of floats
    // at the drawing's largest coordinate must stay below a pixel.
    const double largest =
        std::max({std::fabs(extent.xmin), std::fabs(extent.xmax), std::fabs(extent.ymin),
                  std::fabs(extent.ymax), std::fabs(extent.zmin), std::fabs(extent.zmax)});
    if (largest > FLT_MAX / 2.0 || largest * FLT_EPSILON > v.scale) {
        *error =
            "coordinates so large that no view can be formed (single-precision drawing "
            "cannot resolve them to a pixel)";
        return false;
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
    // -far <= z <= -near; a unit of slack on each side.
    const double slack = 1.0 + (view.zmax - view.zmin);
    glViewport(0, 0, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(view.cx - hw, view.cx + hw, view.cy - hh, view.cy + hh, -(view.zmax + slack),
            -(view.zmin - slack));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace quillview

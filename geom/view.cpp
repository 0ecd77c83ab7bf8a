// SPDX-License-Identifier: MIT
// Window <-> world conversion through the OpenGL state current at the call.
// Every projection reads the model-view matrix, the projection matrix and
// the viewport afresh, in that order; nothing is cached.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "geom/constants.h"
#include "quillform/functions.h"

namespace {

// Declared value-initialised (all zeros): without a current context glGet*
// writes nothing, and GLU then refuses the zero matrices on every build.
struct ViewState {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
};

void ReadView(ViewState& v)
{
    glGetDoublev(GL_MODELVIEW_MATRIX, v.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, v.projection);
    glGetIntegerv(GL_VIEWPORT, v.viewport);
}

// The window-space direction from o to w, by three divisions by the length.
// The length is not tested: an axis that projects onto the origin (a
// degenerate view, or projections GLU refused) gives non-numbers.
void AxisDirection(const point& o, const point& w, point* dir)
{
    const double dx = w.x - o.x;
    const double dy = w.y - o.y;
    const double dz = w.z - o.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    dir->x = dx / len;
    dir->y = dy / len;
    dir->z = dz / len;
}

}  // namespace

extern "C" {

int ScreenToWorld(const point* win, point* obj)
{
    ViewState v{};
    ReadView(v);
    return gluUnProject(win->x, win->y, win->z, v.modelview, v.projection, v.viewport, &obj->x,
                        &obj->y, &obj->z);
}

int WorldToScreen(const point* obj, point* win)
{
    ViewState v{};
    ReadView(v);
    return gluProject(obj->x, obj->y, obj->z, v.modelview, v.projection, v.viewport, &win->x,
                      &win->y, &win->z);
}

point GetPixelSize(void)
{
    // The probe points start at zero, so a projection GLU refuses leaves a
    // defined point behind.
    const point w0{0.0, 0.0, 0.0};
    constexpr double d = quillform::kProbePixels;
    const point w1{d, d, d};
    point p0{0.0, 0.0, 0.0};
    point p1{0.0, 0.0, 0.0};
    ScreenToWorld(&w0, &p0);
    ScreenToWorld(&w1, &p1);
    constexpr double s = quillform::kPerProbePixel;
    return point{std::fabs((p1.x - p0.x) * s), std::fabs((p1.y - p0.y) * s),
                 std::fabs((p1.z - p0.z) * s)};
}

void GetAxisScreenDirs(point* xdir, point* ydir, point* zdir)
{
    const point origin{0.0, 0.0, 0.0};
    const point ends[3] = {{10.0, 0.0, 0.0}, {0.0, 10.0, 0.0}, {0.0, 0.0, 10.0}};
    point* const dirs[3] = {xdir, ydir, zdir};

    point o{0.0, 0.0, 0.0};
    WorldToScreen(&origin, &o);
    for (int axis = 0; axis < 3; ++axis) {
        point w{0.0, 0.0, 0.0};
        WorldToScreen(&ends[axis], &w);
        AxisDirection(o, w, dirs[axis]);
    }
}

}  // extern "C"

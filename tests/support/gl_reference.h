// Values worked out straight from GLU on the current state, for tests to
// compare the library's own against.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace qftest {

// The world x extent of 20 window pixels: the window points (0, 0, 0) and
// (20, 0, 0) unprojected through the current matrices and viewport.
inline double DirectWidth20()
{
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double x0 = 0.0, y0 = 0.0, z0 = 0.0, x1 = 0.0, y1 = 0.0, z1 = 0.0;
    gluUnProject(0.0, 0.0, 0.0, mv, pr, vp, &x0, &y0, &z0);
    gluUnProject(20.0, 0.0, 0.0, mv, pr, vp, &x1, &y1, &z1);
    return std::fabs(x1 - x0);
}

}  // namespace qftest

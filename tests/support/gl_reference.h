// SPDX-License-Identifier: MIT
// Values worked out straight from GLU on the current state, for tests to
// compare the library's own against.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdint>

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

// The glColor3f arguments the element colour rule gives for a colour word
// 0x00BBGGRR: each byte times the double nearest 1/255, then one conversion
// to float; blue is the word shifted by 16 without a mask.
inline std::array<float, 3> ExpectedRgb(std::uint32_t c)
{
    const double k = 0.00392156862745098;
    return {static_cast<float>((c & 0xFFu) * k), static_cast<float>(((c >> 8) & 0xFFu) * k),
            static_cast<float>((c >> 16) * k)};
}

}  // namespace qftest

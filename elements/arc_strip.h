// SPDX-License-Identifier: MIT
// The vertices of an arc's line strip: the start point turned about the
// centre chord by chord. Drawing and bounding share it, so the box is that
// of exactly the drawn vertices.
#pragma once

#include <cmath>

#include "geom/crmath.h"
#include "quillform/arc.h"

namespace quillform {

class ArcStrip {
public:
    ArcStrip(const CArc& arc, int count)
        : m_cx(arc.m_ptCenter.x), m_cy(arc.m_ptCenter.y), m_x(arc.m_ptStart.x), m_y(arc.m_ptStart.y)
    {
        const double step = arc.m_dSweep / count;
        CrSinCos(step, m_sin, m_cos);
    }

    // Turns the previous vertex by one step; each turn starts from the last
    // result, so no vertex needs trigonometry of its own.
    void Next()
    {
        const double dx = m_x - m_cx;
        const double dy = m_y - m_cy;
        m_x = m_cx + dx * m_cos - dy * m_sin;
        m_y = m_cy + dx * m_sin + dy * m_cos;
    }

    double x() const { return m_x; }
    double y() const { return m_y; }

private:
    double m_cx, m_cy;
    double m_cos, m_sin;
    double m_x, m_y;
};

}  // namespace quillform

// SPDX-License-Identifier: MIT
#include "elements/element_drawing.h"

#include <GL/gl.h>

#include "elements/arc_strip.h"
#include "elements/element_color.h"

namespace quillform {

void DrawLine(const CLine& line, std::uint32_t color)
{
    ApplyElementColor(color);
    // The width has to be set before glBegin, because OpenGL rejects glLineWidth between glBegin
    // and glEnd.
    glLineWidth(line.m_fWidth);
    glBegin(GL_LINES);
    glVertex3d(line.m_ptStart.x, line.m_ptStart.y, line.m_ptStart.z);
    glVertex3d(line.m_ptEnd.x, line.m_ptEnd.y, line.m_ptEnd.z);
    glEnd();
}

void DrawArcStrip(const CArc& arc, int count)
{
    // count must be at least 1, since the strip divides the sweep by it.
    ArcStrip strip(arc, count);
    const double z = arc.m_ptCenter.z;
    glLineWidth(arc.m_fWidth);
    glBegin(GL_LINE_STRIP);
    glVertex3d(arc.m_ptStart.x, arc.m_ptStart.y, arc.m_ptStart.z);
    // The last vertex comes from turning the start, not from m_ptEnd, so the strip ends where
    // m_dSweep leads.
    for (int i = 0; i < count; ++i) {
        strip.Next();
        glVertex3d(strip.x(), strip.y(), z);
    }
    glEnd();
}

EncircleBox ArcStripBox(const CArc& arc, int count)
{
    ArcStrip strip(arc, count);

    EncircleBox box;
    box.xmax = box.xmin = arc.m_ptStart.x;
    box.ymax = box.ymin = arc.m_ptStart.y;
    box.zmax = box.zmin = arc.m_ptStart.z;
    if (arc.m_ptEnd.z > box.zmax) box.zmax = arc.m_ptEnd.z;
    if (arc.m_ptCenter.z > box.zmax) box.zmax = arc.m_ptCenter.z;
    if (arc.m_ptEnd.z < box.zmin) box.zmin = arc.m_ptEnd.z;
    if (arc.m_ptCenter.z < box.zmin) box.zmin = arc.m_ptCenter.z;

    for (int i = 0; i < count; ++i) {
        strip.Next();
        const double x = strip.x();
        const double y = strip.y();
        // The box starts as a single point, so min never exceeds max and one value cannot pass
        // both. With centre (0, 0), start (10, 0), sweep PI/2 and count 3, x runs 10, 8.66, 5, 0
        // and only xmin moves.
        if (x < box.xmin)
            box.xmin = x;
        else if (x > box.xmax)
            box.xmax = x;
        if (y < box.ymin)
            box.ymin = y;
        else if (y > box.ymax)
            box.ymax = y;
    }
    return box;
}

}  // namespace quillform

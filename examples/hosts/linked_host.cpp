// SPDX-License-Identifier: MIT
// A host that links the module: a path of one line and one arc, measured,
// and the arc turned into points by function 10.
#include <quillform/quillform.h>

#include <cstdio>
#include <new>

int main()
{
    // Every object comes from the framework's allocator; new yields null
    // when it refuses.
    CCurveCmp* path = new CCurveCmp;
    CCurveGroop* group = new CCurveGroop;
    CLine* line = new CLine;
    CArc* arc = new CArc;
    if (path == nullptr || group == nullptr || line == nullptr || arc == nullptr) return 1;

    line->m_nType = 101;
    line->m_ptStart = point{0.0, 0.0, 0.0};
    line->m_ptEnd = point{3.0, 4.0, 0.0};

    // A half turn counter-clockwise about (4, 4) from (3, 4) to (5, 4).
    arc->m_nType = 102;
    arc->m_cArcDir = 3;
    arc->m_dRadius = 1.0;
    arc->m_ptCenter = point{4.0, 4.0, 0.0};
    arc->m_ptStart = point{3.0, 4.0, 0.0};
    arc->m_ptEnd = point{5.0, 4.0, 0.0};
    arc->GetAngle();

    // The collections own what they are given from here on.
    group->AddTail(line);
    group->AddTail(arc);
    path->AddTail(group);

    point first, last;
    path->GetFirstPt(&first);
    path->GetEndPt(&last);
    const double length = path->GetLength();  // 5 + pi

    int count = 0;
    point* points = ArcToPoints(arc, &count, 0.01);  // by name: the import library
    if (points == nullptr) return 1;
    std::printf("length %.6f from (%g, %g) to (%g, %g); the arc in %d chords\n", length, first.x,
                first.y, last.x, last.y, count);
    const bool ok =
        length > 8.14 && length < 8.15 && last.x == 5.0 && count > 1 && points[count].x == 5.0;
    ::operator delete(points);  // the caller's, from the framework's allocator

    delete path;  // deletes the group, and the group its line and arc
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// Triangle area and the hit of an unbounded line with a triangle.
#include <cmath>

#include "geom/constants.h"
#include "quillform/functions.h"

extern "C" {

double TriangleArea(const point* a, const point* b, const point* c)
{
    const point u = VectorSub(*b, *a);
    const point v = VectorSub(*c, *a);
    point w;
    VectorCross(&u, &v, &w);
    return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z) * 0.5;
}

int LineHitTriangle(const point* p, const point* q, const point* a, const point* b, const point* c,
                    point* out)
{
    // The plane through the corners, oriented by their order; a zero normal
    // (no plane) makes every line count as parallel below.
    const point ab = VectorSub(*b, *a);
    const point ac = VectorSub(*c, *a);
    point n;
    UnitCross(&ab, &ac, &n);
    const double d = n.x * a->x + n.y * a->y + n.z * a->z;
    const double sp = n.x * p->x + n.y * p->y + n.z * p->z - d;
    const double sq = n.x * q->x + n.y * q->y + n.z * q->z - d;

    const double den = sp - sq;
    if (std::fabs(den) <= quillform::kParallelDistance) return 0;

    // The plane point, written before the inside test. Component by
    // component, so out may be p or q.
    const double t = sp / den;
    out->x = (q->x - p->x) * t + p->x;
    out->y = (q->y - p->y) * t + p->y;
    out->z = (q->z - p->z) * t + p->z;

    // Inside when the three triangles the point makes with the edges add up
    // to the whole; an edge or corner point counts as inside.
    const double a1 = TriangleArea(b, c, out);
    const double a2 = TriangleArea(a, c, out);
    const double a3 = TriangleArea(a, b, out);
    const double area = TriangleArea(a, b, c);
    if (area <= quillform::kSmallestHitArea) return 0;
    return std::fabs((a3 + a2 + a1) * (1.0 / area) - 1.0) <= quillform::kAreaSumTolerance ? 1 : 0;
}

}  // extern "C"

// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/polylines.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "entities/curves.h"

namespace quillview {

namespace {

// Vertex lists become line and arc pieces on the entity, and whatever can't be drawn leaves a
// reason in its skipped list instead of stopping the rest. The 2D kind works in its OCS plane,
// where bulges make arcs, and maps the result to the world; the other kinds join their vertices
// directly with straight lines and ignore bulges. Both mesh kinds take care to draw a shared edge
// once, the polygon mesh by the order of its walk and the polyface mesh by remembering the edges
// it has drawn.
point At(const PolyVertex& v) { return point{v.x, v.y, v.z}; }

}  // namespace

void Polyline2dEntity(const std::vector<PolyVertex>& v, bool closed, double elevation,
                      const Affine& ocs, const char* type, SourceEntity* e)
{
    const std::string name = type;
    const std::size_t n = v.size();
    if (n < 2) return e->skipped.push_back(name + " of fewer than two vertices");
    const std::string zeroLength = "zero-length " + name + " segment";
    // A closed polyline has one segment more, back to the first vertex. With two vertices that
    // means there and back, so two bulges of 1 make a full circle.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PolyVertex& v0 = v[i];
        const PolyVertex& v1 = v[(i + 1) % n];
        const double b = v0.bulge;
        // Besides being a straight segment, a zero bulge must leave here because the centre
        // formula divides by it.
        if (b == 0.0) {
            AddLinePiece(ocs.Apply(point{v0.x, v0.y, elevation}),
                         ocs.Apply(point{v1.x, v1.y, elevation}), zeroLength.c_str(), e);
            continue;
        }
        // The centre lies on the chord's perpendicular bisector, at
        // c (1 - b^2) / (4 b) along the left normal: with the sweep
        // t = 4 atan(b), the distance from chord to centre is
        // (c/2) cot(t/2) and cot(2 atan b) = (1 - b^2) / (2 b).
        const double dx = v1.x - v0.x, dy = v1.y - v0.y;
        const double c = std::hypot(dx, dy);
        // Coincident ends give no chord, and so no direction in which to look for a centre.
        if (!(c > 0.0)) {
            e->skipped.push_back(zeroLength);
            continue;
        }
        // From (0, 0) to (2, 0) with bulge 0.5 this is 0.375, so the centre is (1, 0.75) and the
        // radius 1.25. Beyond a bulge of 1 the sign turns and the centre crosses the chord, as an
        // arc of more than half a circle needs.
        const double off = (1.0 - b * b) / (4.0 * b);
        Piece p;
        p.kind = ElementKind::Arc;
        p.start = point{v0.x, v0.y, elevation};
        p.end = point{v1.x, v1.y, elevation};
        p.center = point{(v0.x + v1.x) / 2.0 - dy * off, (v0.y + v1.y) / 2.0 + dx * off, elevation};
        p.radius = std::hypot(v0.x - p.center.x, v0.y - p.center.y);
        p.ccw = b > 0.0;
        // A tiny bulge can push the centre out to infinity; such a segment is left out with a
        // reason.
        if (!std::isfinite(p.center.x) || !std::isfinite(p.center.y) || !(p.radius > 0.0) ||
            !std::isfinite(p.radius)) {
            e->skipped.push_back(name + " arc segment with no usable centre");
            continue;
        }
        // The arc is worked out in the plane first, since the bulge formula is two-dimensional.
        // Only points and axes are mapped; the radius stays, which relies on the OCS axes having
        // unit length.
        if (!ocs.identity) {
            p.start = ocs.Apply(p.start);
            p.end = ocs.Apply(p.end);
            p.center = ocs.Apply(p.center);
            p.ux = ocs.cx;
            p.uy = ocs.cy;
        }
        e->pieces.push_back(p);
    }
}

void PathEntity(const std::vector<PolyVertex>& v, bool closed, const char* type, SourceEntity* e)
{
    const std::string name = type;
    const std::size_t n = v.size();
    if (n < 2) return e->skipped.push_back(name + " of fewer than two vertices");
    const std::string zeroLength = "zero-length " + name + " segment";
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i)
        AddLinePiece(At(v[i]), At(v[(i + 1) % n]), zeroLength.c_str(), e);
}

void PolygonMeshEntity(const std::vector<PolyVertex>& v, unsigned m, unsigned n, bool closedM,
                       bool closedN, SourceEntity* e)
{
    // The product is taken in 64 bits so that large counts can't wrap round to a false match.
    // Every index below depends on this equality.
    if (m < 1 || n < 1 || static_cast<unsigned long long>(m) * n != v.size())
        return e->skipped.push_back("POLYLINE mesh whose vertex count is not M x N");
    const char* zeroLength = "zero-length POLYLINE mesh edge";
    for (unsigned i = 0; i < m; ++i) {
        for (unsigned j = 0; j < n; ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * n + j;
            // Each vertex draws the edge to its right and the edge below it, so no edge comes up
            // twice. The closing edge needs more than two columns, because with two it would
            // repeat the one between them.
            if (j + 1 < n)
                AddLinePiece(At(v[k]), At(v[k + 1]), zeroLength, e);
            else if (closedN && n > 2)
                AddLinePiece(At(v[k]), At(v[k + 1 - n]), zeroLength, e);
            // The same along the columns; the closing edge returns to the first row, where vertex
            // j is the one in this column.
            if (i + 1 < m)
                AddLinePiece(At(v[k]), At(v[k + n]), zeroLength, e);
            else if (closedM && m > 2)
                AddLinePiece(At(v[k]), At(v[j]), zeroLength, e);
        }
    }
}

void PolyfaceEntity(const std::vector<PolyVertex>& v, const std::vector<std::array<int, 4>>& faces,
                    SourceEntity* e)
{
    // Shared by all the faces, so an edge is recognised when a neighbouring face comes to it
    // again.
    std::set<std::pair<std::size_t, std::size_t>> drawn;
    for (const std::array<int, 4>& face : faces) {
        int corner[4];
        int count = 0;
        // Unused slots are closed up, so 1, 0, 2, 3 is the triangle 1, 2, 3.
        for (int index : face)
            if (index != 0) corner[count++] = index;
        if (count < 2) {
            e->skipped.emplace_back("POLYLINE face of fewer than two vertices");
            continue;
        }
        // Two corners make a single edge; going round would come back along it.
        const int edges = count == 2 ? 1 : count;
        for (int k = 0; k < edges; ++k) {
            const int from = corner[k], to = corner[(k + 1) % count];
            // Left before the edge is recorded, so an edge hidden in one face is still drawn if
            // another face shows it.
            if (from < 0) continue;  // invisible edge
            // Magnitudes from 1 to the vertex count; the clamp keeps the
            // negation of the most negative int out.
            const long long a = from, b = to < 0 ? -static_cast<long long>(to) : to;
            if (a > static_cast<long long>(v.size()) || b > static_cast<long long>(v.size())) {
                e->skipped.emplace_back("POLYLINE face with a vertex index out of range");
                continue;
            }
            const std::size_t i = static_cast<std::size_t>(a - 1),
                              j = static_cast<std::size_t>(b - 1);
            // Ordering the pair makes 3 to 4 and 4 to 3 the same edge; a failed insert means it is
            // already drawn.
            if (!drawn.insert({std::min(i, j), std::max(i, j)}).second) continue;
            AddLinePiece(At(v[i]), At(v[j]), "zero-length POLYLINE face edge", e);
        }
    }
}

}  // namespace quillview

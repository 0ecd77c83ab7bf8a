// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/faces.h"

#include <string>
#include <utility>
#include <vector>

#include "entities/curves.h"

namespace quillview {

namespace {

bool Same(const point& a, const point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The closed outline through the corners in the given order, repeated
// corners dropped; false when fewer than three distinct corners remain.
bool Outline(const point* ordered[4], const bool visible[4], const std::string& type,
             SourceEntity* e)
{
    int distinct = 0;
    for (int i = 0; i < 4; ++i) {
        bool repeat = false;
        for (int j = 0; j < i; ++j) repeat = repeat || Same(*ordered[i], *ordered[j]);
        if (!repeat) ++distinct;
    }
    if (distinct < 3) {
        e->skipped.push_back(type + " with coincident corners");
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const point& a = *ordered[i];
        const point& b = *ordered[(i + 1) % 4];
        if (!visible[i] || Same(a, b)) continue;
        Piece p;
        p.kind = ElementKind::Line;
        p.start = a;
        p.end = b;
        e->pieces.push_back(p);
    }
    return true;
}

}  // namespace

void FaceEntity(const point corners[4], int flags, SourceEntity* e)
{
    const point* ordered[4] = {&corners[0], &corners[1], &corners[2], &corners[3]};
    const bool visible[4] = {(flags & 1) == 0, (flags & 2) == 0, (flags & 4) == 0,
                             (flags & 8) == 0};
    Outline(ordered, visible, "3DFACE", e);
}

void SolidEntity(const point corners[4], const Affine& ocs, const char* type, bool filled,
                 SourceEntity* e)
{
    point world[4];
    for (int i = 0; i < 4; ++i) world[i] = ocs.Apply(corners[i]);
    const point* ordered[4] = {&world[0], &world[1], &world[3], &world[2]};
    const bool visible[4] = {true, true, true, true};
    if (!Outline(ordered, visible, type, e) || !filled) return;
    // The same loop, each corner once (a triangle's repeated corner, or any
    // other repeat, adds none). Corners written in ring order cross: the
    // loop is then a bow tie, filled as its two triangles, as CAD programs
    // draw it.
    FillShape fill;
    fill.loops.emplace_back();
    std::vector<point>& loop = fill.loops.back();
    for (const point* p : ordered) {
        bool repeat = false;
        for (const point& q : loop) repeat = repeat || Same(*p, q);
        if (!repeat) loop.push_back(*p);
    }
    e->fills.push_back(std::move(fill));
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/faces.h"

#include <cmath>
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

// A face whose distinct corners lie on one line (two of them, or three or
// four in a row) as that line, between the two corners farthest apart,
// drawn when an edge between distinct corners is visible. False when the
// corners span an area or are all one point.
bool LineLikeFace(const point c[4], const bool visible[4], SourceEntity* e)
{
    const auto sub = [](const point& a, const point& b) {
        return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
    };
    int a = 0, b = 0;
    double longest = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const double d = Length(sub(c[j], c[i]));
            if (d > longest) longest = d, a = i, b = j;
        }
    if (!(longest > 0.0) || !std::isfinite(longest)) return false;
    const Vec3 along = sub(c[b], c[a]);
    for (int i = 0; i < 4; ++i)
        if (Length(Cross(sub(c[i], c[a]), along)) > 1e-9 * longest * longest) return false;
    bool shown = false;
    for (int i = 0; i < 4; ++i) shown = shown || (visible[i] && !Same(c[i], c[(i + 1) % 4]));
    if (shown) AddLinePiece(c[a], c[b], "zero-length 3DFACE", e);
    return true;
}

}  // namespace

void FaceEntity(const point corners[4], int flags, SourceEntity* e)
{
    const point* ordered[4] = {&corners[0], &corners[1], &corners[2], &corners[3]};
    const bool visible[4] = {(flags & 1) == 0, (flags & 2) == 0, (flags & 4) == 0,
                             (flags & 8) == 0};
    if (LineLikeFace(corners, visible, e)) return;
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

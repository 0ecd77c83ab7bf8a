// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/frames.h"

#include <cmath>
#include <string>

#include "entities/curves.h"

namespace quillview {

// Maps the clip boundary, or the whole image rectangle, from pixels to world coordinates and draws
// it as a closed ring of lines. A size that is not positive and finite is recorded as skipped and
// nothing is drawn. For a wipeout the same ring then becomes a background fill.
void FrameEntity(const FrameGroups& g, bool wipeout, SourceEntity* e)
{
    const double w = g.width, h = g.height;
    if (!(w > 0.0 && h > 0.0 && std::isfinite(w) && std::isfinite(h)))
        return e->skipped.push_back(e->type + " of no size"), void();
    // Pixel coordinates: x to the right from the centre of the first pixel,
    // y downwards from the top row; the image's corners lie half a pixel
    // beyond the outer pixels' centres.
    std::vector<point> corners;
    const bool useBoundary = (wipeout || g.clipping) && g.boundary.size() >= 2;
    if (useBoundary && (g.clipType == 1 || g.boundary.size() == 2)) {
        const point& a = g.boundary[0];
        const point& b = g.boundary[1];
        corners = {a, point{b.x, a.y, 0.0}, b, point{a.x, b.y, 0.0}};
    } else if (useBoundary) {
        corners = g.boundary;
        const point& f = corners.front();
        const point& l = corners.back();
        // The edge loop joins the last corner to the first itself, so a repeated corner would add
        // an edge of no length.
        if (f.x == l.x && f.y == l.y) corners.pop_back();
    } else {
        corners = {point{-0.5, -0.5, 0.0}, point{w - 0.5, -0.5, 0.0}, point{w - 0.5, h - 0.5, 0.0},
                   point{-0.5, h - 0.5, 0.0}};
    }
    FillShape fill;
    fill.background = true;
    std::vector<point> world;
    world.reserve(corners.size());
    for (const point& c : corners) {
        // With h = 10, the bottom left corner (-0.5, 9.5) gives a = 0 and b = 0, which is insert;
        // a top y of -0.5 gives b = 10.
        const double a = c.x + 0.5, b = h - 0.5 - c.y;
        world.push_back(point{g.insert.x + a * g.u.x + b * g.v.x,
                              g.insert.y + a * g.u.y + b * g.v.y,
                              g.insert.z + a * g.u.z + b * g.v.z});
    }
    const std::string zeroLength = "zero-length " + e->type + " frame edge";
    for (std::size_t i = 0; i < world.size(); ++i)
        AddLinePiece(world[i], world[(i + 1) % world.size()], zeroLength.c_str(), e);
    if (wipeout && world.size() >= 3) {
        // The move empties world, so the lines have to be made first.
        fill.loops.push_back(std::move(world));
        e->fills.push_back(std::move(fill));
    }
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// XLINE and RAY: lines without an end (or with one), drawn as the part of
// them that crosses the drawing's box once the file is read.
#pragma once

#include <cstddef>

#include "entities/source.h"

namespace quillview {

// An XLINE (both: through base both ways) or RAY (from base along
// direction), world coordinates. A direction of length 0 or one along z
// (seen end on from above) is left out with the reason.
void RayEntity(const point& base, const Vec3& direction, bool both, SourceEntity* e);

// A box in the x-y plane; empty while x0 > x1.
struct PlanBox {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
    void Add(double x, double y);
};

// Cuts every pending ray of the drawing to box (the box of everything
// else) grown by 5 % of its larger side on each side (by 1 unit where the
// box is a point), its base points included, and adds the pieces to their
// layers as lines, room of them at most (the rest counted beyond the
// element limit). Clears the list.
void CutRays(PlanBox box, std::size_t room, Drawing* drawing);

}  // namespace quillview

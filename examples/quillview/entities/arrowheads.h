// SPDX-License-Identifier: GPL-2.0-or-later
// The filled arrowhead a LEADER starts with, and its size as the
// dimension style gives it.
#pragma once

#include <vector>

#include "entities/header.h"
#include "entities/source.h"

namespace quillview {

// The dimension values a leader is drawn with: its own override, else its
// dimension style's, else the header's; NaN where one does not give it.
struct ArrowValues {
    double size = NAN;   // DIMASZ
    double scale = NAN;  // DIMSCALE
};

// The arrowhead's length in drawing units: DIMASZ (0.18, or 2.5 in a
// metric drawing, $MEASUREMENT 1, where nothing gives it) times DIMSCALE
// (1 where nothing gives a positive one). The first of override, style
// and header that gives a finite value is taken for each.
double ArrowSize(const ArrowValues& override, const ArrowValues& style,
                 const DrawingHeader& header);

// A closed arrowhead with its tip at the path's first point, pointing back
// along the first segment, size long and size / 3 wide, across in the
// plane of normal: a fill and its outline as lines. Nothing where the path
// has no second point apart from the first, or the size is not positive;
// left out with the reason where the segment runs along the normal.
void LeaderArrowhead(const std::vector<point>& path, const Vec3& normal, double size,
                     SourceEntity* e);

}  // namespace quillview

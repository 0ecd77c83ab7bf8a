// SPDX-License-Identifier: GPL-2.0-or-later
// 3DFACE, SOLID and TRACE as their outlines, SOLID and TRACE filled.
#pragma once

#include "entities/source.h"

namespace quillview {

// A 3DFACE (world coordinates): the edges between its corners, in order,
// except those whose bit in flags (1, 2, 4, 8 for edges 1-2, 2-3, 3-4,
// 4-1) marks them invisible. A repeated corner (a triangle's fourth) adds
// no edge; a face whose distinct corners lie on a line is that line (when
// an edge of it is visible); one whose corners are all one point is left
// out.
void FaceEntity(const point corners[4], int flags, SourceEntity* e);

// A SOLID or TRACE (OCS): its outline runs 1, 2, 4, 3 (the third and
// fourth corners are written crosswise); a triangle repeats the third.
// When filled (the header's $FILLMODE is not 0) the area within the
// outline is a fill too.
void SolidEntity(const point corners[4], const Affine& ocs, const char* type, bool filled,
                 SourceEntity* e);

}  // namespace quillview

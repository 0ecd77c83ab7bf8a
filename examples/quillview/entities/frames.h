// SPDX-License-Identifier: GPL-2.0-or-later
// IMAGE and WIPEOUT as their frames: the clip boundary, or the image's
// rectangle; a WIPEOUT also masks what lies beneath it.
#pragma once

#include <vector>

#include "entities/source.h"

namespace quillview {

// The groups of an IMAGE or WIPEOUT (world coordinates).
struct FrameGroups {
    point insert{0.0, 0.0, 0.0};       // 10: the image's lower left corner
    Vec3 u{1.0, 0.0, 0.0};             // 11: one pixel along the image's x
    Vec3 v{0.0, 1.0, 0.0};             // 12: one pixel along its y
    double width = 0.0, height = 0.0;  // 13, 23: its size in pixels
    int clipType = 0;                  // 71: 1 rectangle, 2 polygon
    bool clipping = false;             // 280: the boundary clips
    // 14, 24: the boundary in pixel coordinates, (0, 0) the centre of the
    // top left pixel, y downwards.
    std::vector<point> boundary;
};

// The frame as lines: for a WIPEOUT, and an IMAGE that clips, its boundary
// (a rectangle by two opposite corners, or a polygon), else the image's
// rectangle; a WIPEOUT's also as a fill in the background colour. Left
// out with the reason when it has no size.
void FrameEntity(const FrameGroups& g, bool wipeout, SourceEntity* e);

}  // namespace quillview

// SPDX-License-Identifier: MIT
// Drawing and bounding a curve group's members under a chord counter that
// the caller shares, so that a composite reads the view once for all of its
// groups.
#pragma once

#include <cstdint>

#include "elements/arc_segment_count.h"
#include "quillform/curve_groop.h"

namespace quillform {

// Draws the lines and arcs head to tail: an arc always in color, a line in
// color when its m_bGroupColor is set and in its own colour otherwise. The
// members' own colour words are not touched. Other kinds and null entries
// are passed over.
void DrawGroup(const CCurveGroop& group, std::uint32_t color, ArcSegmentCounter& counter);

// The union of the lines' and arcs' boxes; EmptyBox() when there are none.
EncircleBox GroupBox(const CCurveGroop& group, ArcSegmentCounter& counter);

}  // namespace quillform

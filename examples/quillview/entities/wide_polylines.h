// SPDX-License-Identifier: GPL-2.0-or-later
// The strip a 2D polyline of width covers (LWPOLYLINE 43 and 40/41, the
// old POLYLINE's 40/41 and its vertices'), as a fill beneath its
// centreline.
#pragma once

#include <vector>

#include "entities/polylines.h"

namespace quillview {

// Adds to *e the area covered by the polyline's segments at their widths:
// segment i runs from vertex i to vertex i + 1 (closed: the last back to
// the first), its width going evenly from vertex i's startWidth to its
// endWidth, straight or, where vertex i has a bulge, along the arc (the
// strip then flattened). Segments meet mitred, bevelled where the corner
// is so sharp that the mitre would reach beyond four half widths. Nothing
// is added when every width is 0. The vertices are in the OCS plane at
// height elevation, as Polyline2dEntity takes them.
void WidePolylineFill(const std::vector<PolyVertex>& v, bool closed, double elevation,
                      const Affine& ocs, SourceEntity* e);

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// What is drawn only once the whole drawing is expanded, because its size
// or its ends follow from the drawing's box: point symbols and the cut
// XLINE and RAY.
#pragma once

#include <cstddef>

#include "entities/header.h"
#include "entities/unbounded.h"

namespace quillview {

// The x-y box of everything the drawing holds: elements (arcs by their
// extremes), fills, dots and the curves waiting to be fitted (a conic by
// its whole ellipse, a spline by its points).
PlanBox DrawnBox(const Drawing& drawing);

// Draws the points as $PDMODE asks, then cuts the rays to the box of the
// rest; maxElements bounds the drawing's elements as the expansion does.
void PlaceBoxBound(const DrawingHeader& header, std::size_t maxElements, Drawing* drawing);

}  // namespace quillview

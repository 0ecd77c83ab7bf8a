// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the drawing's pending curves into lines and arcs within a
// tolerance, in the layer and at the place in the file where each was read.
#pragma once

#include "entities/drawing.h"

namespace quillview {

// The default tolerance: a ten-thousandth of the diagonal of the box of
// everything the drawing holds, curves included.
double DefaultTolerance(const Drawing& drawing);

// Fits every pending curve (tolerance positive and finite), splices the
// pieces into the layers and clears the list. Curves that cannot be fitted
// are counted in unsupported as "TYPE (reason)", and so are those whose
// pieces would take the drawing beyond maxElements elements.
void FitCurves(Drawing* drawing, double tolerance, std::size_t maxElements = 1000000);

}  // namespace quillview

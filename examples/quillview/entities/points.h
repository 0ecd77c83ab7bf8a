// SPDX-License-Identifier: GPL-2.0-or-later
// POINT: a dot by default; the other display modes of $PDMODE are symbols
// of lines and arcs, drawn once the drawing's box is known (their size may
// follow from it).
#pragma once

#include <cstddef>

#include "entities/header.h"
#include "entities/source.h"

namespace quillview {

// A POINT (world coordinates): a dot at its place, carried through block
// copies like any other piece.
void PointEntity(const point& at, SourceEntity* e);

// The size of a point symbol in drawing units: $PDSIZE where positive; 0
// means 5 % of the drawing's height and a negative size that percentage of
// it. The height is that of the header's extents where they are given,
// else boxHeight (the drawing as drawn), else boxWidth, else 1.
double PointSymbolSize(const DrawingHeader& header, double boxWidth, double boxHeight);

// What $PDMODE makes of the dots every layer holds: mode 0 keeps the dot,
// 1 draws nothing, 2 a plus, 3 a cross, 4 a tick upwards; adding 32 draws
// a circle about it, 64 a square (the dot of mode 0 kept with them). A
// mode outside these reads as 0. The symbols' lines and arcs, of size
// `size` across, join their layers' elements, room of them at most: a
// point whose symbol does not fit and every later one is counted beyond the
// element limit. Fills in drawing->points.
void DrawPointSymbols(int pdmode, double size, std::size_t room, Drawing* drawing);

}  // namespace quillview

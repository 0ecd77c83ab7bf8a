// SPDX-License-Identifier: MIT
// The drawing and bounding steps of lines and arcs, apart from the choice of
// colour word and chord count, so that a collection can lend a colour and
// count every arc under one reading of the view, giving the same calls and
// the same boxes as the elements alone.
#pragma once

#include <cstdint>

#include "quillform/arc.h"
#include "quillform/line.h"

namespace quillform {

// The colour rule for color, the line's width, one GL_LINES segment from
// start to end.
void DrawLine(const CLine& line, std::uint32_t color);

// The arc's width, then one GL_LINE_STRIP of count + 1 vertices: the start
// point, then the start turned about the centre count times by sweep/count.
void DrawArcStrip(const CArc& arc, int count);

// The box of exactly the vertices DrawArcStrip emits, with z from the start,
// end and centre.
EncircleBox ArcStripBox(const CArc& arc, int count);

}  // namespace quillform

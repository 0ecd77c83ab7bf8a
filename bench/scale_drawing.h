// SPDX-License-Identifier: MIT
// Generated drawings for the scale benchmark: closed slots (two lines and two
// half-circle arcs each) on a grid, spread over four layers, or copies of one
// square all at one place.
#pragma once

#include <string>

namespace quillbench {

enum class SlotLayout {
    Staggered,   // each row shifted, so no two rows share an x value
    Aligned,     // rows share their x values, column by column
    Coincident,  // no slots: copies of one unit square of four lines at one
                 // place, on one layer, each of its corners shared by them all
    // Aligned slots as lean R12 writers put them: LINE and ARC with only
    // the layer, the points and the angles, integer coordinates, no header
    // and no TABLES section, so the layers are named by the entities alone.
    Lean,
    LeanWithLayers,  // the same after a TABLES section of the four layers
};

// Writes a drawing of about `elements` elements (a multiple of four) to
// path: with dxflib (AC1015, a layer table) for the first three layouts,
// as plain group codes for the lean ones. False if the file cannot be
// written.
bool WriteSlotDrawing(const std::string& path, long elements, SlotLayout layout);

}  // namespace quillbench

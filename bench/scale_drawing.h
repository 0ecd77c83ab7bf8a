// SPDX-License-Identifier: MIT
// Generated drawings for the scale benchmark: closed slots (two lines and two
// half-circle arcs each) on a grid, spread over four layers.
#pragma once

#include <string>

namespace quillbench {

enum class SlotLayout {
    Staggered,  // each row shifted, so no two rows share an x value
    Aligned,    // rows share their x values, column by column
};

// Writes a drawing of about `elements` elements (a multiple of four) to
// path with dxflib. False if the file cannot be written.
bool WriteSlotDrawing(const std::string& path, long elements, SlotLayout layout);

}  // namespace quillbench

// DXF colours as colour words 0x00BBGGRR.
#pragma once

#include <cstdint>

namespace quillview {

// The colour word of DXF colour index aci (1 to 255). Index 7 (and
// anything outside 1..255) is white, as on a dark background.
std::uint32_t AciColor(int aci);

// The colour word of a DXF true colour (group 420, 0x00RRGGBB).
std::uint32_t TrueColor(int rgb);

}  // namespace quillview

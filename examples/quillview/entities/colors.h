// SPDX-License-Identifier: GPL-2.0-or-later
// DXF colours as colour words 0x00BBGGRR, and the rules that keep colour
// numbers read from a file in range.
#pragma once

#include <cstdint>

#include "entities/line_weights.h"

namespace quillview {

constexpr int kByBlock = 0;
constexpr int kByLayer = 256;

// An entity's colour as written: aci 0 BYBLOCK, 256 BYLAYER, 1..255 an
// index; rgb >= 0 a true colour (0xRRGGBB), which wins over aci.
struct DxfColor {
    int aci = kByLayer;
    int rgb = -1;
};

// What a layer's table entry says: its colour (never BYLAYER or BYBLOCK)
// and whether it is drawn.
struct LayerStyle {
    DxfColor color{7, -1};
    bool off = false, frozen = false;
    int weight = kWeightDefault;  // group 370 by LayerWeight: 0..211 or the default
};

// An entity's group 62 and 420 values into range: a colour number outside
// 0..256 reads as BYLAYER; a true colour below 0 as none, above 24 bits as
// its low 24 bits.
DxfColor EntityColor(int aci, int rgb);

// A layer's colour number (negative: the layer is off, the magnitude its
// colour; a magnitude outside 1..255, the most negative int included, reads
// as 7), true colour as for entities, and flags (bit 1: frozen).
LayerStyle LayerColor(int aci, int rgb, int flags);

// The colour word of DXF colour index aci (1 to 255). Index 7 (and
// anything outside 1..255) is white, as on a dark background.
std::uint32_t AciColor(int aci);

// The colour index (1 to 255) whose colour word is word, the lowest such
// (7 for white); else the index nearest it in RGB.
int NearestAci(std::uint32_t word);

// The colour word of a DXF true colour (group 420, 0x00RRGGBB).
std::uint32_t TrueColor(int rgb);

// The colour word of a resolved colour (aci 1..255 or a true colour).
std::uint32_t ColorWordOf(const DxfColor& written);

enum class Background { Dark, Light };

// As CAD viewers show a colour: on a dark background black and near-black
// (every component at most 32) are drawn white, on a light background white
// and near-white (every component at least 223) black. ACI 7 is white in
// the table and so becomes black on a light background.
std::uint32_t ForBackground(std::uint32_t word, Background background);

}  // namespace quillview

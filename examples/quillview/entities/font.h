// SPDX-License-Identifier: GPL-2.0-or-later
// The glyphs text is drawn with: the Hershey Roman simplex face (a
// single-stroke font, through libhersheyfont) for what it has, an outline
// font (DejaVu Sans, through FreeType) for the rest, whose contours are
// drawn as closed strokes. Glyphs are in units of the capital height, the
// baseline at y = 0 and the pen starting at x = 0.
#pragma once

#include <vector>

namespace quillview {

struct GlyphPoint {
    double x = 0.0, y = 0.0;
};

struct Glyph {
    std::vector<std::vector<GlyphPoint>> strokes;  // each a polyline
    double advance = 0.0;                          // where the next glyph starts
};

// The Roman simplex face's descent below the baseline (its g, j, p, q, y).
constexpr double kGlyphDescent = 7.0 / 21.0;

// The glyph of code point c, or null when no font has it. Fonts are loaded
// on first use; a font file that is not installed has no glyphs. Throws
// std::bad_alloc when memory runs out, also inside FreeType.
const Glyph* FindGlyph(char32_t c);

// The glyph drawn for a character no font has: a box of the capital
// height.
const Glyph& MissingGlyph();

}  // namespace quillview

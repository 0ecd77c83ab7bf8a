// SPDX-License-Identifier: GPL-2.0-or-later
// Characters set as strokes: the pen that TEXT, ATTRIB, ATTDEF and MTEXT
// share. A run is laid out along a baseline in the text's own plane (x
// along the line, y up, the capital height the text height) and then
// carried into the entity's container as line pieces.
#pragma once

#include <string>
#include <vector>

#include "entities/font.h"
#include "entities/source.h"

namespace quillview {

struct TextStyle {
    double height = 1.0;          // capital height
    double width = 1.0;           // width factor
    double obliqueDegrees = 0.0;  // slant from the vertical, clockwise
    bool underline = false, overline = false, strike = false;
};

struct StyledChar {
    char32_t c = U' ';
    TextStyle style;
};

// Strokes in the text's plane, and what they count.
struct TextStrokes {
    std::vector<std::vector<GlyphPoint>> strokes;
    TextTally tally;
};

// UTF-8 as code points; a byte that is not part of a valid sequence is
// U+FFFD, which no font here has (it draws as a box).
std::u32string CodePoints(const std::string& utf8);

// The sign a %% code stands for (%%c diameter, %%d degree, %%p plus-minus,
// %%% the percent sign itself), or 0 when k names none.
char32_t SpecialSign(char32_t k);

// A text value's %% specials: %%c diameter, %%d degree, %%p plus-minus,
// %%% a percent sign, %%nnn the character of that code, %%u %%o %%k
// under- and overline and strike on and off. Other characters as they are.
std::vector<StyledChar> WithSpecials(const std::u32string& text, const TextStyle& style);

// How far the pen moves for c.
double Advance(const StyledChar& c);
double RunWidth(const std::vector<StyledChar>& run);

// Draws c with the pen at (x, baseline); returns the pen's next x.
double DrawChar(const StyledChar& c, double x, double baseline, TextStrokes* out);
double DrawRun(const std::vector<StyledChar>& run, double x, double baseline, TextStrokes* out);

// A straight stroke (a decoration, a fraction's bar).
void DrawBar(double x0, double y0, double x1, double y1, TextStrokes* out);

// The strokes as line pieces of e, mapped by m from the text's plane (z 0)
// into the container; the tally goes with them.
void AddStrokes(const TextStrokes& strokes, const Affine& m, SourceEntity* e);

}  // namespace quillview

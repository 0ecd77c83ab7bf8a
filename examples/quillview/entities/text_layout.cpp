// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/text_layout.h"

#include <algorithm>
#include <cmath>

namespace quillview {

namespace {

// Decodes text, styles it character by character and draws it with a moving pen. CodePoints feeds
// WithSpecials, whose StyledChars each carry their own copy of the style. RunWidth and DrawRun
// both step by Advance, so the measured width matches the drawn one. Strokes and their tally
// gather in a TextStrokes in the text's plane until AddStrokes maps them into the entity.
constexpr double kPi = 3.14159265358979323846;

// Under- and overline and strike, in capital heights from the baseline.
constexpr double kUnderline = -0.2, kOverline = 1.2, kStrike = 0.5;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u00A0'; }

double Slant(const TextStyle& s)
{
    // Kept short of a right angle, where the slant has no finite value.
    const double a = std::max(-85.0, std::min(85.0, s.obliqueDegrees));
    return std::tan(a * (kPi / 180.0));
}

}  // namespace

std::u32string CodePoints(const std::string& utf8)
{
    std::u32string out;
    // An upper bound, as each step of the loop uses at least one byte and adds one code point.
    out.reserve(utf8.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = byte(i);
        std::size_t extra = 0;
        char32_t c = b;
        // The smallest value that needs a sequence of this length. A smaller result is an overlong
        // form and is refused: C0 80 decodes to 0, below 0x80.
        char32_t least = 0;
        if (b >= 0x80) {
            if ((b & 0xE0) == 0xC0) {
                extra = 1, c = b & 0x1Fu, least = 0x80;
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2, c = b & 0x0Fu, least = 0x800;
            } else if ((b & 0xF8) == 0xF0) {
                extra = 3, c = b & 0x07u, least = 0x10000;
            } else {
                extra = 4;  // never a lead byte
            }
        }
        // The last byte needed must lie inside the string, so a sequence cut off by the end fails
        // here; so does the 4 set above.
        bool ok = extra < 4 && i + extra < utf8.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char n = byte(i + k);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3Fu);
        }
        if (ok && extra > 0 && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        // A failure gives up one byte and decoding resumes at the next. E2 82 at the end of the
        // string therefore gives two U+FFFD, one for the lead byte and one for the stray
        // continuation byte.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

char32_t SpecialSign(char32_t k)
{
    switch (k) {
    case U'c':
    case U'C': return U'\u2300';
    case U'd':
    case U'D': return U'\u00B0';
    case U'p':
    case U'P': return U'\u00B1';
    case U'%': return U'%';
    default: return 0;
    }
}

std::vector<StyledChar> WithSpecials(const std::u32string& text, const TextStyle& style)
{
    std::vector<StyledChar> out;
    TextStyle s = style;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A %% with nothing after it is not a code and stays as text.
        if (text[i] == U'%' && i + 2 < text.size() && text[i + 1] == U'%') {
            const char32_t k = text[i + 2];
            const char32_t c = SpecialSign(k);
            if (c != 0) {
                out.push_back(StyledChar{c, s});
                // With the loop's own increment this passes all three characters of the code.
                i += 2;
                continue;
            }
            switch (k) {
            case U'u':
            // The switches add no character; they change s, which is copied into the characters
            // that follow.
            case U'U': s.underline = !s.underline; break;
            case U'o':
            case U'O': s.overline = !s.overline; break;
            case U'k':
            case U'K': s.strike = !s.strike; break;
            default:
                if (k >= U'0' && k <= U'9') {
                    std::size_t j = i + 2;
                    unsigned code = 0;
                    // Takes one to three digits. In %%0651 the code is 065, the letter A, and the
                    // 1 follows as ordinary text.
                    for (int n = 0; n < 3 && j < text.size() && text[j] >= U'0' && text[j] <= U'9';
                         ++n, ++j)
                        code = code * 10 + static_cast<unsigned>(text[j] - U'0');
                    out.push_back(StyledChar{static_cast<char32_t>(code), s});
                    // j is one past the last digit, and the loop's increment brings i back to it.
                    i = j - 1;
                    continue;
                }
                // Not a special: the characters as written.
                out.push_back(StyledChar{text[i], s});
                // One percent sign is used up and the scan goes on at the second, which may itself
                // begin a code: in %%%%d the third character is a percent sign, but in %%x%%d the
                // degree sign is still found.
                continue;
            }
            i += 2;
            continue;
        }
        out.push_back(StyledChar{text[i], s});
    }
    return out;
}

double Advance(const StyledChar& c)
{
    // A no-break space is as wide as a space, and a character without a glyph takes the width of
    // the one drawn in its place.
    const Glyph* g = IsSpace(c.c) ? FindGlyph(U' ') : FindGlyph(c.c);
    const double a = g != nullptr ? g->advance : MissingGlyph().advance;
    // The slant does not count here: it leans the strokes but leaves the pen's step alone.
    return a * c.style.height * c.style.width;
}

double RunWidth(const std::vector<StyledChar>& run)
{
    double w = 0.0;
    for (const StyledChar& c : run) w += Advance(c);
    return w;
}

void DrawBar(double x0, double y0, double x1, double y1, TextStrokes* out)
{
    // A decoration that goes on where the last one ended extends it.
    if (!out->strokes.empty()) {
        std::vector<GlyphPoint>& last = out->strokes.back();
        // Exact comparison works because DrawChar returns x + advance and DrawRun passes that same
        // value on. The last stroke is the one looked at, so a bar grows across spaces, while a
        // glyph's strokes or a second decoration in between start a new one. An extended bar is
        // not counted again.
        if (last.size() == 2 && last[1].x == x0 && last[1].y == y0 && last[0].y == y0 && y1 == y0) {
            last[1].x = x1;
            return;
        }
    }
    out->strokes.push_back({GlyphPoint{x0, y0}, GlyphPoint{x1, y1}});
    ++out->tally.strokes;
}

double DrawChar(const StyledChar& c, double x, double baseline, TextStrokes* out)
{
    const TextStyle& s = c.style;
    const double advance = Advance(c);
    // Spaces draw nothing and are not counted as characters, but they still move the pen and carry
    // decorations.
    if (!IsSpace(c.c)) {
        const Glyph* g = FindGlyph(c.c);
        ++out->tally.characters;
        if (g == nullptr) {
            ++out->tally.missing;
            g = &MissingGlyph();
        }
        const double slant = Slant(s);
        for (const std::vector<GlyphPoint>& stroke : g->strokes) {
            // AddStrokes reads the first point of a stroke unchecked, so an empty one must not get
            // through.
            if (stroke.size() < 2) continue;
            std::vector<GlyphPoint> placed;
            placed.reserve(stroke.size());
            // The width factor scales x but not the slant. At height 2, width 0.5 and 45 degrees,
            // the point (0.6, 1) lands 0.6 + 2 = 2.6 right of the pen and 2 above the baseline.
            for (const GlyphPoint& p : stroke)
                placed.push_back(GlyphPoint{x + (p.x * s.width + p.y * slant) * s.height,
                                            baseline + p.y * s.height});
            out->strokes.push_back(std::move(placed));
            ++out->tally.strokes;
        }
    }
    const double end = x + advance;
    // Without an advance a bar would have no length.
    if (advance != 0.0) {
        if (s.underline)
            DrawBar(x, baseline + kUnderline * s.height, end, baseline + kUnderline * s.height,
                    out);
        if (s.overline)
            DrawBar(x, baseline + kOverline * s.height, end, baseline + kOverline * s.height, out);
        if (s.strike)
            DrawBar(x, baseline + kStrike * s.height, end, baseline + kStrike * s.height, out);
    }
    return end;
}

double DrawRun(const std::vector<StyledChar>& run, double x, double baseline, TextStrokes* out)
{
    for (const StyledChar& c : run) x = DrawChar(c, x, baseline, out);
    return x;
}

void AddStrokes(const TextStrokes& strokes, const Affine& m, SourceEntity* e)
{
    for (const std::vector<GlyphPoint>& s : strokes.strokes) {
        point prev = m.Apply(point{s[0].x, s[0].y, 0.0});
        for (std::size_t i = 1; i < s.size(); ++i) {
            const point p = m.Apply(point{s[i].x, s[i].y, 0.0});
            // A stroke through one point twice draws nothing there.
            if (p.x == prev.x && p.y == prev.y && p.z == prev.z) continue;
            Piece piece;
            piece.kind = ElementKind::Line;
            piece.start = prev;
            piece.end = p;
            e->pieces.push_back(piece);
            prev = p;
        }
    }
    // The tally was made before mapping, so a stroke whose points fall together under m is still
    // counted.
    e->text.Add(strokes.tally);
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/text.h"

#include <cmath>

#include "entities/text_layout.h"

namespace quillview {

namespace {

// Turns one TEXT, ATTRIB or ATTDEF into line pieces of its entity. TextEntity picks the string,
// splits it into styled characters with WithSpecials and measures them with RunWidth. The
// justification groups then give a stretch or an offset, DrawRun draws around the origin, and one
// matrix carries the strokes to the anchor through AddStrokes. TextShows is a separate test that
// TextEntity does not make itself.
constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool TextShows(TextKind kind, const TextGroups& g, bool inBlock)
{
    if (kind == TextKind::Text) return true;
    if ((g.g70 & 1) != 0) return false;
    return kind == TextKind::Attrib || !inBlock || (g.g70 & 2) != 0;
}

void TextEntity(TextKind kind, const TextGroups& g, const std::string& tag, bool inBlock,
                const Affine& ocs, SourceEntity* e)
{
    e->text.entities = 1;
    // Written as a negation so that a NaN height is refused too.
    if (!(g.g40 > 0.0)) return e->skipped.push_back(e->type + " of height 0 or less");
    TextStyle style;
    style.height = g.g40;
    style.width = g.hasG41 && g.g41 > 0.0 ? g.g41 : 1.0;
    style.obliqueDegrees = g.g51;
    const std::string& value = kind == TextKind::Attdef && !inBlock ? tag : g.value;
    std::vector<StyledChar> run = WithSpecials(CodePoints(value), style);
    double width = RunWidth(run);

    // ATTRIB and ATTDEF keep their vertical justification in group 74.
    const int h = g.g72;
    const int v = kind == TextKind::Text ? g.g73 : g.g74;
    point anchor = g.first;
    double degrees = g.g50;
    double ox = 0.0, oy = 0.0;
    const double dx = g.second.x - g.first.x, dy = g.second.y - g.first.y;
    const double span = std::hypot(dx, dy);
    // With a run 10 wide and points 20 apart, factor is 2. Aligned doubles the heights, and
    // Advance multiplies by height, so the width doubles as well; fit doubles the width factor
    // alone.
    if ((h == 3 || h == 5) && g.hasSecond && span > 0.0 && width > 0.0 && std::isfinite(span)) {
        // Aligned: the height follows the width between the two points;
        // fit: only the width.
        const double factor = span / width;
        for (StyledChar& c : run) {
            if (h == 3) c.style.height *= factor;
            c.style.width *= h == 3 ? 1.0 : factor;
        }
        width = span;
        degrees = std::atan2(dy, dx) * (180.0 / kPi);
    } else {
        if ((h != 0 || v != 0) && g.hasSecond) anchor = g.second;
        // 3 and 5 get here when the stretch was not possible, and are then centred.
        if (h == 1 || h == 3 || h == 4 || h == 5) ox = width / 2.0;
        if (h == 2) ox = width;
        if (v == 1) oy = -kGlyphDescent * style.height;
        if (v == 2 || (h == 4 && v == 0)) oy = style.height / 2.0;
        if (v == 3) oy = style.height;
    }
    TextStrokes strokes;
    DrawRun(run, -ox, -oy, &strokes);
    // Backwards (flag 2) mirrors along the line, upside down (flag 4)
    // across it, both about the anchor.
    const double mx = (g.g71 & 2) != 0 ? -1.0 : 1.0, my = (g.g71 & 4) != 0 ? -1.0 : 1.0;
    // The rightmost map acts first: mirror, rotate, then move. The anchor lies at the origin until
    // the move, so the first two leave it in place.
    Affine m = Compose(Translation(anchor.x, anchor.y, anchor.z), RotationZ(degrees));
    if (mx < 0.0 || my < 0.0) m = Compose(m, Scaling(mx, my, 1.0));
    AddStrokes(strokes, Compose(ocs, m), e);
}

}  // namespace quillview

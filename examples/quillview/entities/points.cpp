// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/points.h"

#include <cmath>
#include <utility>
#include <vector>

namespace quillview {

namespace {

// Points are drawn in two steps: PointEntity only records a dot, and DrawPointSymbols later goes
// through the layers' dots and turns them into lines and arcs as the display mode asks.
// PointSymbolSize settles the size in between, from the header or from the box of what is drawn.
// One element budget is shared by all layers, and the outcome is tallied in the drawing.
constexpr double kPi = 3.14159265358979323846;

Element LineElement(const point& a, const point& b, std::uint32_t color)
{
    Element el;
    el.kind = ElementKind::Line;
    el.color = color;
    el.start = a;
    el.end = b;
    return el;
}

// The symbol's pieces about p, h half its size. The circle and the square
// are the size across and the tick half of it long; the plus and the cross
// reach the whole size out from the point, through and beyond the circle
// and the square, as CAD programs draw their point figures.
void Symbol(const point& p, int base, bool circle, bool square, double h, std::uint32_t color,
            std::vector<Element>* out)
{
    // Offsets are in x and y alone, so a symbol lies flat at the point's own z.
    const auto at = [&p](double dx, double dy) { return point{p.x + dx, p.y + dy, p.z}; };
    // At size 5, h is 2.5: the circle has radius 2.5 and the arms reach 5 to each side.
    const double arm = 2.0 * h;
    switch (base) {
    case 2:
        out->push_back(LineElement(at(-arm, 0.0), at(arm, 0.0), color));
        out->push_back(LineElement(at(0.0, -arm), at(0.0, arm), color));
        break;
    case 3:
        out->push_back(LineElement(at(-arm, -arm), at(arm, arm), color));
        out->push_back(LineElement(at(-arm, arm), at(arm, -arm), color));
        break;
    case 4: out->push_back(LineElement(p, at(0.0, h), color)); break;
    default: break;
    }
    if (circle) {
        Element arc;
        arc.kind = ElementKind::Arc;
        arc.color = color;
        arc.center = p;
        arc.radius = h;
        // Equal start and end stand for a full circle, as in the source pieces; the sweep gives
        // the whole turn.
        arc.start = arc.end = at(h, 0.0);
        arc.ccw = true;
        arc.startAngle = 0.0;
        arc.sweep = 2.0 * kPi;
        out->push_back(arc);
    }
    if (square) {
        const point c[4] = {at(-h, -h), at(h, -h), at(h, h), at(-h, h)};
        for (int i = 0; i < 4; ++i) out->push_back(LineElement(c[i], c[(i + 1) % 4], color));
    }
}

// Far from the origin a small offset is lost to rounding: at x = 1e17 adding 1 gives the same
// double. An arc is judged by whether its start has left its centre.
bool Distinct(const Element& el)
{
    return el.kind == ElementKind::Arc
               ? el.start.x != el.center.x || el.start.y != el.center.y
               : el.start.x != el.end.x || el.start.y != el.end.y || el.start.z != el.end.z;
}

}  // namespace

void PointEntity(const point& at, SourceEntity* e) { e->dots.push_back(at); }

double PointSymbolSize(const DrawingHeader& header, double boxWidth, double boxHeight)
{
    if (header.pdsize > 0.0 && std::isfinite(header.pdsize)) return header.pdsize;
    double height = header.ExtentHeight();
    // Each fallback is tried only while the height is not positive; written this way, the test
    // also catches NaN.
    if (!(height > 0.0) && std::isfinite(boxHeight)) height = boxHeight;
    if (!(height > 0.0) && std::isfinite(boxWidth)) height = boxWidth;
    if (!(height > 0.0)) height = 1.0;
    // With a height of 200, a size of 0 gives 5 percent, or 10, and a size of -10 gives 20.
    const double percent =
        header.pdsize < 0.0 && std::isfinite(header.pdsize) ? -header.pdsize : 5.0;
    const double size = height * (percent / 100.0);
    return std::isfinite(size) && size > 0.0 ? size : height;
}

void DrawPointSymbols(int pdmode, double size, std::size_t room, Drawing* drawing)
{
    PointTally& tally = drawing->points;
    tally = PointTally{};
    const int mode = pdmode < 0 ? 0 : pdmode;
    // The low five bits choose the figure and the next two add circle and square: 99 is 64 + 32 +
    // 3, a cross with both. Higher bits are ignored.
    int base = mode & 31;
    if (base > 4) base = 0;
    const bool circle = (mode & 32) != 0, square = (mode & 64) != 0;
    tally.mode = base | (circle ? 32 : 0) | (square ? 64 : 0);
    // Mode 1 gives neither symbol nor dot, so the point disappears but still counts as drawn.
    const bool symbols = base >= 2 || circle || square;
    const bool keepDots = base == 0;
    if (symbols) tally.size = size;
    const double h = size / 2.0;
    std::vector<Element> pieces;
    // Stays set across layers, so once one symbol fails to fit, no later point is drawn, even one
    // that would fit.
    bool full = false;
    for (Layer& layer : drawing->layers) {
        std::vector<DrawnPoint> kept;
        for (const DrawnPoint& dot : layer.dots) {
            if (full) {
                ++drawing->degenerate["entity beyond the element limit"];
                ++drawing->notDrawnByType["POINT"];
                continue;
            }
            pieces.clear();
            if (symbols) Symbol(dot.at, base, circle, square, h, dot.color, &pieces);
            // Tested for the whole symbol before any piece is added, so none is cut short by the
            // limit and room can't fall below zero. A bare dot has no pieces and never meets the
            // limit.
            if (pieces.size() > room) {
                full = drawing->limitReached = true;
                ++drawing->degenerate["entity beyond the element limit"];
                ++drawing->notDrawnByType["POINT"];
                continue;
            }
            ++tally.drawn;
            if (keepDots) {
                kept.push_back(dot);
                ++tally.dots;
            }
            for (const Element& el : pieces) {
                // A symbol too small for the coordinates at its place.
                if (!Distinct(el)) {
                    ++drawing->degenerate["POINT symbol too small for its coordinates"];
                    ++drawing->notDrawnByType["POINT"];
                    continue;
                }
                layer.elements.push_back(el);
                --room;
            }
        }
        // Replaces the layer's dots, so this should run once for a drawing: a second run would
        // find none left, or add the circles and squares about kept dots again.
        layer.dots = std::move(kept);
    }
}

}  // namespace quillview

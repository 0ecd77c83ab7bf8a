// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "entities/colors.h"
#include "read/names.h"

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = 0.025;       // of the larger side, on each side of the box
constexpr double kStrokePerSide = 600;  // the stroke: this fraction of the view box's larger side

// Shortest text that reads back as the same double.
void Num(double v, std::string* out)
{
    char buf[32];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    out->append(buf, r.ptr);
}

// SVG counts y downwards.
double Flipped(double y) { return y == 0.0 ? 0.0 : -y; }

void Point(const point& p, std::string* out)
{
    Num(p.x, out);
    out->push_back(' ');
    Num(Flipped(p.y), out);
}

// A colour word as drawn on the dark view, as an SVG colour for a light
// background.
std::string Color(std::uint32_t word)
{
    const std::uint32_t w = ForBackground(word, Background::Light);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(w & 0xFFu),
                  static_cast<unsigned>((w >> 8) & 0xFFu),
                  static_cast<unsigned>((w >> 16) & 0xFFu));
    return buf;
}

// Text for XML: valid UTF-8, markup characters as references, control
// characters (which XML does not allow) as \xHH.
std::string XmlText(const std::string& s)
{
    std::string out;
    for (const char ch : ValidUtf8(s)) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '&') {
            out += "&amp;";
        } else if (ch == '<') {
            out += "&lt;";
        } else if (ch == '>') {
            out += "&gt;";
        } else if (ch == '"') {
            out += "&quot;";
        } else if (c < 0x20 && ch != '\t') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// An arc of at most half a turn from the current point to end.
void ArcTo(const CArc& arc, const point& end, std::string* d)
{
    *d += " A ";
    Num(arc.m_dRadius, d);
    d->push_back(' ');
    Num(arc.m_dRadius, d);
    // Counter-clockwise in the drawing is clockwise once y is flipped: the
    // negative direction of SVG's angles.
    *d += arc.m_nDir >= 0 ? " 0 0 0 " : " 0 0 1 ";
    Point(end, d);
}

void WriteStep(const PathStep& step, std::string* d, Written* written)
{
    if (step.arc == nullptr) {
        *d += " L ";
        Point(step.end, d);
        ++written->lines;
        return;
    }
    const CArc& a = *step.arc;
    if (std::fabs(a.m_dSweep) > kPi) {
        const double m = a.m_dStAngle + a.m_dSweep / 2.0;
        const point middle{a.m_ptCenter.x + a.m_dRadius * std::cos(m),
                           a.m_ptCenter.y + a.m_dRadius * std::sin(m), a.m_ptCenter.z};
        ArcTo(a, middle, d);
        ++written->arcs;
        ++written->split;
    }
    ArcTo(a, step.end, d);
    ++written->arcs;
}

}  // namespace

bool ComposeSvg(const Drawing& drawing, const Scene& scene, const Extent& extent,
                double closeTolerance, std::string* text, Written* written, std::string* error)
{
    *written = Written{};
    written->format = "SVG";
    // The view box: the drawing's box with a margin; a unit square about
    // the origin for an empty drawing, a unit square about a drawing that
    // is one point.
    double x = -1.0, y = -1.0, w = 2.0, h = 2.0;
    if (!extent.empty) {
        const double across = std::max(extent.xmax - extent.xmin, extent.ymax - extent.ymin);
        const double margin = across > 0.0 ? kMargin * across : 0.5;
        x = extent.xmin - margin;
        y = Flipped(extent.ymax) - margin;
        w = extent.xmax - extent.xmin + 2.0 * margin;
        h = extent.ymax - extent.ymin + 2.0 * margin;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
        *error =
            "coordinates so large that no view box can be formed (the drawing's extent "
            "overflows)";
        return false;
    }

    std::string& s = *text;
    s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    s += " width=\"";
    Num(w, &s);
    s += "mm\" height=\"";
    Num(h, &s);
    s += "mm\" viewBox=\"";
    Num(x, &s);
    s.push_back(' ');
    Num(y, &s);
    s.push_back(' ');
    Num(w, &s);
    s.push_back(' ');
    Num(h, &s);
    s += "\">\n<g fill=\"none\" stroke-width=\"";
    Num(std::max(w, h) / kStrokePerSide, &s);
    s += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";

    GroupPath path;
    for (std::size_t i = 0; i < scene.layers.size() && i < drawing.layers.size(); ++i) {
        const Layer& layer = drawing.layers[i];
        const std::uint32_t layerWord = ForBackground(ColorWordOf(layer.color), Background::Dark);
        s +=
            "<g stroke=\"" + Color(layerWord) + "\">\n<title>" + XmlText(layer.name) + "</title>\n";
        EncircleBox box = quillform::EmptyBox();
        ForEachGroup(scene.layers[i], [&](const CCurveGroop* group, std::size_t) {
            BuildGroupPath(*group, closeTolerance, &path);
            written->leftOut += path.leftOut;
            if (path.steps.empty()) return;
            ++written->groups;
            s += "<path";
            if (group->m_color != layerWord) s += " stroke=\"" + Color(group->m_color) + "\"";
            s += " d=\"M ";
            Point(path.steps.front().start, &s);
            for (const PathStep& step : path.steps) {
                IncludeStep(step, &box);
                WriteStep(step, &s, written);
            }
            if (path.closed) s += " Z";
            s += "\"/>\n";
        });
        s += "</g>\n";
        written->boxes.push_back(box);
    }
    s += "</g>\n</svg>\n";
    return true;
}

}  // namespace quillview

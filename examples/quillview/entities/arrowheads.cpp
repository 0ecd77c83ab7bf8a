// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/arrowheads.h"

#include <cmath>

#include "entities/curves.h"

namespace quillview {

namespace {

// Takes the first finite argument, so a NaN, which stands for a value not given, falls through to
// the next source, while a finite 0 or negative counts as given and ends the search.
double First(double a, double b, double c, double fallback)
{
    for (double v : {a, b, c})
        if (std::isfinite(v)) return v;
    return fallback;
}

}  // namespace

double ArrowSize(const ArrowValues& override, const ArrowValues& style, const DrawingHeader& header)
{
    const double size =
        First(override.size, style.size, header.dimasz, header.measurement == 1 ? 2.5 : 0.18);
    double scale = First(override.scale, style.scale, header.dimscale, 1.0);
    if (!(scale > 0.0)) scale = 1.0;  // 0 asks for a scale from the layout
    const double length = size * scale;
    // A product that overflows becomes 0, which LeaderArrowhead takes as nothing to draw.
    return std::isfinite(length) ? length : 0.0;
}

void LeaderArrowhead(const std::vector<point>& path, const Vec3& normal, double size,
                     SourceEntity* e)
{
    if (!(size > 0.0) || path.empty()) return;
    const point& tip = path.front();
    Vec3 d;
    double len = 0.0;
    // Steps past vertices that coincide with the tip, since they give no direction.
    for (std::size_t i = 1; i < path.size() && !(len > 0.0); ++i) {
        d = Vec3{path[i].x - tip.x, path[i].y - tip.y, path[i].z - tip.z};
        len = Length(d);
    }
    if (!(len > 0.0) || !std::isfinite(len)) return;
    d = Vec3{d.x / len, d.y / len, d.z / len};
    const Vec3 n = Length(normal) > 0.0 ? normal : Vec3{0.0, 0.0, 1.0};
    Vec3 across = Cross(n, d);
    const double a = Length(across);
    if (!(a > 0.0) || !std::isfinite(a))
        return e->skipped.emplace_back("LEADER arrowhead along its normal"), void();
    // Dividing by a cancels the length of the normal, which need not be a unit vector. With size
    // 3, the tip at the origin, d along +x and the normal +z, half is 0.5 and the back corners are
    // (3, 0.5, 0) and (3, -0.5, 0).
    const double half = size / 6.0 / a;
    across = Vec3{across.x * half, across.y * half, across.z * half};
    const point base{tip.x + size * d.x, tip.y + size * d.y, tip.z + size * d.z};
    const point left{base.x + across.x, base.y + across.y, base.z + across.z};
    const point right{base.x - across.x, base.y - across.y, base.z - across.z};
    const char* zeroLength = "zero-length LEADER arrowhead edge";
    AddLinePiece(tip, left, zeroLength, e);
    AddLinePiece(left, right, zeroLength, e);
    AddLinePiece(right, tip, zeroLength, e);
    FillShape fill;
    // Same corners in the same order as the outline, so the two coincide.
    fill.loops.push_back({tip, left, right});
    e->fills.push_back(std::move(fill));
}

}  // namespace quillview

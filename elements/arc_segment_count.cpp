// SPDX-License-Identifier: MIT
#include "elements/arc_segment_count.h"

#include <cmath>

#include "geom/constants.h"
#include "quillform/functions.h"

namespace quillform {

double TwentyPixelWorldWidth()
{
    const point w0{0.0, 0.0, 0.0};
    const point w1{kProbePixels, 0.0, 0.0};
    point p0{0.0, 0.0, 0.0};
    point p1{0.0, 0.0, 0.0};
    ScreenToWorld(&w0, &p0);
    ScreenToWorld(&w1, &p1);
    return std::fabs(p1.x - p0.x);
}

int ArcSegmentCountForWidth(double radius, double sweep, double width20)
{
    if (radius < 0.0 || std::isnan(radius) || std::isnan(sweep)) return 1;

    // c: the angle, seen from the centre, that 20 pixels cover; q: the arc's
    // length in units of 20 pixels.
    const double c = width20 / radius;
    int n = kMaxArcSegments;
    if (c > 0.0) {
        const double q = std::fabs(sweep) / c;
        if (q < 999.0) n = static_cast<int>(q) + 1;
    }

    // Whole 30-degree steps, 6 / PI with the 12-digit PI.
    const double steps = std::fabs(sweep) * kThirtyDegreeStepsPerRadian;
    const int m = steps < kMaxArcSegments ? static_cast<int>(steps) : kMaxArcSegments;

    return n > m ? n : m;
}

}  // namespace quillform

// SPDX-License-Identifier: GPL-2.0-or-later
// What is drawn only once the whole drawing is expanded, because its size
// or its ends follow from the drawing's box: point symbols and the cut
// XLINE and RAY.
#pragma once

#include <cmath>
#include <cstddef>

#include "entities/drawing.h"
#include "entities/header.h"
#include "entities/unbounded.h"

namespace quillview {

// Is bearing q (radians) within the sweep that starts at bearing a?
inline bool InSweep(double a, double sweep, double q)
{
    constexpr double kTurn = 2.0 * 3.14159265358979323846;
    double d = sweep >= 0.0 ? q - a : a - q;
    d = std::fmod(d, kTurn);
    if (d < 0.0) d += kTurn;
    return d <= std::fabs(sweep);
}

// Calls f with each point that bounds the element: its ends and, for an
// arc, the extremes in x and y that its sweep passes (at its centre's z).
template <typename F>
void ForEachBoundingPoint(const Element& el, F f)
{
    f(el.start);
    f(el.end);
    if (el.kind != ElementKind::Arc) return;
    constexpr double kQuarter = 3.14159265358979323846 / 2.0;
    for (int k = 0; k < 4; ++k) {
        const double q = k * kQuarter;
        if (InSweep(el.startAngle, el.sweep, q))
            f(point{el.center.x + el.radius * std::cos(q), el.center.y + el.radius * std::sin(q),
                    el.center.z});
    }
}

// The x-y box of everything the drawing holds: elements (arcs by their
// extremes), fills, dots and the curves waiting to be fitted (a conic by
// its whole ellipse, a spline by its points).
PlanBox DrawnBox(const Drawing& drawing);

// Draws the points as $PDMODE asks, then cuts the rays to the box of the
// rest; maxElements bounds the drawing's elements as the expansion does.
void PlaceBoxBound(const DrawingHeader& header, std::size_t maxElements, Drawing* drawing);

}  // namespace quillview

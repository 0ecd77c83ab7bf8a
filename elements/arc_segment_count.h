// SPDX-License-Identifier: MIT
// The number of chords with which an arc is drawn and bounded.
#pragma once

#include <cmath>

namespace quillform {

// No count exceeds this, whatever the sweep: about one chord per 20 pixels
// of arc length up to 1000, and one per whole 30 degrees of sweep, which
// reaches 1000 only for sweeps beyond about 523 radians (garbage geometry).
constexpr int kMaxArcSegments = 1000;

// The world x extent of 20 window pixels: |P1.x - P0.x| for the window
// points (0, 0, 0) and (20, 0, 0) mapped through the current view. A
// projection GLU refuses leaves its point at zero.
double TwentyPixelWorldWidth();

// The chord count for a given world width of 20 pixels; at least 1 and at
// most kMaxArcSegments for every input, NaN and infinities included.
int ArcSegmentCountForWidth(double radius, double sweep, double width20);

// Chord counts for any number of arcs under one view. The view is read once,
// at the first arc that needs it; an arc whose radius is negative or NaN, or
// whose sweep is NaN, gets 1 without it. While the view does not change the
// counts are those ArcSegmentCount gives each arc alone.
class ArcSegmentCounter {
public:
    int operator()(double radius, double sweep)
    {
        if (radius < 0.0 || std::isnan(radius) || std::isnan(sweep)) return 1;
        if (!m_haveWidth) {
            m_width = TwentyPixelWorldWidth();
            m_haveWidth = true;
        }
        return ArcSegmentCountForWidth(radius, sweep, m_width);
    }

private:
    bool m_haveWidth = false;
    double m_width = 0.0;
};

// The chord count in the current view, read afresh.
inline int ArcSegmentCount(double radius, double sweep)
{
    ArcSegmentCounter counter;
    return counter(radius, sweep);
}

}  // namespace quillform

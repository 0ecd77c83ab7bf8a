// The number of chords with which an arc is drawn and bounded.
#pragma once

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

// The chord count in the current view. A negative or NaN radius, or a NaN
// sweep, gives 1 without reading the view.
int ArcSegmentCount(double radius, double sweep);

}  // namespace quillform

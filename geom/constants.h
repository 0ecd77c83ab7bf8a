// SPDX-License-Identifier: MIT
// The library's constants and thresholds, each with its meaning, in one
// place. A value formed from another is written out to the digits the
// results depend on and checked against its formula to the last bit.
#pragma once

namespace quillform {

// The library's 12-digit pi and the values formed from it. Results of the
// standard arc cosine and arc tangent carry the full-precision value.
constexpr double PI = 3.14159265359;
constexpr double TWO_PI = 6.28318530718;
constexpr double HALF_PI = 1.570796326795;
static_assert(TWO_PI == 2.0 * PI, "2 PI is formed from the 12-digit PI");
static_assert(HALF_PI == PI / 2.0, "PI / 2 is formed from the 12-digit PI");

// Whole 30-degree steps per radian of sweep: 6 / PI with the 12-digit PI,
// so a full turn of 2 PI counts exactly 12.
constexpr double kThirtyDegreeStepsPerRadian = 1.9098593171026184;
static_assert(kThirtyDegreeStepsPerRadian == 6.0 / PI, "6 / PI");

// A colour byte to an OpenGL intensity: the double nearest 1/255.
constexpr double kColorByteScale = 0.00392156862745098;
static_assert(kColorByteScale == 1.0 / 255.0, "the double nearest 1/255");

// A vector no longer than this is the zero vector for every normalising
// function (world units).
constexpr double kZeroLength = 1e-9;
// A point closer than this to an end of a line, or whose distances to the
// two ends exceed the length by no more, lies on the line (world units).
constexpr double kOnLineTolerance = 1e-9;
// A matrix whose determinant is smaller in magnitude has no inverse
// (absolute, not scaled by the entries).
constexpr double kSingularDeterminant = 1e-9;

// A line whose two points are no farther apart than this along a triangle's
// normal counts as parallel to its plane (world units).
constexpr double kParallelDistance = 1e-5;
// A triangle whose area is not above this is never hit (square world units).
constexpr double kSmallestHitArea = 1e-5;
// The relative tolerance within which the three part areas must add up to
// the whole for a point to lie inside a triangle.
constexpr double kAreaSumTolerance = 1e-10;

// How far a point may lie off an arc's plane, and off its circle, and still
// be on the arc (world units).
constexpr double kArcPlaneBand = 1e-5;
constexpr double kArcRadiusBand = 1e-5;
// The margin of the arc's bearing comparisons (radians).
constexpr double kArcAngleMargin = 1e-15;

// The window-space probe of the view functions: 20 pixels, and the scale
// that takes a 20-pixel extent to one pixel.
constexpr double kProbePixels = 20.0;
constexpr double kPerProbePixel = 0.05;
static_assert(kPerProbePixel == 1.0 / kProbePixels, "one twentieth");

}  // namespace quillform

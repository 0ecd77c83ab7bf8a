// SPDX-License-Identifier: GPL-2.0-or-later
// A parametric curve in the x-y plane as the fitter sees it: a point and a
// first derivative for each parameter, and the parameters where it may have
// a corner.
#pragma once

#include <algorithm>
#include <vector>

#include "fit/vec.h"

namespace quillfit {

class Curve {
public:
    virtual ~Curve() = default;
    // The ends of the domain and every parameter between where the tangent
    // may jump, increasing.
    virtual std::vector<double> Breaks() const = 0;
    // Point and derivative at t, taken from the side of the piece [lo, hi]
    // between two neighbouring breaks (so one-sided at a corner).
    virtual void Eval(double t, double lo, double hi, Vec2* p, Vec2* d) const = 0;
    // The least number of samples that show the curve over [a, b].
    virtual int Samples(double a, double b) const = 0;
    // A length of the curve's size, for relative comparisons.
    virtual double Scale() const = 0;
};

// Samples over [a, b] of a curve made of polynomial spans between the
// increasing parameters of knots: eight a span it touches and 24 more, at
// most 2048.
inline int SamplesOverSpans(const std::vector<double>& knots, double a, double b)
{
    const auto first = std::upper_bound(knots.begin(), knots.end(), a);
    const auto last = std::lower_bound(knots.begin(), knots.end(), b);
    const long spans = std::max<long>(1, last - first + 1);
    return static_cast<int>(std::min<long>(2048, 24 + 8 * spans));
}

}  // namespace quillfit

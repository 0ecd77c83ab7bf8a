// SPDX-License-Identifier: GPL-2.0-or-later
// The cubic spline through a list of points: parameters by chord length,
// twice continuously differentiable, with the given end tangents or, where
// none is given, no curvature at that end.
#pragma once

#include <vector>

#include "fit/curve.h"

namespace quillfit {

class InterpolatedCurve : public Curve {
public:
    // points: at least two, consecutive ones distinct (in 3-D, where the
    // parameters are measured); the points' x-y and the tangents' x-y (unit
    // in 3-D, or null for a free end) define the curve seen in x-y.
    InterpolatedCurve(const std::vector<Vec3>& points, const Vec3* startTangent,
                      const Vec3* endTangent);

    std::vector<double> Breaks() const override;
    void Eval(double t, double lo, double hi, Vec2* p, Vec2* d) const override;
    int Samples(double a, double b) const override;
    double Scale() const override;

private:
    std::vector<double> t_;  // parameter of each point
    std::vector<Vec2> p_;    // the points in x-y
    std::vector<Vec2> m_;    // the derivative at each point
    double scale_ = 0.0;
};

}  // namespace quillfit

// SPDX-License-Identifier: GPL-2.0-or-later
// A B-spline curve with optional rational weights, evaluated with its
// derivative by de Boor's recurrence on the knot span of the parameter.
#pragma once

#include <vector>

#include "fit/curve.h"

namespace quillfit {

class NurbsCurve : public Curve {
public:
    // The data must have passed CheckSpline: knots.size() == control.size()
    // + degree + 1, knots non-decreasing, weights empty or one per control
    // point and positive, the domain [knots[degree], knots[n]] not empty.
    NurbsCurve(int degree, std::vector<Vec2> control, std::vector<double> knots,
               std::vector<double> weights);

    std::vector<double> Breaks() const override;
    void Eval(double t, double lo, double hi, Vec2* p, Vec2* d) const override;
    int Samples(double a, double b) const override;
    double Scale() const override;

private:
    // The non-empty span [U[s], U[s+1]) that holds t within [lo, hi]; at t
    // = hi the last span that ends there.
    int Span(double t, double hi) const;

    int p_;
    std::vector<Vec2> P_;
    std::vector<double> U_, W_;
    double scale_ = 0.0;
};

}  // namespace quillfit

// SPDX-License-Identifier: GPL-2.0-or-later
// c + u cos t + v sin t for t from t0 over sweep: an ellipse (or circle)
// seen in x-y, u and v its conjugate half-diameters there.
#pragma once

#include "fit/curve.h"

namespace quillfit {

class EllipseCurve : public Curve {
public:
    EllipseCurve(Vec2 c, Vec2 u, Vec2 v, double t0, double sweep);

    std::vector<double> Breaks() const override;
    void Eval(double t, double lo, double hi, Vec2* p, Vec2* d) const override;
    int Samples(double a, double b) const override;
    double Scale() const override;

private:
    Vec2 c_, u_, v_;
    double t0_, sweep_;
};

}  // namespace quillfit

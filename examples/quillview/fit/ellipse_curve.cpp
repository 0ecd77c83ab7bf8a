// SPDX-License-Identifier: GPL-2.0-or-later
#include "fit/ellipse_curve.h"

#include <algorithm>
#include <cmath>

namespace quillfit {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

EllipseCurve::EllipseCurve(Vec2 c, Vec2 u, Vec2 v, double t0, double sweep)
    : c_(c), u_(u), v_(v), t0_(t0), sweep_(sweep)
{
}

std::vector<double> EllipseCurve::Breaks() const
{
    std::vector<double> b{t0_};
    // Seen edge-on the ellipse is a segment run back and forth: it turns
    // round where the derivative -u sin t + v cos t vanishes. With u = a w
    // and v = b w that is at atan2(b, a) + k pi.
    const double uu = Dot(u_, u_), vv = Dot(v_, v_);
    if (std::fabs(Cross(u_, v_)) <= 1e-12 * (uu + vv)) {
        const Vec2 w = uu >= vv ? u_ : v_;
        const double a = Dot(u_, w), bb = Dot(v_, w);
        double t = std::atan2(bb, a);
        const double t1 = t0_ + sweep_;
        // First turning parameter above t0.
        t += std::ceil((t0_ - t) / kPi) * kPi;
        for (int k = 0; k < 4 && t < t1; ++k, t += kPi)
            if (t > t0_) b.push_back(t);
    }
    b.push_back(t0_ + sweep_);
    return b;
}

void EllipseCurve::Eval(double t, double, double, Vec2* p, Vec2* d) const
{
    const double ct = std::cos(t), st = std::sin(t);
    *p = c_ + ct * u_ + st * v_;
    *d = ct * v_ - st * u_;
}

int EllipseCurve::Samples(double a, double b) const
{
    return 32 + static_cast<int>(std::min(64.0, 32.0 * std::fabs(b - a) / kPi));
}

double EllipseCurve::Scale() const { return std::max(Length(u_), Length(v_)) + Length(c_); }

}  // namespace quillfit

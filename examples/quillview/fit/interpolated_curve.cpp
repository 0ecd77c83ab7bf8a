// SPDX-License-Identifier: GPL-2.0-or-later
#include "fit/interpolated_curve.h"

#include <algorithm>
#include <cmath>

namespace quillfit {

InterpolatedCurve::InterpolatedCurve(const std::vector<Vec3>& points, const Vec3* startTangent,
                                     const Vec3* endTangent)
{
    const std::size_t n = points.size();
    t_.resize(n);
    p_.resize(n);
    t_[0] = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        p_[i] = Flat(points[i]);
        if (i > 0) t_[i] = t_[i - 1] + Length(points[i] - points[i - 1]);
        scale_ = std::max(scale_, std::fabs(p_[i].x) + std::fabs(p_[i].y));
    }
    scale_ += t_[n - 1];

    // Hermite form: with h_i = t_{i+1} - t_i and chord slopes
    // s_i = (p_{i+1} - p_i) / h_i, equal second derivatives at an inner
    // point i give
    //   h_i m_{i-1} + 2 (h_{i-1} + h_i) m_i + h_{i-1} m_{i+1} = 3 (h_i s_{i-1} + h_{i-1} s_i),
    // a free end 2 m_0 + m_1 = 3 s_0 (and m_{n-2} + 2 m_{n-1} = 3 s_{n-2}),
    // a given end m = the unit tangent (the parameter runs at unit speed).
    // The tridiagonal system is solved by elimination from the top.
    std::vector<double> lower(n), diag(n), upper(n);
    std::vector<Vec2> rhs(n);
    const auto h = [&](std::size_t i) { return t_[i + 1] - t_[i]; };
    const auto slope = [&](std::size_t i) { return (1.0 / h(i)) * (p_[i + 1] - p_[i]); };
    if (startTangent != nullptr) {
        diag[0] = 1.0;
        rhs[0] = Flat(*startTangent);
    } else {
        diag[0] = 2.0;
        upper[0] = 1.0;
        rhs[0] = 3.0 * slope(0);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        lower[i] = h(i);
        diag[i] = 2.0 * (h(i - 1) + h(i));
        upper[i] = h(i - 1);
        rhs[i] = 3.0 * (h(i) * slope(i - 1) + h(i - 1) * slope(i));
    }
    if (endTangent != nullptr) {
        diag[n - 1] = 1.0;
        lower[n - 1] = 0.0;
        rhs[n - 1] = Flat(*endTangent);
    } else {
        lower[n - 1] = 1.0;
        diag[n - 1] = 2.0;
        rhs[n - 1] = 3.0 * slope(n - 2);
    }
    // Diagonally dominant (free ends) or with a unit row (given ends): no
    // pivoting needed.
    for (std::size_t i = 1; i < n; ++i) {
        const double f = lower[i] / diag[i - 1];
        diag[i] -= f * upper[i - 1];
        rhs[i] = rhs[i] - f * rhs[i - 1];
    }
    m_.resize(n);
    m_[n - 1] = (1.0 / diag[n - 1]) * rhs[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) m_[i] = (1.0 / diag[i]) * (rhs[i] - upper[i] * m_[i + 1]);
}

std::vector<double> InterpolatedCurve::Breaks() const { return {t_.front(), t_.back()}; }

void InterpolatedCurve::Eval(double t, double, double, Vec2* p, Vec2* d) const
{
    std::size_t i =
        static_cast<std::size_t>(std::upper_bound(t_.begin(), t_.end(), t) - t_.begin());
    i = std::clamp<std::size_t>(i, 1, t_.size() - 1) - 1;
    const double hh = t_[i + 1] - t_[i];
    const double u = (t - t_[i]) / hh;
    // Cubic Hermite basis on u in [0, 1] and its derivative by u.
    const double u2 = u * u, u3 = u2 * u;
    const double h00 = 2.0 * u3 - 3.0 * u2 + 1.0, h10 = u3 - 2.0 * u2 + u;
    const double h01 = -2.0 * u3 + 3.0 * u2, h11 = u3 - u2;
    const double d00 = 6.0 * u2 - 6.0 * u, d10 = 3.0 * u2 - 4.0 * u + 1.0;
    const double d01 = -6.0 * u2 + 6.0 * u, d11 = 3.0 * u2 - 2.0 * u;
    *p = h00 * p_[i] + (h10 * hh) * m_[i] + h01 * p_[i + 1] + (h11 * hh) * m_[i + 1];
    *d = (d00 / hh) * p_[i] + d10 * m_[i] + (d01 / hh) * p_[i + 1] + d11 * m_[i + 1];
}

int InterpolatedCurve::Samples(double a, double b) const { return SamplesOverSpans(t_, a, b); }

double InterpolatedCurve::Scale() const { return scale_; }

}  // namespace quillfit

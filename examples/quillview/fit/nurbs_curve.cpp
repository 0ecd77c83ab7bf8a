// SPDX-License-Identifier: GPL-2.0-or-later
#include "fit/nurbs_curve.h"

#include <algorithm>
#include <cmath>

namespace quillfit {

NurbsCurve::NurbsCurve(int degree, std::vector<Vec2> control, std::vector<double> knots,
                       std::vector<double> weights)
    : p_(degree), P_(std::move(control)), U_(std::move(knots)), W_(std::move(weights))
{
    double xmin = P_[0].x, xmax = xmin, ymin = P_[0].y, ymax = ymin;
    for (const Vec2& q : P_) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
    scale_ = std::hypot(xmax - xmin, ymax - ymin) + std::max(std::fabs(xmin), std::fabs(xmax)) +
             std::max(std::fabs(ymin), std::fabs(ymax));
}

std::vector<double> NurbsCurve::Breaks() const
{
    const int n = static_cast<int>(P_.size());
    const double a = U_[p_], b = U_[n];
    std::vector<double> breaks{a};
    // An interior knot of multiplicity m leaves the curve C^(p-m) there: at
    // m >= p the tangent may jump.
    for (int i = p_ + 1; i < n;) {
        int j = i;
        while (j < n && U_[j] == U_[i]) ++j;
        if (U_[i] > a && U_[i] < b && j - i >= p_) breaks.push_back(U_[i]);
        i = j;
    }
    breaks.push_back(b);
    return breaks;
}

int NurbsCurve::Span(double t, double hi) const
{
    const int n = static_cast<int>(P_.size());
    int s;
    if (t >= hi) {
        // Last span ending at hi: the index before hi's first occurrence.
        s = static_cast<int>(std::lower_bound(U_.begin(), U_.end(), hi) - U_.begin()) - 1;
    } else {
        s = static_cast<int>(std::upper_bound(U_.begin(), U_.end(), t) - U_.begin()) - 1;
    }
    return std::clamp(s, p_, n - 1);
}

void NurbsCurve::Eval(double t, double, double hi, Vec2* p, Vec2* d) const
{
    const int s = Span(t, hi);
    // Basis functions N[s-p+r, p], r = 0..p, by the triangular recurrence,
    // keeping the degree p-1 row for the derivative.
    double N[32], prev[32], left[32], right[32];
    N[0] = 1.0;
    prev[0] = 1.0;
    for (int j = 1; j <= p_; ++j) {
        if (j == p_)
            for (int r = 0; r < p_; ++r) prev[r] = N[r];
        left[j] = t - U_[s + 1 - j];
        right[j] = U_[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
    // N'[i, p] = p N[i, p-1] / (U[i+p] - U[i]) - p N[i+1, p-1] / (U[i+p+1] - U[i+1]),
    // with i = s-p+r and prev[k] = N[s-p+1+k, p-1].
    double dN[32];
    for (int r = 0; r <= p_; ++r) {
        double v = 0.0;
        if (r >= 1) {
            const double den = U_[s + r] - U_[s - p_ + r];
            if (den > 0.0) v += p_ * prev[r - 1] / den;
        }
        if (r <= p_ - 1) {
            const double den = U_[s + r + 1] - U_[s - p_ + r + 1];
            if (den > 0.0) v -= p_ * prev[r] / den;
        }
        dN[r] = v;
    }
    // Homogeneous sums A = sum N w P, W = sum N w and their derivatives;
    // C = A / W, C' = (A' - W' C) / W.
    Vec2 A, dA;
    double Wt = 0.0, dW = 0.0;
    for (int r = 0; r <= p_; ++r) {
        const int i = s - p_ + r;
        const double w = W_.empty() ? 1.0 : W_[i];
        A = A + (N[r] * w) * P_[i];
        dA = dA + (dN[r] * w) * P_[i];
        Wt += N[r] * w;
        dW += dN[r] * w;
    }
    const Vec2 c = (1.0 / Wt) * A;
    *p = c;
    *d = (1.0 / Wt) * (dA - dW * c);
}

int NurbsCurve::Samples(double a, double b) const { return SamplesOverSpans(U_, a, b); }

double NurbsCurve::Scale() const { return scale_; }

}  // namespace quillfit

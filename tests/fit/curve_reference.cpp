// SPDX-License-Identifier: MIT
#include "curve_reference.h"

#include <cmath>

namespace fittest {

// Evaluates splines and plane axes slowly but directly, to check other code against. SplinePoint
// sums each control point times its weight and its Basis value, and Basis recurses down to the
// span holding t, dropping terms whose knots coincide.
double Basis(const std::vector<double>& U, int n, int i, int k, double t)
{
    if (k == 0) {
        if (t < U[static_cast<std::size_t>(n)]) return U[i] <= t && t < U[i + 1] ? 1.0 : 0.0;
        // Right end: the last span of positive length below U[n] holds it.
        int last = n - 1;
        while (last > 0 && !(U[last] < U[last + 1])) --last;
        return i == last ? 1.0 : 0.0;
    }
    double v = 0.0;
    const double d1 = U[i + k] - U[i], d2 = U[i + k + 1] - U[i + 1];
    if (d1 > 0.0) v += (t - U[i]) / d1 * Basis(U, n, i, k - 1, t);
    if (d2 > 0.0) v += (U[i + k + 1] - t) / d2 * Basis(U, n, i + 1, k - 1, t);
    return v;
}

Vec3 SplinePoint(int degree, const std::vector<Vec3>& control, const std::vector<double>& knots,
                 const std::vector<double>& weights, double t)
{
    const int n = static_cast<int>(control.size());
    Vec3 sum;
    double w = 0.0;
    for (int i = 0; i < n; ++i) {
        const double b = Basis(knots, n, i, degree, t) * (weights.empty() ? 1.0 : weights[i]);
        sum = sum + b * control[i];
        w += b;
    }
    // The bases sum to 1 inside the domain, so this division matters for weighted curves. Before
    // the first knot w is 0 and the result is not finite.
    return (1.0 / w) * sum;
}

void ArbitraryAxes(const Vec3& n, Vec3* ax, Vec3* ay)
{
    // Close to the Z axis, Z x n almost vanishes, so Y is crossed with n instead.
    Vec3 a = std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0
                 ? quillfit::Cross(Vec3{0, 1, 0}, n)
                 : quillfit::Cross(Vec3{0, 0, 1}, n);
    a = (1.0 / quillfit::Length(a)) * a;
    Vec3 b = quillfit::Cross(n, a);
    b = (1.0 / quillfit::Length(b)) * b;
    *ax = a;
    *ay = b;
}

}  // namespace fittest

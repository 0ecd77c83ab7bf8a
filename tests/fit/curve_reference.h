// SPDX-License-Identifier: MIT
// Reference evaluation straight from the definitions, written apart from
// the fitter's own: the Cox-de Boor recursion for B-spline bases and the
// arbitrary-axis rule for a plane's axes.
#pragma once

#include <vector>

#include "fit/vec.h"

namespace fittest {

using quillfit::Vec2;
using quillfit::Vec3;

// N_{i,k}(t) on the knots U; at t = U[n] (n control points) the last
// non-empty span counts as closed on the right.
double Basis(const std::vector<double>& U, int n, int i, int k, double t);

// The (rational) B-spline curve at t, in 3-D. weights empty: all 1.
Vec3 SplinePoint(int degree, const std::vector<Vec3>& control, const std::vector<double>& knots,
                 const std::vector<double>& weights, double t);

// The plane axes of a DXF entity with this (unit) normal.
void ArbitraryAxes(const Vec3& n, Vec3* ax, Vec3* ay);

}  // namespace fittest

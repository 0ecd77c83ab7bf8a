// SPDX-License-Identifier: MIT
// 4x4 determinant and inverse by cofactors, behind InvTransformPoint.
#pragma once

namespace quillform {

// The determinant of the 3x3 matrix with rows (a, b, c), (d, e, f), (g, h, i).
double Det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i);

// The determinant of a 4x4 matrix, expanded along elements 0 to 3.
double Det4(const double* m);

// dst = the inverse of src (adjugate over determinant) and 1; 0 with dst
// untouched when |det| < 1e-9 or det is NaN.
int InvertMatrix(const double* src, double* dst);

}  // namespace quillform

// Matrix operations on 16 doubles in OpenGL's column-major order
// (element 4c + r is row r, column c).
#include "geom/matrix.h"

#include <cmath>
#include <cstring>

#include "quillform/functions.h"

namespace quillform {

double Det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i)
{
    return b * f * g + c * d * h + a * e * i - a * f * h - b * d * i - c * e * g;
}

double Det4(const double* m)
{
    const double c0 = Det3(m[5], m[9], m[13], m[6], m[10], m[14], m[7], m[11], m[15]);
    const double c1 = Det3(m[4], m[8], m[12], m[6], m[10], m[14], m[7], m[11], m[15]);
    const double c2 = Det3(m[4], m[8], m[12], m[5], m[9], m[13], m[7], m[11], m[15]);
    const double c3 = Det3(m[4], m[8], m[12], m[5], m[9], m[13], m[6], m[10], m[14]);
    return ((m[0] * c0 - m[1] * c1) + m[2] * c2) - m[3] * c3;
}

int InvertMatrix(const double* src, double* dst)
{
    const double det = Det4(src);
    if (!(std::fabs(det) >= 1e-9)) return 0;  // singular, or NaN
    const double s = 1.0 / det;

    // The cofactor of element 4o + i is the determinant of src with that
    // element's column and row replaced by the unit vector through it; the
    // adjugate puts it at the transposed place 4i + o.
    double result[16];
    for (int o = 0; o < 4; ++o) {
        for (int i = 0; i < 4; ++i) {
            double t[16];
            std::memcpy(t, src, sizeof t);
            for (int k = 0; k < 4; ++k) t[4 * o + k] = 0.0;
            for (int k = 0; k < 4; ++k) t[i + 4 * k] = 0.0;
            t[4 * o + i] = 1.0;
            result[4 * i + o] = Det4(t) * s;
        }
    }
    std::memcpy(dst, result, sizeof result);
    return 1;
}

}  // namespace quillform

extern "C" {

int SplitMatrix(const double* m, double* lin, double* tr)
{
    if (m == nullptr) return 0;
    if (lin != nullptr) {
        static const int block[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        for (int k : block) lin[k] = m[k];
        lin[3] = lin[7] = lin[11] = lin[12] = lin[13] = lin[14] = 0.0;
        lin[15] = 1.0;
    }
    if (tr != nullptr) {
        // The block is set before the rest is copied; the two share no
        // element, so tr may be m itself.
        tr[0] = tr[5] = tr[10] = 1.0;
        tr[1] = tr[2] = tr[4] = tr[6] = tr[8] = tr[9] = 0.0;
        static const int rest[7] = {3, 7, 11, 12, 13, 14, 15};
        for (int k : rest) tr[k] = m[k];
    }
    return 1;
}

const point* InvTransformPoint(const point* in, point* out, const double* m)
{
    double copy[16];
    std::memcpy(copy, m, sizeof copy);
    double inverse[16];
    // A singular matrix has no inverse to apply: out is left as it was, as
    // InvertMatrix leaves its destination.
    if (quillform::InvertMatrix(copy, inverse) == 0) return in;
    return TransformPoint(in, inverse, out);
}

}  // extern "C"

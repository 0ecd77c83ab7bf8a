// SPDX-License-Identifier: MIT
// Vector basics: distances, normalisation, angles, cross products and the
// affine point transform. Every formula keeps the operation order that the
// library's results are compared by.
#include "geom/vector.h"

#include <cmath>
#include <limits>

#include "geom/crmath.h"
#include "quillform/functions.h"

namespace quillform {

double ClampedAcos(double c)
{
    if (c > 1.0) return 0.0;
    if (c >= -1.0) return CrAcos(c);
    return PI;  // below -1, or NaN
}

}  // namespace quillform

namespace {

// Scales (x, y, z) to unit length by one reciprocal, or zeroes it when its
// length is not above 1e-9 (NaN included). A length that is not finite (a
// component beyond about 1e154 squares to infinity) is a failure too: the
// reciprocal would be 0 and the "unit" vector zero or NaN. The shared core
// of the four normalising functions.
int NormalizeComponents(double& x, double& y, double& z)
{
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len > quillform::kZeroLength && len <= std::numeric_limits<double>::max()) {
        const double r = 1.0 / len;
        x *= r;
        y *= r;
        z *= r;
        return 1;
    }
    x = y = z = 0.0;
    return 0;
}

}  // namespace

extern "C" {

double PtDistance(const point* a, const point* b)
{
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    const double dz = b->z - a->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int Normalize(point* v) { return NormalizeComponents(v->x, v->y, v->z); }

int Normalize3(double* x, double* y, double* z) { return NormalizeComponents(*x, *y, *z); }

double VectorAngle(const point* a, const point* b)
{
    return quillform::ClampedAcos(a->x * b->x + a->y * b->y + a->z * b->z);
}

double ZeroVectorAngle(void)
{
    const point zero{0.0, 0.0, 0.0};
    return VectorAngle(&zero, &zero);
}

const point* TransformPoint(const point* in, const double* m, point* out)
{
    out->x = m[0] * in->x + m[4] * in->y + m[8] * in->z + m[12];
    out->y = m[1] * in->x + m[5] * in->y + m[9] * in->z + m[13];
    out->z = m[2] * in->x + m[6] * in->y + m[10] * in->z + m[14];
    return in;
}

int UnitDirection(const point* from, const point* to, point* out)
{
    // Component by component, so out may be from or to.
    out->x = to->x - from->x;
    out->y = to->y - from->y;
    out->z = to->z - from->z;
    return Normalize(out);
}

double PtDistance2D(const point* a, const point* b)
{
    if (a == nullptr || b == nullptr) return 0.0;
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    return std::sqrt(dx * dx + dy * dy);
}

const point* VectorCross(const point* a, const point* b, point* out)
{
    out->x = a->y * b->z - a->z * b->y;
    out->y = a->z * b->x - a->x * b->z;
    out->z = a->x * b->y - a->y * b->x;
    return a;
}

int UnitCross(const point* a, const point* b, point* out)
{
    VectorCross(a, b, out);
    return Normalize3(&out->x, &out->y, &out->z);
}

point VectorSub(point a, point b) { return point{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // extern "C"

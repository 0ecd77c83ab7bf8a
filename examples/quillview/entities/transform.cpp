// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/transform.h"

#include <cmath>
#include <initializer_list>

namespace quillview {

// Builds and combines the affine maps that place entities. Translation, Scaling, RotationZ and
// OcsToWorld each make one map, Compose chains them, and Apply or ApplyLinear uses the result on
// points or directions. They share the identity flag: while it is set the columns and t are
// ignored, so code that fills them must also clear it.
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

point Affine::Apply(const point& p) const
{
    if (identity) return p;
    return point{cx.x * p.x + cy.x * p.y + cz.x * p.z + t.x,
                 cx.y * p.x + cy.y * p.y + cz.y * p.z + t.y,
                 cx.z * p.x + cy.z * p.y + cz.z * p.z + t.z};
}

// Leaves t out, since a direction does not move with the origin.
Vec3 Affine::ApplyLinear(const Vec3& v) const
{
    if (identity) return v;
    return Vec3{cx.x * v.x + cy.x * v.y + cz.x * v.z, cx.y * v.x + cy.y * v.y + cz.y * v.z,
                cx.z * v.x + cy.z * v.y + cz.z * v.z};
}

bool Affine::Finite() const
{
    for (const Vec3* v : {&cx, &cy, &cz, &t})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return false;
    return true;
}

Affine Compose(const Affine& a, const Affine& b)
{
    if (a.identity) return b;
    if (b.identity) return a;
    Affine r;
    r.identity = false;
    r.cx = a.ApplyLinear(b.cx);
    r.cy = a.ApplyLinear(b.cy);
    r.cz = a.ApplyLinear(b.cz);
    // The offset of b is a point to a, so it is turned and moved. Translation(5, 0, 0) after
    // RotationZ(90) takes (1, 0, 0) to (0, 1, 0) and then to (5, 1, 0).
    const point t = a.Apply(point{b.t.x, b.t.y, b.t.z});
    r.t = Vec3{t.x, t.y, t.z};
    return r;
}

Affine Translation(double x, double y, double z)
{
    Affine r;
    if (x == 0.0 && y == 0.0 && z == 0.0) return r;
    r.identity = false;
    r.t = Vec3{x, y, z};
    return r;
}

Affine Scaling(double sx, double sy, double sz)
{
    Affine r;
    if (sx == 1.0 && sy == 1.0 && sz == 1.0) return r;
    r.identity = false;
    r.cx = Vec3{sx, 0.0, 0.0};
    r.cy = Vec3{0.0, sy, 0.0};
    r.cz = Vec3{0.0, 0.0, sz};
    return r;
}

Affine RotationZ(double degrees)
{
    Affine r;
    double turns = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument, so -90 becomes 270 and meets the exact cases below,
    // where cos and sin would leave small rounding errors.
    if (turns < 0.0) turns += 360.0;
    double c = 0.0, s = 0.0;
    if (turns == 0.0) return r;
    if (turns == 90.0)
        s = 1.0;
    else if (turns == 180.0)
        c = -1.0;
    else if (turns == 270.0)
        s = -1.0;
    else {
        const double a = degrees * (3.14159265358979323846 / 180.0);
        c = std::cos(a);
        s = std::sin(a);
    }
    r.identity = false;
    r.cx = Vec3{c, s, 0.0};
    r.cy = Vec3{-s, c, 0.0};
    return r;
}

bool OcsToWorld(const Vec3& n, Affine* out)
{
    *out = Affine{};
    const double len = Length(n);
    // A failure leaves *out as the identity set above. A vector so long that its squares overflow
    // fails too.
    if (!std::isfinite(len) || !(len > 0.0)) return false;
    if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0) return true;
    const Vec3 nz{n.x / len, n.y / len, n.z / len};
    // Arbitrary axis: x is the world y (or, for a normal far from the world
    // z, the world z) crossed with the normal; y completes the right-handed
    // frame.
    constexpr double kNear = 1.0 / 64.0;
    const Vec3 w = std::fabs(nz.x) < kNear && std::fabs(nz.y) < kNear ? Vec3{0.0, 1.0, 0.0}
                                                                      : Vec3{0.0, 0.0, 1.0};
    Vec3 ax = Cross(w, nz);
    // Not zero, because w is chosen so that it is never parallel to the normal. For (0, 0, -1), w
    // is the world y, ax becomes (-1, 0, 0) and the y axis stays (0, 1, 0).
    const double axLen = Length(ax);
    ax = Vec3{ax.x / axLen, ax.y / axLen, ax.z / axLen};
    out->identity = false;
    out->cx = ax;
    out->cy = Cross(nz, ax);
    out->cz = nz;
    return true;
}

}  // namespace quillview

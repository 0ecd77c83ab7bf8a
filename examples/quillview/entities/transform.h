// SPDX-License-Identifier: GPL-2.0-or-later
// Affine maps of 3D points, and the entity coordinate system (OCS) that a
// DXF extrusion direction defines.
#pragma once

#include "quillform/point.h"

namespace quillview {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

Vec3 Cross(const Vec3& a, const Vec3& b);
double Dot(const Vec3& a, const Vec3& b);
double Length(const Vec3& a);

// p' = L p + t, L by columns. The identity is flagged so that entities
// drawn untransformed keep their coordinates bit for bit.
struct Affine {
    Vec3 cx{1.0, 0.0, 0.0}, cy{0.0, 1.0, 0.0}, cz{0.0, 0.0, 1.0};
    Vec3 t{};
    bool identity = true;

    point Apply(const point& p) const;
    Vec3 ApplyLinear(const Vec3& v) const;
    bool Finite() const;
};

// a after b: (a * b)(p) = a(b(p)).
Affine Compose(const Affine& a, const Affine& b);
Affine Translation(double x, double y, double z);
Affine Scaling(double sx, double sy, double sz);
// About z, counter-clockwise; whole quarter turns are exact.
Affine RotationZ(double degrees);

// The OCS of extrusion direction n, as the map from OCS to world
// coordinates (arbitrary-axis construction). (0, 0, 1) is the identity;
// (0, 0, -1) negates x and z. False when n is not finite or of length 0.
bool OcsToWorld(const Vec3& n, Affine* out);

}  // namespace quillview

// SPDX-License-Identifier: MIT
/// \file
/// \brief The two plain records every part of the library exchanges: the
/// point and the bounding box, with the box of nothing and the merge rule.
#pragma once

#include <limits>

/// \brief A 3-D point or direction in world units.
///
/// The same record serves as a position and as a direction vector; no
/// function tells the two apart. A plain aggregate: nothing is set unless
/// the caller sets it.
struct point {
    double x;  ///< x coordinate, world units
    double y;  ///< y coordinate, world units
    double z;  ///< z coordinate, world units
};

/// \brief An axis-aligned bounding box in world units.
///
/// The field order (each maximum before its minimum, x then y then z) is
/// part of the interface: hosts may read the record as six doubles.
struct EncircleBox {
    double xmax;  ///< largest x
    double xmin;  ///< smallest x
    double ymax;  ///< largest y
    double ymin;  ///< smallest y
    double zmax;  ///< largest z
    double zmin;  ///< smallest z
};

/// \brief The library's own helpers and constants beside the framework's
/// and the host's names.
namespace quillform {

/// \brief The box of nothing: every max field is minus infinity and every
/// min field plus infinity.
///
/// Merging any box into it with MergeBox() gives that box exactly (NaN
/// fields and the sign of zeros included); merging it into a box leaves
/// every field that is a number as it was (a NaN field gives way to the
/// infinity).
/// A curve group with no line or arc member returns it from
/// CCurveGroop::GetBox(), and a new composite curve keeps it in
/// CCurveCmp::m_box.
inline EncircleBox EmptyBox()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return EncircleBox{-inf, inf, -inf, inf, -inf, inf};
}

/// \brief Merges \p b into the running box \p r, field by field in record
/// order.
///
/// A max field takes b's value unless r's is strictly greater; a min field
/// takes b's value unless r's is strictly less. So a later NaN is taken, a
/// NaN already in r gives way to the next value, and a later zero replaces
/// a kept zero of the other sign. \p r and \p b may be the same record.
///
/// \param r the running box, read and rewritten
/// \param b the box merged into it, only read
inline void MergeBox(EncircleBox& r, const EncircleBox& b)
{
    if (!(r.xmax > b.xmax)) r.xmax = b.xmax;
    if (!(r.xmin < b.xmin)) r.xmin = b.xmin;
    if (!(r.ymax > b.ymax)) r.ymax = b.ymax;
    if (!(r.ymin < b.ymin)) r.ymin = b.ymin;
    if (!(r.zmax > b.zmax)) r.zmax = b.zmax;
    if (!(r.zmin < b.zmin)) r.zmin = b.zmin;
}

}  // namespace quillform

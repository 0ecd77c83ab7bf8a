// The two plain records every part of the library exchanges.
#pragma once

#include <limits>

// A 3-D point or direction in world units.
struct point {
    double x;
    double y;
    double z;
};

// An axis-aligned bounding box; the field order is part of the interface.
struct EncircleBox {
    double xmax;
    double xmin;
    double ymax;
    double ymin;
    double zmax;
    double zmin;
};

namespace quillform {

// The box of nothing: every max field is minus infinity and every min field
// plus infinity, so merging it into any box (or any box into it) leaves the
// other box exactly as it was.
inline EncircleBox EmptyBox()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return EncircleBox{-inf, inf, -inf, inf, -inf, inf};
}

// Merges b into the running box r field by field, in record order: a max
// field takes b's value unless r's is strictly greater, a min field unless
// r's is strictly less.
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

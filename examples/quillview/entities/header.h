// SPDX-License-Identifier: GPL-2.0-or-later
// The header variables that shape how points and leader arrowheads are
// drawn, as the file gives them.
#pragma once

#include <cmath>

#include "quillform/point.h"

namespace quillview {

struct DrawingHeader {
    int pdmode = 0;           // $PDMODE: the point display mode
    double pdsize = 0.0;      // $PDSIZE: the point symbol's size
    bool hasExtents = false;  // $EXTMIN and $EXTMAX both given
    point extMin{0.0, 0.0, 0.0}, extMax{0.0, 0.0, 0.0};
    double dimasz = NAN;    // $DIMASZ: the arrow size; NaN where not given
    double dimscale = NAN;  // $DIMSCALE; NaN where not given
    int measurement = 0;    // $MEASUREMENT: 0 imperial, 1 metric

    // The height of the header's extents; 0 where they are not given or
    // are not a box (an empty drawing's are written inverted).
    double ExtentHeight() const
    {
        if (!hasExtents) return 0.0;
        const double h = extMax.y - extMin.y;
        return std::isfinite(h) && h > 0.0 ? h : 0.0;
    }
};

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// Curves read from the drawing that become lines and arcs only once they are
// fitted (ELLIPSE, SPLINE, ARC and CIRCLE in a plane tilted against x-y), and
// the tally of what the fitting made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "entities/line_weights.h"
#include "fit/fit.h"

namespace quillview {

struct CurveRecord {
    std::string type;          // the DXF entity name
    std::size_t layer = 0;     // index into Drawing::layers
    std::size_t position = 0;  // elements of that layer read before it
    std::uint32_t color = 0;
    std::uint8_t weight = kDefaultWeight;  // as Element::weight
    bool isConic = false;                  // conic, else spline
    quillfit::Conic conic;
    quillfit::SplineData spline;
    quillfit::Reason invalid = quillfit::Reason::None;  // found while reading
};

struct FitTally {
    double tolerance = 0.0;             // drawing units
    std::map<std::string, int> curves;  // fitted, by entity name
    int arcs = 0, lines = 0;            // elements they became
    double deviation = 0.0;             // largest measured distance curve <-> path
    int Count() const
    {
        int n = 0;
        for (const auto& c : curves) n += c.second;
        return n;
    }
};

}  // namespace quillview

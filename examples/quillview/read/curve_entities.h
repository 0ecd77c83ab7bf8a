// SPDX-License-Identifier: GPL-2.0-or-later
// ELLIPSE, SPLINE and tilted ARC or CIRCLE as the DXF library hands them
// over, gathered into curve records for the fitting.
#pragma once

#include <dl_entities.h>

#include <string>

#include "entities/curve_records.h"

namespace quillview {

class CurveEntities {
public:
    // The start of each entity (group 0), and its groups of the spline's end
    // tangents, which come only as groups (12, 22, 32 and 13, 23, 33).
    void NextEntity();
    static constexpr bool IsTangentCode(unsigned code)
    {
        return (code >= 12 && code <= 13) || (code >= 22 && code <= 23) ||
               (code >= 32 && code <= 33);
    }
    void Pair(unsigned code, const std::string& value);

    // An arc or circle whose extrusion is not along z becomes a curve
    // record (true); otherwise false and nothing is kept.
    bool TiltedArc(const DL_ArcData& d, const quillfit::Vec3& extrusion, bool circle);
    void Ellipse(const DL_EllipseData& d, const quillfit::Vec3& extrusion);
    void BeginSpline(const DL_SplineData& d);
    void ControlPoint(const DL_ControlPointData& d);
    void Knot(const DL_KnotData& d);
    void FitPoint(const DL_FitPointData& d);

    // The record made last, moved out.
    CurveRecord Take();

private:
    struct Tangents {
        quillfit::Vec3 start, end;
        bool hasStart = false, hasEnd = false;
    };
    Tangents current_, previous_;
    CurveRecord record_;
    bool overflow_ = false;  // more points than the fitter takes: not kept
};

}  // namespace quillview

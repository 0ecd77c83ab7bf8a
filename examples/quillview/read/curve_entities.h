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
    // The start of each entity (group 0), and every group of the file: a
    // spline's end tangents come only as groups (12, 22, 32 and 13, 23, 33).
    // Pair is defined here so that the reader's look at every group costs
    // a switch, not a call.
    void NextEntity();
    void Pair(unsigned code, const std::string& value)
    {
        switch (code) {
        case 12:
            current_.start.x = Real(value);
            current_.hasStart = true;
            break;
        case 22: current_.start.y = Real(value); break;
        case 32: current_.start.z = Real(value); break;
        case 13:
            current_.end.x = Real(value);
            current_.hasEnd = true;
            break;
        case 23: current_.end.y = Real(value); break;
        case 33: current_.end.z = Real(value); break;
        default: break;
        }
    }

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
    // An ellipse whose ratio is above 1 as the same ellipse with its axes
    // swapped (ratio below 1).
    static void SwapLongAxis(quillfit::EllipseData* e);
    // A group's number; NaN when it is none.
    static double Real(const std::string& s);

    struct Tangents {
        quillfit::Vec3 start, end;
        bool hasStart = false, hasEnd = false;
    };
    Tangents current_, previous_;
    CurveRecord record_;
    bool overflow_ = false;  // more points than the fitter takes: not kept
};

}  // namespace quillview

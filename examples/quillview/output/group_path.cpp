// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/group_path.h"

#include <cmath>

namespace quillview {

namespace {

// Flattens a chained curve group into steps whose ends meet exactly, and measures the box such
// steps cover. BuildGroupPath copies the end points but only points at the library's lines and
// arcs, so the group must outlive the path. IncludeStep takes one step and grows the caller's box.
constexpr double kPi = 3.14159265358979323846;

bool Near(const point& a, const point& b, double tolerance)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= tolerance;
}

void Include(const point& p, EncircleBox* box)
{
    quillform::MergeBox(*box, EncircleBox{p.x, p.x, p.y, p.y, p.z, p.z});
}

// Is bearing q (radians) within the sweep that starts at bearing a?
bool InSweep(double a, double sweep, double q)
{
    // The angle from a to q, measured in the direction of the sweep and brought into 0 to 2 pi.
    // With a at 3/2 pi, a sweep of pi and q at 0, d is -3/2 pi, then 1/2 pi: inside.
    double d = sweep >= 0.0 ? q - a : a - q;
    d = std::fmod(d, 2.0 * kPi);
    if (d < 0.0) d += 2.0 * kPi;
    return d <= std::fabs(sweep);
}

}  // namespace

bool IsFullTurn(const CArc& arc) { return arc.m_dStAngle == arc.m_dEndAngle; }

void BuildGroupPath(const CCurveGroop& group, double closeTolerance, GroupPath* path)
{
    path->steps.clear();
    path->closed = false;
    path->leftOut = 0;
    for (POSITION pos = group.m_list.GetHeadPosition(); pos != nullptr;) {
        const auto* member = static_cast<const CBaseEl*>(group.m_list.GetNext(pos));
        PathStep step;
        if (member->m_nType == quillform::kLineType) {
            step.line = static_cast<const CLine*>(member);
            step.start = step.line->m_ptStart;
            step.end = step.line->m_ptEnd;
        } else if (member->m_nType == quillform::kArcType) {
            step.arc = static_cast<const CArc*>(member);
            step.start = step.arc->m_ptStart;
            step.end = step.arc->m_ptEnd;
        } else {
            ++path->leftOut;
            continue;
        }
        // Taken from the last step kept, so a skipped member leaves no break in the path.
        if (!path->steps.empty()) step.start = path->steps.back().end;
        path->steps.push_back(step);
    }
    if (path->steps.empty()) return;
    PathStep& last = path->steps.back();
    const point& first = path->steps.front().start;
    // A lone line stays open: within the tolerance, closing it would shrink it to a point.
    if ((path->steps.size() > 1 || last.arc != nullptr) && Near(last.end, first, closeTolerance)) {
        path->closed = true;
        last.end = first;
    }
}

void IncludeStep(const PathStep& step, EncircleBox* box)
{
    Include(step.start, box);
    Include(step.end, box);
    if (step.arc == nullptr) return;
    const CArc& a = *step.arc;
    // Only at these four bearings can the arc reach beyond its ends in x or y.
    for (int k = 0; k < 4; ++k) {
        const double q = k * (kPi / 2.0);
        if (InSweep(a.m_dStAngle, a.m_dSweep, q))
            Include(point{a.m_ptCenter.x + a.m_dRadius * std::cos(q),
                          a.m_ptCenter.y + a.m_dRadius * std::sin(q), a.m_ptCenter.z},
                    box);
    }
}

}  // namespace quillview

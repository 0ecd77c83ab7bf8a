// SPDX-License-Identifier: MIT
// Elements and groups that record their destruction, to show who deletes
// what, how often and in which order.
#pragma once

#include <cmath>
#include <vector>

#include "quillform/arc.h"
#include "quillform/curve_groop.h"
#include "quillform/line.h"
#include "quillform/npoint.h"

namespace qftest {

// Destruction log: the ids of destroyed tracked objects, in order.
inline std::vector<int>& DestroyedIds()
{
    static std::vector<int> ids;
    return ids;
}

template <typename Base>
class Tracked : public Base {
public:
    explicit Tracked(int id) : m_id(id) {}
    ~Tracked() override { DestroyedIds().push_back(m_id); }
    int id() const { return m_id; }

private:
    int m_id;
};

using TrackedLine = Tracked<CLine>;
using TrackedArc = Tracked<CArc>;
using TrackedPoint = Tracked<CNPoint>;
using TrackedGroup = Tracked<CCurveGroop>;

inline TrackedLine* NewLine(int id, point start, point end)
{
    TrackedLine* line = new TrackedLine(id);
    line->m_nType = quillform::kLineType;
    line->m_ptStart = start;
    line->m_ptEnd = end;
    return line;
}

// A counter-clockwise (code 3) or clockwise (code 2) arc about centre with its
// derived members set by GetAngle.
inline TrackedArc* NewArc(int id, point center, double radius, double startDeg, double endDeg,
                          int code = 3)
{
    TrackedArc* arc = new TrackedArc(id);
    const double k = 3.14159265358979323846 / 180.0;
    arc->m_nType = quillform::kArcType;
    arc->m_ptCenter = center;
    arc->m_dRadius = radius;
    arc->m_ptStart = point{center.x + radius * std::cos(startDeg * k),
                           center.y + radius * std::sin(startDeg * k), center.z};
    arc->m_ptEnd = point{center.x + radius * std::cos(endDeg * k),
                         center.y + radius * std::sin(endDeg * k), center.z};
    arc->m_cArcDir = static_cast<std::int8_t>(code);
    arc->GetAngle();
    return arc;
}

}  // namespace qftest

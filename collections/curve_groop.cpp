// SPDX-License-Identifier: MIT
// The curve group: a chain of lines and arcs that draw, bound and measure
// as one path. Members are told apart by their kind code alone. The view is
// read once per draw or box, not once per arc.
#include "quillform/curve_groop.h"

#include "collections/group_drawing.h"
#include "quillform/arc.h"
#include "quillform/line.h"

using quillform::kArcType;
using quillform::kLineType;

CCurveGroop::CCurveGroop() : m_list(10) {}

CCurveGroop::~CCurveGroop()
{
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CBaseEl*>(m_list.GetNext(pos));
    m_list.RemoveAll();
}

POSITION CCurveGroop::AddTail(CBaseEl* pEl) { return m_list.AddTail(pEl); }

int CCurveGroop::IsEmpty() const { return m_list.IsEmpty() ? 1 : 0; }

void CCurveGroop::draw() const
{
    quillform::ArcSegmentCounter counter;
    quillform::DrawGroup(*this, m_color, counter);
}

void CCurveGroop::redraw() const {}

EncircleBox CCurveGroop::GetBox() const
{
    quillform::ArcSegmentCounter counter;
    return quillform::GroupBox(*this, counter);
}

double CCurveGroop::GetLength() const
{
    double sum = 0.0;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CBaseEl* el = static_cast<const CBaseEl*>(m_list.GetNext(pos));
        if (el == nullptr) continue;
        if (el->m_nType == kLineType)
            sum += static_cast<const CLine*>(el)->GetLength();
        else if (el->m_nType == kArcType)
            sum += static_cast<const CArc*>(el)->GetLength();
    }
    return sum;
}

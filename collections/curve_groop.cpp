// The curve group: a chain of lines and arcs that draw, bound and measure
// as one path. Members are told apart by their kind code alone.
#include "quillform/curve_groop.h"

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

void CCurveGroop::draw()
{
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        CBaseEl* el = static_cast<CBaseEl*>(m_list.GetNext(pos));
        if (el == nullptr) continue;
        if (el->m_nType == kLineType) {
            CLine* line = static_cast<CLine*>(el);
            if (line->m_bGroupColor != 0) {
                const std::uint32_t own = line->m_color;
                line->m_color = m_color;
                line->draw();
                line->m_color = own;
            } else {
                line->draw();
            }
        } else if (el->m_nType == kArcType) {
            CArc* arc = static_cast<CArc*>(el);
            const std::uint32_t own = arc->m_color;
            arc->m_color = m_color;
            arc->draw();
            arc->m_color = own;
        }
    }
}

void CCurveGroop::redraw() const {}

EncircleBox CCurveGroop::GetBox() const
{
    // Merging into the empty box takes the first member's box whole.
    EncircleBox box = quillform::EmptyBox();
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CBaseEl* el = static_cast<const CBaseEl*>(m_list.GetNext(pos));
        if (el == nullptr) continue;
        if (el->m_nType == kLineType)
            quillform::MergeBox(box, static_cast<const CLine*>(el)->GetBox());
        else if (el->m_nType == kArcType)
            quillform::MergeBox(box, static_cast<const CArc*>(el)->GetBox());
    }
    return box;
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

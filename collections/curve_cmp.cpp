// The composite curve: a chain of curve groups that it owns.
#include "quillform/curve_cmp.h"

#include "collections/group_drawing.h"
#include "quillform/arc.h"
#include "quillform/curve_groop.h"
#include "quillform/line.h"

using quillform::kArcType;
using quillform::kLineType;

namespace {

// The point where a line or arc starts (end false) or ends (end true), into
// pt; an entry of any other kind leaves pt as it is.
void CopyEndPoint(const CBaseEl* el, bool end, point* pt)
{
    // The kind code alone selects the cast, so m_nType must agree with the object's real class.
    if (el == nullptr) return;
    if (el->m_nType == kLineType) {
        const CLine* line = static_cast<const CLine*>(el);
        *pt = end ? line->m_ptEnd : line->m_ptStart;
    } else if (el->m_nType == kArcType) {
        const CArc* arc = static_cast<const CArc*>(el);
        *pt = end ? arc->m_ptEnd : arc->m_ptStart;
    }
}

}  // namespace

// The box starts empty, which is what GetBox returns before any group has been merged.
CCurveCmp::CCurveCmp() : m_list(10), m_box(quillform::EmptyBox()) {}

CCurveCmp::~CCurveCmp() { Free(); }

// Ownership passes to the composite, and Free deletes the entry. Pass a CCurveGroop made with new,
// and add it once: the other methods cast entries to that class unchecked, and a second entry
// would be deleted twice.
void CCurveCmp::AddTail(CBaseEl* pGroup) { m_list.AddTail(pGroup); }

int CCurveCmp::IsEmpty() const { return m_list.IsEmpty() ? 1 : 0; }

void CCurveCmp::draw() const
{
    // One reading of the view serves every arc of every group.
    quillform::ArcSegmentCounter counter;
    // GetNext moves pos on before the null test, so continue cannot stall the loop.
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CCurveGroop* group = static_cast<const CCurveGroop*>(m_list.GetNext(pos));
        if (group == nullptr) continue;
        // Selection replaces the group's colour for this draw only. Lines with m_bGroupColor clear
        // still show their own colour.
        const bool selected = group->m_bySelect == quillform::kSelectedMark;
        quillform::DrawGroup(*group, selected ? quillform::kSelectionColor : group->m_color, counter);
    }
}

void CCurveCmp::redraw() const {}

EncircleBox* CCurveCmp::GetBox()
{
    if (m_list.IsEmpty()) return &m_box;
    // Merging into the empty box takes the first group's box whole.
    quillform::ArcSegmentCounter counter;
    EncircleBox box = quillform::EmptyBox();
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CCurveGroop* group = static_cast<const CCurveGroop*>(m_list.GetNext(pos));
        if (group != nullptr) quillform::MergeBox(box, quillform::GroupBox(*group, counter));
    }
    // The result points into this object, so the next call that merges groups overwrites it; copy
    // the box to keep it.
    m_box = box;
    return &m_box;
}

void CCurveCmp::FreeSel()
{
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        CBaseEl* group = static_cast<CBaseEl*>(m_list.GetNext(pos));
        // Only the exact selected mark is cleared; other values of m_bySelect stay.
        if (group != nullptr && group->m_bySelect == quillform::kSelectedMark) group->m_bySelect = 0;
    }
}

void CCurveCmp::Free()
{
    if (m_list.IsEmpty()) return;
    // The list holds bare pointers, so deleting an entry leaves its node usable, but RemoveAll
    // must follow to drop the dangling pointers. A second Free then finds an empty list and
    // returns.
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CBaseEl*>(m_list.GetNext(pos));
    m_list.RemoveAll();
}

void CCurveCmp::GetFirstPt(point* pt) const
{
    *pt = point{0.0, 0.0, 0.0};
    if (m_list.IsEmpty()) return;
    // Only the first group is consulted. If it is null or empty, or begins with another kind of
    // element, the result stays (0, 0, 0) even when later groups have points.
    const CCurveGroop* group = static_cast<const CCurveGroop*>(m_list.GetHead());
    if (group == nullptr || group->m_list.IsEmpty()) return;
    CopyEndPoint(static_cast<const CBaseEl*>(group->m_list.GetHead()), false, pt);
}

void CCurveCmp::GetEndPt(point* pt) const
{
    *pt = point{0.0, 0.0, 0.0};
    if (m_list.IsEmpty()) return;
    // Mirrors GetFirstPt: last group, last element, its end point.
    const CCurveGroop* group = static_cast<const CCurveGroop*>(m_list.GetTail());
    if (group == nullptr || group->m_list.IsEmpty()) return;
    CopyEndPoint(static_cast<const CBaseEl*>(group->m_list.GetTail()), true, pt);
}

double CCurveCmp::GetLength() const
{
    double sum = 0.0;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CCurveGroop* group = static_cast<const CCurveGroop*>(m_list.GetNext(pos));
        // Gaps between groups add nothing: groups of length 3 and 4 give 7. An arc counts as 0
        // until its GetAngle has set the sweep.
        if (group != nullptr) sum += group->GetLength();
    }
    return sum;
}

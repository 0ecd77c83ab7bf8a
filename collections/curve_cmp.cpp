// SPDX-License-Identifier: MIT
// The composite curve: a chain of curve groups that it owns. The list takes
// any CBaseEl*; entries that are not curve groups (by their runtime class)
// and null entries are passed over by every operation but Free, which
// deletes every non-null entry it was handed.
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

// The entry as a curve group; null for a null entry and for an entry whose
// runtime class is not CCurveGroop or derived from it.
const CCurveGroop* GroupAt(const void* entry)
{
    const CBaseEl* el = static_cast<const CBaseEl*>(entry);
    if (el == nullptr || !el->IsKindOf(RUNTIME_CLASS(CCurveGroop))) return nullptr;
    return static_cast<const CCurveGroop*>(el);
}

CCurveGroop* GroupAt(void* entry)
{
    return const_cast<CCurveGroop*>(GroupAt(static_cast<const void*>(entry)));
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
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CCurveGroop* group = GroupAt(m_list.GetNext(pos));
        if (group == nullptr) continue;
        const bool selected = group->m_bySelect == quillform::kSelectedMark;
        quillform::DrawGroup(*group, selected ? quillform::kSelectionColor : group->m_color,
                             counter);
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
        const CCurveGroop* group = GroupAt(m_list.GetNext(pos));
        if (group != nullptr) quillform::MergeBox(box, quillform::GroupBox(*group, counter));
    }
    m_box = box;
    return &m_box;
}

void CCurveCmp::FreeSel()
{
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        CCurveGroop* group = GroupAt(m_list.GetNext(pos));
        if (group != nullptr && group->m_bySelect == quillform::kSelectedMark)
            group->m_bySelect = 0;
    }
}

void CCurveCmp::Free()
{
    if (m_list.IsEmpty()) return;
    // Whatever was handed over is the composite's, group or not: each
    // non-null entry is deleted once, through its virtual destructor.
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CBaseEl*>(m_list.GetNext(pos));
    m_list.RemoveAll();
}

void CCurveCmp::GetFirstPt(point* pt) const
{
    *pt = point{0.0, 0.0, 0.0};
    if (m_list.IsEmpty()) return;
    const CCurveGroop* group = GroupAt(m_list.GetHead());
    if (group == nullptr || group->m_list.IsEmpty()) return;
    CopyEndPoint(static_cast<const CBaseEl*>(group->m_list.GetHead()), false, pt);
}

void CCurveCmp::GetEndPt(point* pt) const
{
    *pt = point{0.0, 0.0, 0.0};
    if (m_list.IsEmpty()) return;
    const CCurveGroop* group = GroupAt(m_list.GetTail());
    if (group == nullptr || group->m_list.IsEmpty()) return;
    CopyEndPoint(static_cast<const CBaseEl*>(group->m_list.GetTail()), true, pt);
}

double CCurveCmp::GetLength() const
{
    double sum = 0.0;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CCurveGroop* group = GroupAt(m_list.GetNext(pos));
        if (group != nullptr) sum += group->GetLength();
    }
    return sum;
}

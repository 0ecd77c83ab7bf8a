#include "collections/group_drawing.h"

#include "elements/element_color.h"
#include "elements/element_drawing.h"

namespace quillform {

namespace {

// Walks a group's entries head to tail, fetching the entry three places
// ahead: the members lie wherever the host allocated them, and a draw or box
// spends too little time on each to hide the wait for the next one.
class MemberWalk {
public:
    explicit MemberWalk(const CPtrList& list)
        : m_list(list), m_pos(list.GetHeadPosition()), m_ahead(m_pos)
    {
        for (int k = 0; k < 3 && m_ahead != nullptr; ++k) __builtin_prefetch(m_list.GetNext(m_ahead));
    }

    bool Done() const { return m_pos == nullptr; }

    const CBaseEl* Next()
    {
        if (m_ahead != nullptr) __builtin_prefetch(m_list.GetNext(m_ahead));
        return static_cast<const CBaseEl*>(m_list.GetNext(m_pos));
    }

private:
    const CPtrList& m_list;
    POSITION m_pos;
    POSITION m_ahead;
};

}  // namespace

void DrawGroup(const CCurveGroop& group, std::uint32_t colour, ArcSegmentCounter& counter)
{
    for (MemberWalk walk(group.m_list); !walk.Done();) {
        const CBaseEl* el = walk.Next();
        if (el == nullptr) continue;
        if (el->m_nType == kLineType) {
            const CLine* line = static_cast<const CLine*>(el);
            DrawLine(*line, line->m_bGroupColor != 0 ? colour : line->m_color);
        } else if (el->m_nType == kArcType) {
            const CArc* arc = static_cast<const CArc*>(el);
            const int count = counter(arc->m_dRadius, arc->m_dSweep);
            ApplyElementColor(colour);
            DrawArcStrip(*arc, count);
        }
    }
}

EncircleBox GroupBox(const CCurveGroop& group, ArcSegmentCounter& counter)
{
    // Merging into the empty box takes the first member's box whole.
    EncircleBox box = EmptyBox();
    for (MemberWalk walk(group.m_list); !walk.Done();) {
        const CBaseEl* el = walk.Next();
        if (el == nullptr) continue;
        if (el->m_nType == kLineType) {
            MergeBox(box, static_cast<const CLine*>(el)->GetBox());
        } else if (el->m_nType == kArcType) {
            const CArc* arc = static_cast<const CArc*>(el);
            MergeBox(box, ArcStripBox(*arc, counter(arc->m_dRadius, arc->m_dSweep)));
        }
    }
    return box;
}

}  // namespace quillform

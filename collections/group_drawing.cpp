// SPDX-License-Identifier: MIT
#include "collections/group_drawing.h"

#include <cstdint>

#include "elements/element_color.h"
#include "elements/element_drawing.h"

namespace quillform {

namespace {

// Walks a group's entries head to tail, fetching the entry three places
// ahead: the members lie wherever the host allocated them, and a draw or box
// spends too little time on each to hide the wait for the next one. An arc
// spans three cache lines (its end points and centre lie at its far end), a
// line two: each is fetched whole.
class MemberWalk {
public:
    explicit MemberWalk(const CPtrList& list)
        : m_list(list), m_pos(list.GetHeadPosition()), m_ahead(m_pos)
    {
        for (int k = 0; k < 3 && m_ahead != nullptr; ++k) Fetch(m_list.GetNext(m_ahead));
    }

    bool Done() const { return m_pos == nullptr; }

    const CBaseEl* Next()
    {
        if (m_ahead != nullptr) Fetch(m_list.GetNext(m_ahead));
        return static_cast<const CBaseEl*>(m_list.GetNext(m_pos));
    }

private:
    // The addresses are formed as integers: the lines past a line's end are
    // outside the object, and an entry may be null, so pointer arithmetic on
    // them would be undefined. A prefetch reads nothing, so any address is
    // harmless.
    static void Fetch(const void* member)
    {
        if (member == nullptr) return;
        const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(member);
        __builtin_prefetch(member);
        __builtin_prefetch(reinterpret_cast<const void*>(a + 64));
        __builtin_prefetch(reinterpret_cast<const void*>(a + 128));
    }

    const CPtrList& m_list;
    POSITION m_pos;
    POSITION m_ahead;
};

}  // namespace

void DrawGroup(const CCurveGroop& group, std::uint32_t color, ArcSegmentCounter& counter)
{
    for (MemberWalk walk(group.m_list); !walk.Done();) {
        const CBaseEl* el = walk.Next();
        if (el == nullptr) continue;
        if (el->m_nType == kLineType) {
            const CLine* line = static_cast<const CLine*>(el);
            DrawLine(*line, line->m_bGroupColor != 0 ? color : line->m_color);
        } else if (el->m_nType == kArcType) {
            const CArc* arc = static_cast<const CArc*>(el);
            const int count = counter(arc->m_dRadius, arc->m_dSweep);
            ApplyElementColor(color);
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

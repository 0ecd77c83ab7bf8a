#include "collections/group_drawing.h"

#include "elements/element_color.h"
#include "elements/element_drawing.h"

namespace quillform {

void DrawGroup(const CCurveGroop& group, std::uint32_t colour, ArcSegmentCounter& counter)
{
    for (POSITION pos = group.m_list.GetHeadPosition(); pos != nullptr;) {
        const CBaseEl* el = static_cast<const CBaseEl*>(group.m_list.GetNext(pos));
        // The next member is fetched while this one's calls run in the driver.
        if (pos != nullptr) __builtin_prefetch(group.m_list.GetAt(pos));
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
    for (POSITION pos = group.m_list.GetHeadPosition(); pos != nullptr;) {
        const CBaseEl* el = static_cast<const CBaseEl*>(group.m_list.GetNext(pos));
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

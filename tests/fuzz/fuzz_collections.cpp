// SPDX-License-Identifier: MIT
// A script over a composite curve and loose curve groups: AddTail of lines,
// arcs, entries of other kinds and null entries, AddTail of groups, draw,
// GetBox, FreeSel, Free, first and end points and lengths, with the
// allocator refusing at chosen moments. Everything is destroyed at the end.
#include <utility>
#include <vector>

#include "fuzz_input.h"

namespace {

using qffuzz::Input;

// Stays as the last case 15 step left it, so a refusal can span many steps. It is off while the
// composite is created and again while everything is destroyed.
bool g_refuse = false;
bool RefuseWhenAsked(std::size_t) { return !g_refuse; }

// Folds the two kinds that EndOf downcasts on to 0. A CNPoint tagged as a line would otherwise be
// read as a CLine.
std::int32_t OtherKind(Input& in)
{
    std::int32_t kind = in.Raw<std::int32_t>();
    if (kind == quillform::kLineType || kind == quillform::kArcType) kind = 0;
    return kind;
}

void FillBase(CBaseEl* el, Input& in)
{
    el->m_bySelect = in.Byte();
    el->m_color = in.Raw<std::uint32_t>();
    el->m_fWidth = static_cast<float>(in.Byte() % 8);
}

// A member for a group, or null when the allocator refuses.
CBaseEl* NewMember(std::uint8_t what, Input& in)
{
    // The remainder picks the class and whether its tag is genuine: 9 % 7 = 2 gives an arc tagged
    // as an arc, 3 gives an arc under another kind.
    switch (what % 7) {
    case 0:
    case 1: {
        CLine* line = new CLine;
        // A refused member returns before its fields are read, so the next step starts at the
        // bytes they would have used.
        if (line == nullptr) return nullptr;
        FillBase(line, in);
        line->m_nType = what % 7 == 0 ? quillform::kLineType : OtherKind(in);
        line->m_bGroupColor = in.Byte() & 1;
        line->m_ptStart = in.Point();
        line->m_ptEnd = in.Point();
        return line;
    }
    case 2:
    case 3: {
        CArc* arc = static_cast<CArc*>(CArc::CreateObject());
        if (arc == nullptr) return nullptr;
        FillBase(arc, in);
        arc->m_nType = what % 7 == 2 ? quillform::kArcType : OtherKind(in);
        arc->m_cArcDir = static_cast<std::int8_t>(in.Byte() % 5);
        arc->m_dRadius = in.Double();
        arc->m_ptCenter = in.Point();
        arc->m_ptStart = in.Point();
        arc->m_ptEnd = in.Point();
        // Only an odd byte derives the angles, so later drawing and measuring meet arcs both with
        // and without this call.
        if (in.Byte() & 1) arc->GetAngle();
        return arc;
    }
    case 4: {
        CNPoint* p = new CNPoint;
        if (p != nullptr) p->m_nType = OtherKind(in);
        return p;
    }
    case 5: {
        CBaseEl* el = static_cast<CBaseEl*>(CBaseEl::CreateObject());
        if (el != nullptr) el->m_nType = OtherKind(in);
        return el;
    }
    default: {
        // A group inside a group: another kind, carried and deleted.
        CCurveGroop* inner = new CCurveGroop;
        if (inner == nullptr) return nullptr;
        inner->m_nType = OtherKind(in);
        CLine* line = new CLine;
        if (line != nullptr) {
            line->m_nType = quillform::kLineType;
            // A null return means the group did not take the line, which must then be deleted
            // here. The inner group is returned even if it stayed empty.
            if (inner->AddTail(line) == nullptr) delete line;
        }
        return inner;
    }
    }
}

// Mirrors who owns what. A group sits in exactly one of the two vectors: those in inCmp belong to
// the composite and are only observed here, those in loose must be deleted by the script.
struct Script {
    CCurveCmp* cmp = nullptr;
    std::vector<CCurveGroop*> inCmp;  // the composite's entries, in order
    std::vector<CCurveGroop*> loose;  // groups still with the caller

    CCurveGroop* CurrentGroup()
    {
        if (loose.empty()) {
            CCurveGroop* g = new CCurveGroop;
            if (g == nullptr) return nullptr;
            loose.push_back(g);
        }
        return loose.back();
    }

    // Takes over el: afterwards it belongs to a group or is gone, so the caller must not touch it
    // again.
    void AddMember(CBaseEl* el)
    {
        CCurveGroop* g = CurrentGroup();
        if (g == nullptr || g->AddTail(el) == nullptr) delete el;  // stays with the caller
    }

    // Whether the composite took the group is judged by its count, which must grow by one or stay
    // the same. An accepted null is recorded too, keeping inCmp in step with the list; a refused
    // group returns to loose so that it is still deleted once.
    void AddGroup(CCurveGroop* g)
    {
        const int before = cmp->m_list.GetCount();
        cmp->AddTail(g);
        if (cmp->m_list.GetCount() == before + 1) {
            inCmp.push_back(g);
        } else {
            QF_CHECK(cmp->m_list.GetCount() == before);
            if (g != nullptr) loose.push_back(g);
        }
    }

    // Every colour word in the composite, to see that drawing lends and
    // returns them.
    std::vector<std::pair<CBaseEl*, std::uint32_t>> Colors() const
    {
        std::vector<std::pair<CBaseEl*, std::uint32_t>> colors;
        for (CCurveGroop* g : inCmp) {
            if (g == nullptr) continue;
            colors.emplace_back(g, g->m_color);
            // GetNext returns the current entry and advances pos, hence no step in the loop
            // header. Only direct members are visited, not those of a group inside a group.
            for (POSITION pos = g->m_list.GetHeadPosition(); pos != nullptr;) {
                CBaseEl* el = static_cast<CBaseEl*>(g->m_list.GetNext(pos));
                if (el != nullptr) colors.emplace_back(el, el->m_color);
            }
        }
        return colors;
    }

    // The start (end false) or end point of a group's head (tail) entry, as
    // the composite reports it.
    static point EndOf(const CCurveGroop* g, bool end)
    {
        point p{0.0, 0.0, 0.0};
        if (g == nullptr || g->m_list.IsEmpty()) return p;
        const CBaseEl* el =
            static_cast<const CBaseEl*>(end ? g->m_list.GetTail() : g->m_list.GetHead());
        if (el == nullptr) return p;
        // The tag alone decides the cast, which holds because NewMember gives these two kinds only
        // to real CLine and CArc objects. Other kinds keep the zero point.
        if (el->m_nType == quillform::kLineType) {
            const CLine* l = static_cast<const CLine*>(el);
            p = end ? l->m_ptEnd : l->m_ptStart;
        } else if (el->m_nType == quillform::kArcType) {
            const CArc* a = static_cast<const CArc*>(el);
            p = end ? a->m_ptEnd : a->m_ptStart;
        }
        return p;
    }

    // One byte picks the operation and the following bytes are its operands: 37 % 16 = 5 hands the
    // newest loose group to the composite.
    void Step(Input& in)
    {
        switch (in.Byte() % 16) {
        case 0: {
            CCurveGroop* g = in.Byte() & 1 ? new CCurveGroop
                                           : static_cast<CCurveGroop*>(CCurveGroop::CreateObject());
            if (g == nullptr) break;
            FillBase(g, in);
            if (in.Byte() & 1) g->m_bySelect = quillform::kSelectedMark;
            loose.push_back(g);
            break;
        }
        case 1:
        case 2:
        case 3: {
            CBaseEl* el = NewMember(in.Byte(), in);
            if (el != nullptr) AddMember(el);
            break;
        }
        case 4: {
            CCurveGroop* g = CurrentGroup();
            if (g != nullptr) g->AddTail(nullptr);
            break;
        }
        case 5:
        case 6:
            if (!loose.empty()) {
                CCurveGroop* g = loose.back();
                // Popped before the hand-over because AddGroup pushes a refused group back;
                // otherwise it would be listed twice and deleted twice.
                loose.pop_back();
                AddGroup(g);
            }
            break;
        case 7:
            if ((in.Byte() & 7) == 0) AddGroup(nullptr);
            break;
        case 8: {
            const auto before = Colors();
            cmp->draw();
            QF_CHECK(Colors() == before);
            if (!loose.empty()) {
                CCurveGroop* g = loose.back();
                g->draw();
                g->redraw();
                (void)g->GetBox();
            }
            cmp->redraw();
            break;
        }
        case 9: {
            const EncircleBox kept = cmp->m_box;
            EncircleBox* box = cmp->GetBox();
            QF_CHECK(box == &cmp->m_box);
            // With no entries, GetBox must leave the box bitwise as it was. Null entries count as
            // entries here.
            if (inCmp.empty()) QF_CHECK(qffuzz::SameBits(&kept, box, sizeof kept));
            break;
        }
        case 10: {
            std::vector<std::uint8_t> marks;
            // Marks are copied first because FreeSel overwrites them. A null entry gets a
            // placeholder so that the indices still match inCmp.
            for (CCurveGroop* g : inCmp) marks.push_back(g != nullptr ? g->m_bySelect : 0);
            cmp->FreeSel();
            for (std::size_t i = 0; i < inCmp.size(); ++i) {
                if (inCmp[i] == nullptr) continue;
                const std::uint8_t want = marks[i] == quillform::kSelectedMark ? 0 : marks[i];
                QF_CHECK(inCmp[i]->m_bySelect == want);
            }
            break;
        }
        case 11: {
            const EncircleBox kept = cmp->m_box;
            cmp->Free();
            // Dropped together with the composite's entries, or later steps would follow pointers
            // to groups it has given up.
            inCmp.clear();
            QF_CHECK(cmp->IsEmpty() == 1);
            QF_CHECK(qffuzz::SameBits(&kept, &cmp->m_box, sizeof kept));
            break;
        }
        case 12: {
            // Non-zero starting values show up a call that writes nothing where a zero point is
            // expected.
            point first{1.0, 2.0, 3.0}, last{4.0, 5.0, 6.0};
            cmp->GetFirstPt(&first);
            cmp->GetEndPt(&last);
            const point wantFirst =
                inCmp.empty() ? point{0.0, 0.0, 0.0} : EndOf(inCmp.front(), false);
            const point wantLast = inCmp.empty() ? point{0.0, 0.0, 0.0} : EndOf(inCmp.back(), true);
            // Compared as bits, so a NaN coordinate matches itself and -0 differs from +0.
            QF_CHECK(qffuzz::SameBits(&first, &wantFirst, sizeof first));
            QF_CHECK(qffuzz::SameBits(&last, &wantLast, sizeof last));
            break;
        }
        case 13: {
            (void)cmp->GetLength();
            QF_CHECK(cmp->IsEmpty() == (inCmp.empty() ? 1 : 0));
            for (CCurveGroop* g : loose) (void)g->GetLength();
            break;
        }
        case 14:
            if (!inCmp.empty()) {
                CCurveGroop* g = inCmp[in.Byte() % inCmp.size()];
                if (g != nullptr)
                    g->m_bySelect = in.Byte() & 1 ? quillform::kSelectedMark : in.Byte();
            }
            break;
        default: g_refuse = (in.Byte() & 1) != 0; break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qffuzz::EnsureGlContext();
    // The hook is installed once for the whole run; each input only switches g_refuse.
    AfxSetAllocHook(&RefuseWhenAsked);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    g_refuse = false;
    qffuzz::SetView(in);

    Script s;
    s.cmp = in.Byte() & 1 ? new CCurveCmp : static_cast<CCurveCmp*>(CCurveCmp::CreateObject());
    QF_CHECK(s.cmp != nullptr);
    QF_CHECK(s.cmp->IsEmpty() == 1);
    // The cap bounds the work per input, however long the data is.
    for (int steps = 0; !in.Empty() && steps < 256; ++steps) s.Step(in);

    g_refuse = false;
    delete s.cmp;  // frees its groups and their members
    for (CCurveGroop* g : s.loose) delete g;
    if ((in.Byte() & 0x0F) == 0) glFinish();
    return 0;
}

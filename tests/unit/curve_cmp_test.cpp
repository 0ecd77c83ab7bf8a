// SPDX-License-Identifier: MIT
// Composite curves: selection colour, the kept box, first and end points,
// lengths and ownership.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "alloc_hooks.h"
#include "gl_context.h"
#include "gl_reference.h"
#include "gl_recorder.h"
#include "quillform/quillform.h"
#include "tracked_elements.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

using qftest::DestroyedIds;
using qftest::GlCall;
using qftest::NewArc;
using qftest::NewLine;
using qftest::TrackedGroup;

// The group takes ownership of the members, so they must come from new and must not be deleted by
// the test. The group itself belongs to the caller until a composite takes it.
CCurveGroop* GroupOf(std::initializer_list<CBaseEl*> members)
{
    CCurveGroop* group = new CCurveGroop;
    for (CBaseEl* m : members) group->AddTail(m);
    return group;
}

class CurveCmpTest : public qftest::GlTest {
protected:
    void SetUp() override
    {
        qftest::GlTest::SetUp();
        // The log outlives a single test, and elements destroyed at the end of one test still add
        // their ids to it. Without the clear, the exact comparisons below would see those
        // leftovers.
        DestroyedIds().clear();
    }
};

TEST_F(CurveCmpTest, EmptyComposite)
{
    CCurveCmp cmp;
    EXPECT_EQ(cmp.IsEmpty(), 1);
    EXPECT_EQ(cmp.GetLength(), 0.0);
    point first{7, 7, 7}, end{7, 7, 7};
    cmp.GetFirstPt(&first);
    cmp.GetEndPt(&end);
    EXPECT_TRUE(SameBits(first, point{0, 0, 0}));
    EXPECT_TRUE(SameBits(end, point{0, 0, 0}));
    // The kept box has a value from the start: the empty box.
    EncircleBox* box = cmp.GetBox();
    EXPECT_EQ(box, &cmp.m_box);
    EXPECT_TRUE(SameBits(*box, quillform::EmptyBox()));
    qftest::GlRecording rec;
    cmp.draw();
    cmp.FreeSel();
    cmp.Free();
    cmp.redraw();
    EXPECT_TRUE(rec.calls().empty());
}

// The selected group's arc and lent line draw in yellow, its own-colour line
// in its own colour; the group's colour is back afterwards. An unselected
// group (mark 1) draws in its own colour.
TEST_F(CurveCmpTest, SelectedGroupDrawsInTheSelectionColor)
{
    CCurveCmp cmp;
    CArc* arc = NewArc(1, {300, 300, 0}, 40, 0, 180);
    CLine* lent = NewLine(2, {0, 0, 0}, {50, 0, 0});
    lent->m_bGroupColor = 1;
    CLine* own = NewLine(3, {50, 0, 0}, {50, 50, 0});
    own->m_color = 0x000000FF;
    own->m_bGroupColor = 0;
    CCurveGroop* selected = GroupOf({arc, lent, own});
    selected->m_color = 0x0000FF00;
    selected->m_bySelect = quillform::kSelectedMark;
    CLine* plainLine = NewLine(4, {0, 100, 0}, {10, 100, 0});
    plainLine->m_bGroupColor = 1;
    CCurveGroop* plain = GroupOf({plainLine});
    plain->m_color = 0x00FF0000;
    plain->m_bySelect = 1;
    cmp.AddTail(selected);
    cmp.AddTail(plain);

    qftest::GlRecording rec;
    cmp.draw();
    const auto colors = rec.Of(GlCall::kColor3f);
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(qftest::ColorOf(colors[0]), qftest::ExpectedRgb(0x0000FFFF));
    EXPECT_EQ(qftest::ColorOf(colors[1]), qftest::ExpectedRgb(0x0000FFFF));
    EXPECT_EQ(qftest::ColorOf(colors[2]), qftest::ExpectedRgb(0x000000FF));
    EXPECT_EQ(qftest::ColorOf(colors[3]), qftest::ExpectedRgb(0x00FF0000));
    EXPECT_EQ(selected->m_color, 0x0000FF00u);
    EXPECT_EQ(plain->m_color, 0x00FF0000u);
    EXPECT_EQ(arc->m_color, 0x0000FF00u);
    EXPECT_EQ(own->m_color, 0x000000FFu);

    cmp.FreeSel();
    EXPECT_EQ(selected->m_bySelect, 0);
    EXPECT_EQ(plain->m_bySelect, 1);
    EXPECT_EQ(arc->m_bySelect, 0);
}

// The same mark is put on the composite, its group and the group's line, so that a FreeSel
// reaching one level too high or too low shows up.
TEST_F(CurveCmpTest, FreeSelTouchesOnlyTheGroupsMarks)
{
    CCurveCmp cmp;
    cmp.m_bySelect = quillform::kSelectedMark;
    CLine* line = NewLine(1, {0, 0, 0}, {1, 0, 0});
    line->m_bySelect = quillform::kSelectedMark;
    CCurveGroop* group = GroupOf({line});
    group->m_bySelect = quillform::kSelectedMark;
    cmp.AddTail(group);
    cmp.FreeSel();
    EXPECT_EQ(group->m_bySelect, 0);
    EXPECT_EQ(line->m_bySelect, quillform::kSelectedMark);
    EXPECT_EQ(cmp.m_bySelect, quillform::kSelectedMark);
}

TEST_F(CurveCmpTest, BoxIsKeptAtOneAddressAndSurvivesFree)
{
    CCurveCmp cmp;
    cmp.AddTail(GroupOf({NewLine(1, {0, 0, 0}, {1, 2, 0})}));
    cmp.AddTail(GroupOf({NewLine(2, {-1, 0, 0}, {0, 5, 3})}));
    EncircleBox* box = cmp.GetBox();
    EXPECT_EQ(box, &cmp.m_box);
    EXPECT_TRUE(SameBits(*box, EncircleBox{1, -1, 5, 0, 3, 0}));
    EXPECT_EQ(cmp.GetBox(), box);

    cmp.Free();
    EXPECT_EQ(cmp.GetBox(), box);
    EXPECT_TRUE(SameBits(*box, EncircleBox{1, -1, 5, 0, 3, 0}));
}

// An empty group merges as nothing, at the head and in the middle.
TEST_F(CurveCmpTest, EmptyGroupsDoNotDisturbTheBox)
{
    for (int emptyAt : {0, 1, 2}) {
        SCOPED_TRACE(emptyAt);
        CCurveCmp cmp;
        CCurveGroop* groups[2] = {GroupOf({NewLine(1, {0, 0, 0}, {1, 2, 0})}),
                                  GroupOf({NewLine(2, {-1, 0, 0}, {0, 5, 3})})};
        int next = 0;
        for (int slot = 0; slot < 3; ++slot)
            cmp.AddTail(slot == emptyAt ? new CCurveGroop : groups[next++]);
        EXPECT_TRUE(SameBits(*cmp.GetBox(), EncircleBox{1, -1, 5, 0, 3, 0}));
    }
}

TEST_F(CurveCmpTest, FirstAndEndPointsComeFromTheEndEntriesOnly)
{
    CCurveCmp cmp;
    cmp.AddTail(GroupOf({NewLine(1, {1, 2, 3}, {4, 5, 6}), NewArc(2, {0, 0, 0}, 1, 0, 90)}));
    cmp.AddTail(GroupOf({NewArc(3, {0, 0, 0}, 1, 90, 180), NewLine(4, {7, 8, 9}, {10, 11, 12})}));
    point first, end;
    cmp.GetFirstPt(&first);
    cmp.GetEndPt(&end);
    EXPECT_TRUE(SameBits(first, point{1, 2, 3}));
    EXPECT_TRUE(SameBits(end, point{10, 11, 12}));

    // Arcs at the ends give their own start and end points.
    CCurveCmp arcs;
    CArc* a = NewArc(5, {0, 0, 0}, 2, 30, 60);
    CArc* b = NewArc(6, {0, 0, 0}, 2, 120, 150);
    arcs.AddTail(GroupOf({a}));
    arcs.AddTail(GroupOf({b}));
    arcs.GetFirstPt(&first);
    arcs.GetEndPt(&end);
    EXPECT_TRUE(SameBits(first, a->m_ptStart));
    EXPECT_TRUE(SameBits(end, b->m_ptEnd));
}

TEST_F(CurveCmpTest, EndPointsOfEmptyOrOtherEntriesAreZero)
{
    struct Case {
        const char* what;
        bool emptyHead;
        bool pointAtEnds;
        bool nullGroups;
    };
    for (const Case& c : {Case{"empty head and tail groups", true, false, false},
                          Case{"points at the ends", false, true, false},
                          Case{"null groups at the ends", false, false, true}}) {
        SCOPED_TRACE(c.what);
        CCurveCmp cmp;
        if (c.emptyHead) cmp.AddTail(new CCurveGroop);
        if (c.pointAtEnds) cmp.AddTail(GroupOf({new CNPoint, NewLine(1, {1, 1, 1}, {2, 2, 2})}));
        if (c.nullGroups) cmp.AddTail(nullptr);
        cmp.AddTail(GroupOf({NewLine(2, {3, 3, 3}, {4, 4, 4})}));
        if (c.emptyHead) cmp.AddTail(new CCurveGroop);
        if (c.pointAtEnds) cmp.AddTail(GroupOf({NewLine(3, {5, 5, 5}, {6, 6, 6}), new CNPoint}));
        if (c.nullGroups) cmp.AddTail(nullptr);
        point first{9, 9, 9}, end{9, 9, 9};
        cmp.GetFirstPt(&first);
        cmp.GetEndPt(&end);
        EXPECT_TRUE(SameBits(first, point{0, 0, 0}));
        EXPECT_TRUE(SameBits(end, point{0, 0, 0}));
        // Null entries are passed over by every operation.
        EXPECT_EQ(cmp.GetLength(), std::sqrt(3.0) * (c.pointAtEnds ? 3 : 1));
        cmp.draw();
        cmp.GetBox();
        cmp.FreeSel();
    }
}

// The list takes any CBaseEl*. An entry that is not a curve group, even one
// whose first members happen to look like a group's list, is passed over
// by every operation and deleted once with the composite.
TEST_F(CurveCmpTest, EntriesThatAreNotGroupsArePassedOverAndDeletedOnce)
{
    struct Case {
        const char* what;
        CBaseEl* (*make)();
    };
    const Case cases[] = {
        {"line",
         [] {
             return static_cast<CBaseEl*>(NewLine(50, {-100, -100, -100}, {100, 100, 100}));
         }},
        {"arc",
         [] {
             return static_cast<CBaseEl*>(NewArc(50, {0, 0, 0}, 500, 0, 90));
         }},
        {"point", [] { return static_cast<CBaseEl*>(new qftest::TrackedPoint(50)); }},
        {"composite", [] { return static_cast<CBaseEl*>(new qftest::Tracked<CCurveCmp>(50)); }},
        {"bare element", [] { return static_cast<CBaseEl*>(new qftest::Tracked<CBaseEl>(50)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DestroyedIds().clear();
        {
            CCurveCmp cmp;
            CBaseEl* head = c.make();
            head->m_bySelect = quillform::kSelectedMark;
            CBaseEl* tail = c.make();
            cmp.AddTail(head);
            CCurveGroop* group = new TrackedGroup(1);
            group->AddTail(NewLine(2, {1, 2, 3}, {4, 6, 3}));
            group->m_bySelect = quillform::kSelectedMark;
            cmp.AddTail(group);
            cmp.AddTail(tail);

            EXPECT_EQ(cmp.GetLength(), 5.0);
            EXPECT_TRUE(SameBits(*cmp.GetBox(), group->GetBox()));
            point first{9, 9, 9}, end{9, 9, 9};
            cmp.GetFirstPt(&first);
            cmp.GetEndPt(&end);
            EXPECT_TRUE(SameBits(first, point{0, 0, 0}));
            EXPECT_TRUE(SameBits(end, point{0, 0, 0}));

            // Only the group's line is drawn, in the selection colour.
            qftest::GlRecording rec;
            cmp.draw();
            ASSERT_EQ(rec.Of(GlCall::kVertex3d).size(), 2u);
            EXPECT_EQ(head->m_color, quillform::kDefaultColor);

            cmp.FreeSel();
            EXPECT_EQ(group->m_bySelect, 0);
            EXPECT_EQ(head->m_bySelect, quillform::kSelectedMark);

            cmp.Free();
            EXPECT_EQ(DestroyedIds(), (std::vector<int>{50, 1, 2, 50}));
            EXPECT_EQ(cmp.IsEmpty(), 1);
            cmp.AddTail(c.make());
        }
        // The destructor deletes what was added after Free, once.
        EXPECT_EQ(DestroyedIds(), (std::vector<int>{50, 1, 2, 50, 50}));
    }
}

// Boxes merge field by field: a max field takes the later value unless the
// kept one is strictly greater, a min field unless it is strictly less. So a
// later NaN is taken, a kept NaN gives way, and a later signed zero replaces
// the other zero; in a group (member by member) and in a composite (group by
// group) alike.
TEST_F(CurveCmpTest, BoxMergingWithNonNumbersAndSignedZeros)
{
    const double nan = std::nan("");
    struct Case {
        double first, second;  // each a one-point line, every field this value
        double max, min;       // the merged max and min fields
    };
    const Case cases[] = {
        {+0.0, -0.0, -0.0, -0.0}, {-0.0, +0.0, +0.0, +0.0}, {1.0, nan, nan, nan},
        {nan, 1.0, 1.0, 1.0},     {2.0, 1.0, 2.0, 1.0},     {1.0, 2.0, 2.0, 1.0},
    };
    auto expect = [](const EncircleBox& box, const Case& c) {
        EXPECT_TRUE(SameBits(box.xmax, c.max));
        EXPECT_TRUE(SameBits(box.xmin, c.min));
        EXPECT_TRUE(SameBits(box.ymax, c.max));
        EXPECT_TRUE(SameBits(box.ymin, c.min));
        EXPECT_TRUE(SameBits(box.zmax, c.max));
        EXPECT_TRUE(SameBits(box.zmin, c.min));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        const point p1{c.first, c.first, c.first};
        const point p2{c.second, c.second, c.second};
        {
            SCOPED_TRACE("group");
            CCurveGroop group;
            group.AddTail(NewLine(1, p1, p1));
            group.AddTail(NewLine(2, p2, p2));
            expect(group.GetBox(), c);
        }
        {
            SCOPED_TRACE("composite");
            CCurveCmp cmp;
            cmp.AddTail(GroupOf({NewLine(1, p1, p1)}));
            cmp.AddTail(GroupOf({NewLine(2, p2, p2)}));
            expect(*cmp.GetBox(), c);
        }
    }
}

TEST_F(CurveCmpTest, LengthIsTheSumOfTheGroups)
{
    CCurveCmp cmp;
    CCurveGroop* a = GroupOf({NewLine(1, {0, 0, 0}, {3, 4, 0}), NewArc(2, {0, 0, 0}, 2, 0, 270)});
    CCurveGroop* b = GroupOf({NewLine(3, {0, 0, 0}, {0, 0, 2})});
    cmp.AddTail(a);
    cmp.AddTail(new CCurveGroop);
    cmp.AddTail(b);
    // The brackets repeat the order in which the groups are summed, with 0.0 for the empty one.
    // Floating-point addition is not associative, so another order could differ in the last bit.
    EXPECT_EQ(cmp.GetLength(), ((0.0 + a->GetLength()) + 0.0) + b->GetLength());
}

// Free deletes the two groups and their six elements once each, head to
// tail; the composite is then empty and usable, and its destruction after
// Free deletes nothing again.
TEST_F(CurveCmpTest, FreeDeletesEveryGroupAndElementOnce)
{
    CCurveCmp* cmp = new CCurveCmp;
    for (int g = 0; g < 2; ++g) {
        TrackedGroup* group = new TrackedGroup(100 + g);
        for (int e = 0; e < 3; ++e) group->AddTail(NewLine(10 * g + e, {0, 0, 0}, {1, 0, 0}));
        cmp->AddTail(group);
    }
    cmp->Free();
    // A tracked group logs itself as its destruction begins, before the
    // group part deletes its members.
    EXPECT_EQ(DestroyedIds(), (std::vector<int>{100, 0, 1, 2, 101, 10, 11, 12}));
    EXPECT_EQ(cmp->IsEmpty(), 1);

    DestroyedIds().clear();
    cmp->AddTail(GroupOf({NewLine(7, {1, 1, 1}, {2, 2, 2})}));
    point first;
    cmp->GetFirstPt(&first);
    EXPECT_TRUE(SameBits(first, point{1, 1, 1}));
    delete cmp;
    EXPECT_EQ(DestroyedIds(), std::vector<int>{7});
}

TEST_F(CurveCmpTest, DestructionFreesTheGroups)
{
    {
        // The inner block makes the destructor run before the log is checked, this time without a
        // call to Free.
        CCurveCmp cmp;
        TrackedGroup* group = new TrackedGroup(1);
        group->AddTail(NewLine(2, {0, 0, 0}, {1, 0, 0}));
        cmp.AddTail(group);
    }
    EXPECT_EQ(DestroyedIds(), (std::vector<int>{1, 2}));
}

// The drawing calls of a composite without the view queries.
std::vector<GlCall> DrawingCalls(const qftest::GlRecording& rec)
{
    std::vector<GlCall> out;
    for (const GlCall& c : rec.calls())
        if (c.kind != GlCall::kGetDoublev && c.kind != GlCall::kGetIntegerv) out.push_back(c);
    return out;
}

bool SameCalls(const std::vector<GlCall>& a, const std::vector<GlCall>& b)
{
    // Equal sizes must be established first, since the loop indexes b by the length of a.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].mode != b[i].mode ||
            std::memcmp(a[i].f, b[i].f, sizeof a[i].f) != 0 ||
            std::memcmp(a[i].v, b[i].v, sizeof a[i].v) != 0)
            return false;
    }
    return true;
}

// A composite reads the view once per draw and per box, and gives exactly
// the calls and the box its elements give when each is drawn alone in its
// lent colour.
TEST_F(CurveCmpTest, ViewIsReadOnceAndEveryCallIsTheElementsOwn)
{
    CCurveCmp cmp;
    std::vector<CArc*> arcs;
    for (int g = 0; g < 4; ++g) {
        CCurveGroop* group = new CCurveGroop;
        group->m_color = 0x00102030u * static_cast<std::uint32_t>(g + 1);
        group->m_bySelect = g == 2 ? quillform::kSelectedMark : 0;
        for (int e = 0; e < 3; ++e) {
            CArc* arc = NewArc(g * 10 + e, {100.0 * g, 50.0 * e, 0.5 * e}, 5.0 + 30 * e, 15 * e,
                               200 - 20 * g, e == 1 ? 2 : 3);
            arcs.push_back(arc);
            group->AddTail(arc);
            CLine* line = NewLine(100 + g * 10 + e, {1.0 * g, 2.0 * e, 0}, {3.0 * g, -4.0 * e, 1});
            line->m_bGroupColor = static_cast<std::uint8_t>(e % 2);
            line->m_color = 0x00ABCDEFu;
            group->AddTail(line);
        }
        cmp.AddTail(group);
    }
    for (double zoom : {1.0, 0.2, 25.0}) {
        SCOPED_TRACE(zoom);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-400 / zoom, 400 / zoom, -300 / zoom, 300 / zoom, -10, 10);

        qftest::GlRecording together;
        cmp.draw();
        EXPECT_EQ(together.Of(GlCall::kGetIntegerv).size(), 2u);  // one ScreenToWorld pair

        qftest::GlRecording alone;
        EncircleBox box = quillform::EmptyBox();
        for (POSITION gp = cmp.m_list.GetHeadPosition(); gp != nullptr;) {
            CCurveGroop* group = static_cast<CCurveGroop*>(cmp.m_list.GetNext(gp));
            const std::uint32_t color = group->m_bySelect == quillform::kSelectedMark
                                            ? quillform::kSelectionColor
                                            : group->m_color;
            for (POSITION ep = group->m_list.GetHeadPosition(); ep != nullptr;) {
                CBaseEl* el = static_cast<CBaseEl*>(group->m_list.GetNext(ep));
                const std::uint32_t own = el->m_color;
                if (el->m_nType == quillform::kArcType) {
                    el->m_color = color;
                    static_cast<CArc*>(el)->draw();
                    quillform::MergeBox(box, static_cast<CArc*>(el)->GetBox());
                } else {
                    if (static_cast<CLine*>(el)->m_bGroupColor) el->m_color = color;
                    static_cast<CLine*>(el)->draw();
                    quillform::MergeBox(box, static_cast<CLine*>(el)->GetBox());
                }
                el->m_color = own;
            }
        }
        EXPECT_TRUE(SameCalls(DrawingCalls(together), DrawingCalls(alone)));

        qftest::GlRecording boxing;
        EXPECT_TRUE(SameBits(*cmp.GetBox(), box));
        EXPECT_EQ(boxing.Of(GlCall::kGetIntegerv).size(), 2u);
    }
}

TEST_F(CurveCmpTest, AddTailWithoutStorageLeavesTheGroupWithTheCaller)
{
    CCurveCmp cmp;
    CCurveGroop* group = new TrackedGroup(1);
    {
        // Refusal is limited to this block, so that the checks and the delete afterwards run with
        // a working allocator.
        qftest::RefuseAllocations refuse;
        cmp.AddTail(group);
    }
    EXPECT_EQ(cmp.IsEmpty(), 1);
    // The composite must not have kept the pointer, otherwise its own destructor would delete the
    // group a second time.
    delete group;
    EXPECT_EQ(DestroyedIds(), std::vector<int>{1});
}

}  // namespace

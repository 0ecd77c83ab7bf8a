// SPDX-License-Identifier: MIT
// Curve groups: colour lending, boxes, lengths and ownership.
#include <GL/gl.h>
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
#include "same_bits.h"
#include "tracked_elements.h"

namespace {

using qftest::DestroyedIds;
using qftest::GlCall;
using qftest::NewArc;
using qftest::NewLine;

// Builds groups from lines, arcs, points and null entries, then checks what a group returns and
// what it sends to OpenGL. Drawing is checked by opening a recorder before draw and reading the
// calls it captured. Elements made with an id write it to one shared log when destroyed, so
// ownership is read from the ids in that log and their order. Boxes go through the helper below,
// which compares bits, so +0.0 and -0.0 count as different, and on failure prints both boxes as
// max then min for x, y and z.
void ExpectSameBox(const EncircleBox& a, const EncircleBox& b)
{
    EXPECT_TRUE(qftest::SameBits(a, b))
        << a.xmax << ' ' << a.xmin << ' ' << a.ymax << ' ' << a.ymin << ' ' << a.zmax << ' '
        << a.zmin << " vs " << b.xmax << ' ' << b.xmin << ' ' << b.ymax << ' ' << b.ymin << ' '
        << b.zmax << ' ' << b.zmin;
}

class CurveGroopTest : public qftest::GlTest {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so that one has to be called by hand. The log
        // outlives a single test: without the clear, ids from an earlier test would show up in the
        // exact lists compared below.
        qftest::GlTest::SetUp();
        DestroyedIds().clear();
    }
};

TEST_F(CurveGroopTest, NewGroupIsEmptyWithBaseDefaults)
{
    CCurveGroop group;
    EXPECT_EQ(group.IsEmpty(), 1);
    EXPECT_EQ(group.GetLength(), 0.0);
    EXPECT_EQ(group.m_color, 0x0000FF00u);
    EXPECT_EQ(group.m_bySelect, 0);
    EXPECT_EQ(group.m_fWidth, 1.0f);
    qftest::GlRecording rec;
    group.draw();
    group.redraw();
    EXPECT_TRUE(rec.calls().empty());
    // An empty group gives the empty box, not a box of zeros, which would wrongly stand for a
    // point at the origin. It is read after the call check, so the empty recording speaks for draw
    // and redraw alone.
    ExpectSameBox(group.GetBox(), quillform::EmptyBox());
}

TEST_F(CurveGroopTest, AddTailReturnsEachEntrysPosition)
{
    CCurveGroop group;
    CLine* a = NewLine(1, {0, 0, 0}, {1, 0, 0});
    CLine* b = NewLine(2, {1, 0, 0}, {2, 0, 0});
    POSITION pa = group.AddTail(a);
    POSITION pb = group.AddTail(b);
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(group.IsEmpty(), 0);
    EXPECT_EQ(group.m_list.GetNext(pa), a);
    // GetNext returns the entry at a position and moves that position on in place. After reading
    // a, pa has become the position of b; after reading b at the tail, pb is null, which is how a
    // walk over the list ends.
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(group.m_list.GetNext(pb), b);
    EXPECT_EQ(pb, nullptr);
}

TEST_F(CurveGroopTest, AddTailWithoutStorageLeavesTheElementWithTheCaller)
{
    CCurveGroop group;
    CLine* line = NewLine(1, {0, 0, 0}, {1, 0, 0});
    {
        // The line is allocated before this scope opens, so only the list's own storage can be
        // refused. A null position is the caller's sign that the group did not take the element
        // and that deleting it is still the caller's job.
        qftest::RefuseAllocations refuse;
        EXPECT_EQ(group.AddTail(line), nullptr);
    }
    EXPECT_EQ(group.IsEmpty(), 1);
    delete line;
    // One entry, written by the delete above, shows that the failed AddTail did not destroy the
    // line itself.
    EXPECT_EQ(DestroyedIds(), std::vector<int>{1});
}

// The group colour goes to arcs always and to lines whose m_bGroupColor is
// set; every member has its own colour back afterwards, and keeps its width.
TEST_F(CurveGroopTest, DrawLendsTheGroupColorAndPutsItBack)
{
    CCurveGroop group;
    group.m_color = 0x0000FF00;
    CLine* own = NewLine(1, {0, 0, 0}, {10, 0, 0});
    own->m_color = 0x000000FF;
    own->m_bGroupColor = 0;
    own->m_fWidth = 3.0f;
    CLine* lent = NewLine(2, {10, 0, 0}, {20, 0, 0});
    lent->m_color = 0x000000FF;
    lent->m_bGroupColor = 1;
    CArc* arc = NewArc(3, {100, 100, 0}, 50, 0, 90);
    arc->m_color = 0x00FF0000;
    arc->m_fWidth = 2.0f;
    CNPoint* other = new CNPoint;  // kind 0: passed over
    group.AddTail(own);
    group.AddTail(lent);
    group.AddTail(other);
    group.AddTail(arc);

    qftest::GlRecording rec;
    group.draw();

    const auto colors = rec.Of(GlCall::kColor3f);
    // Four members give three colour calls because the point draws nothing. ASSERT stops the test
    // on another count, since the indexing below would otherwise read past the end.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(qftest::ColorOf(colors[0]), qftest::ExpectedRgb(0x000000FF));
    EXPECT_EQ(qftest::ColorOf(colors[1]), qftest::ExpectedRgb(0x0000FF00));
    EXPECT_EQ(qftest::ColorOf(colors[2]), qftest::ExpectedRgb(0x0000FF00));
    const auto widths = rec.Of(GlCall::kLineWidth);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[0].f[0], 3.0f);
    EXPECT_EQ(widths[1].f[0], 1.0f);
    EXPECT_EQ(widths[2].f[0], 2.0f);
    const auto begins = rec.Of(GlCall::kBegin);
    ASSERT_EQ(begins.size(), 3u);
    EXPECT_EQ(begins[0].mode, static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(begins[2].mode, static_cast<GLenum>(GL_LINE_STRIP));

    EXPECT_EQ(own->m_color, 0x000000FFu);
    EXPECT_EQ(lent->m_color, 0x000000FFu);
    EXPECT_EQ(arc->m_color, 0x00FF0000u);
    EXPECT_EQ(group.m_color, 0x0000FF00u);

    // The last element's colour and width stay current.
    GLfloat current[4];
    // GL_CURRENT_COLOR writes four floats, alpha included, so the array needs four places though
    // three are compared. The arc is the tail, so the colour left behind is the lent group green,
    // not the arc's own.
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(current[0], 0.0f);
    EXPECT_EQ(current[1], 1.0f);
    EXPECT_EQ(current[2], 0.0f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);
}

TEST_F(CurveGroopTest, BoxOfTwoLinesInEitherOrder)
{
    // Fields run xmax, xmin, ymax, ymin, zmax, zmin. Line a spans x 0 to 1 and y 0 to 2 at z 0;
    // line b spans x -1 to 0, y 0 to 5 and z 0 to 3. Merged, that is x -1 to 1, y 0 to 5, z 0 to
    // 3, whichever line comes first.
    const EncircleBox expected{1, -1, 5, 0, 3, 0};
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        CCurveGroop group;
        CLine* a = NewLine(1, {0, 0, 0}, {1, 2, 0});
        CLine* b = NewLine(2, {-1, 0, 0}, {0, 5, 3});
        group.AddTail(swapped ? b : a);
        group.AddTail(swapped ? a : b);
        ExpectSameBox(group.GetBox(), expected);
    }
}

TEST_F(CurveGroopTest, EntriesOfOtherKindsAndNullEntriesGiveNoBoxAndNoLength)
{
    CCurveGroop group;
    CNPoint* head = new CNPoint;
    // The point lies far outside both lines and at the head, so a box that started from the first
    // entry whatever its kind would show 100 in its max fields.
    head->m_pt = point{100, 100, 100};
    group.AddTail(head);
    group.AddTail(nullptr);
    group.AddTail(NewLine(1, {0, 0, 0}, {1, 2, 0}));
    group.AddTail(NewLine(2, {-1, 0, 0}, {0, 5, 3}));
    ExpectSameBox(group.GetBox(), EncircleBox{1, -1, 5, 0, 3, 0});
    // The lines' differences are (1, 2, 0) and (1, 5, 3), so the lengths are the roots of 1 + 4 =
    // 5 and 1 + 25 + 9 = 35.
    EXPECT_EQ(group.GetLength(), std::sqrt(5.0) + std::sqrt(35.0));
    qftest::GlRecording rec;
    group.draw();
    EXPECT_EQ(rec.Of(GlCall::kBegin).size(), 2u);
}

// Hosts write the kind codes as numbers: 101 is a line, 102 an arc.
TEST_F(CurveGroopTest, KindCodesAreTheNumbers101And102)
{
    static_assert(quillform::kLineType == 101, "the line's kind code");
    static_assert(quillform::kArcType == 102, "the arc's kind code");
    CCurveGroop group;
    CLine* line = NewLine(1, {0, 0, 0}, {3, 4, 0});
    line->m_nType = 101;
    CArc* arc = NewArc(2, {10, 0, 0}, 2, 0, 90);
    arc->m_nType = 102;
    group.AddTail(line);
    group.AddTail(arc);
    // The comparison has no tolerance, so the expected sum is written from 0.0 in list order;
    // adding doubles in another order can round differently.
    EXPECT_EQ(group.GetLength(), 0.0 + 5.0 + arc->GetLength());
    qftest::GlRecording rec;
    group.draw();
    const std::vector<GlCall> begins = rec.Of(GlCall::kBegin);
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_EQ(begins[0].mode, static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(begins[1].mode, static_cast<GLenum>(GL_LINE_STRIP));
}

// Real lines and arcs whose kind code is neither 101 nor 102 are carried and
// deleted but neither drawn, bounded nor measured: the code alone decides,
// not the class, and neither kind is the fallback for the other.
TEST_F(CurveGroopTest, LinesAndArcsOfAnyOtherKindCodeArePassedOver)
{
    // The last two codes catch a comparison on a narrowed value: 101 + 256 = 357 has 101 in its
    // low byte, and 102 + 65536 = 65638 has 102 in its low 16 bits. -101 catches a dropped sign.
    for (std::int32_t code : {0, 1, 100, 103, -101, 101 + 256, 102 + 65536}) {
        SCOPED_TRACE(code);
        DestroyedIds().clear();
        {
            CCurveGroop group;
            // The miscoded arc and line are much larger than the valid line and sit at z -50 and
            // 90, so counting either would change the length and the box. They stand at head and
            // tail, around the one member that counts.
            CArc* arc = NewArc(1, {0, 0, -50}, 1000, 0, 270);
            arc->m_nType = code;
            CLine* line = NewLine(2, {-500, -500, 90}, {500, 500, 90});
            line->m_nType = code;
            group.AddTail(arc);
            group.AddTail(NewLine(3, {0, 0, 0}, {3, 4, 0}));
            group.AddTail(line);
            EXPECT_EQ(group.GetLength(), 5.0);
            ExpectSameBox(group.GetBox(), EncircleBox{3, 0, 4, 0, 0, 0});
            qftest::GlRecording rec;
            group.draw();
            EXPECT_EQ(rec.Of(GlCall::kBegin).size(), 1u);
            EXPECT_EQ(rec.Vertices().size(), 2u);
        }
        // The log follows list order, not id order: the arc, the valid line, then the miscoded
        // line.
        EXPECT_EQ(DestroyedIds(), (std::vector<int>{1, 3, 2}));
    }
}

// An arc's box is that of the strip it draws, so the group's box is the
// extremes of the recorded vertices, whatever the view.
TEST_F(CurveGroopTest, BoxOfArcsFollowsTheDrawnVertices)
{
    CCurveGroop group;
    group.AddTail(NewArc(1, {400, 300, 0}, 120, 10, 170));
    group.AddTail(NewArc(2, {400, 300, 0}, 80, 200, 330, 2));
    group.AddTail(NewArc(3, {200, 100, 2}, 30, 0, 0));
    for (double zoom : {1.0, 0.05, 40.0}) {
        SCOPED_TRACE(zoom);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The view stays centred on (400, 300) while its size changes. At zoom 40 it covers only x
        // 390 to 410, so the first two arcs lie outside it; their vertices are still recorded,
        // because the recorder sees calls, not pixels. Draw and GetBox must run under the same
        // view to be comparable.
        glOrtho(400 - 400 / zoom, 400 + 400 / zoom, 300 - 300 / zoom, 300 + 300 / zoom, -10, 10);
        qftest::GlRecording rec;
        group.draw();
        const EncircleBox box = group.GetBox();
        // Each vertex is merged as a box whose max and min are equal, starting from the empty box,
        // so the result owes nothing to the group's own merging.
        EncircleBox drawn = quillform::EmptyBox();
        for (const qftest::Vertex& v : rec.Vertices())
            quillform::MergeBox(drawn, EncircleBox{v.x, v.x, v.y, v.y, v.z, v.z});
        EXPECT_EQ(box.xmax, drawn.xmax);
        EXPECT_EQ(box.xmin, drawn.xmin);
        EXPECT_EQ(box.ymax, drawn.ymax);
        EXPECT_EQ(box.ymin, drawn.ymin);
        // The third arc lies at z 2 and the other two at z 0, which fixes the z range without
        // looking at the strip.
        EXPECT_EQ(box.zmax, 2.0);
        EXPECT_EQ(box.zmin, 0.0);
    }
}

TEST_F(CurveGroopTest, LengthAddsLinesAndArcs)
{
    CCurveGroop group;
    group.AddTail(NewLine(1, {0, 0, 0}, {3, 4, 0}));
    CArc* arc = NewArc(2, {10, 0, 0}, 2, 0, 90);
    group.AddTail(arc);
    EXPECT_EQ(group.GetLength(), 0.0 + 5.0 + arc->GetLength());
}

TEST_F(CurveGroopTest, DestructionDeletesEveryMemberOnceHeadFirst)
{
    {
        CCurveGroop* group = new CCurveGroop;
        group->AddTail(NewLine(1, {0, 0, 0}, {1, 0, 0}));
        group->AddTail(NewArc(2, {0, 0, 0}, 1, 0, 90));
        group->AddTail(new qftest::TrackedPoint(3));
        // The null entry must get through destruction too; it leaves no id in the log.
        group->AddTail(nullptr);
        delete group;
    }
    EXPECT_EQ(DestroyedIds(), (std::vector<int>{1, 2, 3}));

    DestroyedIds().clear();
    {
        CCurveGroop empty;
    }
    EXPECT_TRUE(DestroyedIds().empty());
}

TEST_F(CurveGroopTest, FactoryMakesAnEmptyGroup)
{
    CObject* object = CCurveGroop::CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), &CCurveGroop::classCCurveGroop);
    EXPECT_EQ(static_cast<CCurveGroop*>(object)->IsEmpty(), 1);
    delete object;
    // Refusal starts after the first object is deleted and lasts to the end of the test. The
    // factory then returns null, so its callers have to check the result.
    qftest::RefuseAllocations refuse;
    EXPECT_EQ(CCurveGroop::CreateObject(), nullptr);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Bad inputs that the interface lets through and that no other test file
// covers: arcs used before GetAngle, lines and collections with coordinates
// that are not numbers or are infinite, and arcs with a negative radius.
// Each case checks what the call gives, not only that it survives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gl_context.h"
#include "gl_recorder.h"
#include "quillform/quillform.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class Robustness : public qftest::GlTest {};

// Every normalising function fails the same way on a vector that is not a
// number or whose length is infinite: the zero vector and 0.
TEST(RobustnessVectors, NormalisingFunctionsFailOnNonNumbersAndInfinities)
{
    const point zero{0.0, 0.0, 0.0};
    for (double bad : {kNaN, -kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        double x = 1.0, y = bad, z = 2.0;
        EXPECT_EQ(Normalize3(&x, &y, &z), 0);
        EXPECT_TRUE(x == 0.0 && y == 0.0 && z == 0.0);

        const point from{0.0, 0.0, 0.0}, to{bad, 1.0, 0.0};
        point dir{7.0, 7.0, 7.0};
        EXPECT_EQ(UnitDirection(&from, &to, &dir), 0);
        EXPECT_TRUE(SameBits(dir, zero));

        // (1, 0, 0) x (0, bad, 1): components bad * 1 and the like.
        const point a{1.0, 0.0, 0.0}, b{0.0, bad, 1.0};
        point n{7.0, 7.0, 7.0};
        EXPECT_EQ(UnitCross(&a, &b, &n), 0);
        EXPECT_TRUE(SameBits(n, zero));
    }
}

// A host that sets the geometry and the code but never calls GetAngle: the
// derived members keep the constructor's zeros, so the arc has no sweep.
TEST_F(Robustness, ArcUsedBeforeGetAngle)
{
    CArc arc;
    arc.m_nType = quillform::kArcType;
    arc.m_cArcDir = 3;
    arc.m_dRadius = 100.0;
    arc.m_ptCenter = point{400.0, 300.0, 0.0};
    arc.m_ptStart = point{500.0, 300.0, 0.0};
    arc.m_ptEnd = point{400.0, 400.0, 0.0};

    // One chord of no length: the start point, then the start turned by 0.
    {
        qftest::GlRecording rec;
        arc.draw();
        const std::vector<qftest::Vertex> v = rec.Vertices();
        ASSERT_EQ(v.size(), 2u);
        for (const qftest::Vertex& p : v) {
            EXPECT_EQ(p.x, 500.0);
            EXPECT_EQ(p.y, 300.0);
            EXPECT_EQ(p.z, 0.0);
        }
    }
    const EncircleBox box = arc.GetBox();
    EXPECT_EQ(box.xmax, 500.0);
    EXPECT_EQ(box.xmin, 500.0);
    EXPECT_EQ(box.ymax, 300.0);
    EXPECT_EQ(box.ymin, 300.0);
    EXPECT_EQ(arc.GetLength(), 0.0);
    EXPECT_TRUE(SameBits(arc.GetStUnitVector(), point{0, 0, 0}));
    EXPECT_TRUE(SameBits(arc.GetEndUnitVector(), point{0, 0, 0}));

    // Both bearings read 0 but the sweep is still 0: not a full turn. Only
    // the point at bearing 0 is on it; the rest of the circle and anything
    // off it are not.
    const point atStart{500.0, 300.0, 0.0}, onCircle{400.0, 200.0, 0.0},
        offCircle{400.0, 300.0, 0.0};
    EXPECT_EQ(arc.PtOnArc(&atStart), 1);
    EXPECT_EQ(arc.PtOnArc(&onCircle), 0);
    EXPECT_EQ(arc.PtOnArc(&offCircle), 0);

    int count = -1;
    point* pts = ArcToPoints(&arc, &count, 0.1);
    ASSERT_NE(pts, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(SameBits(pts[0], arc.m_ptStart));
    EXPECT_TRUE(SameBits(pts[1], arc.m_ptEnd));
    ::operator delete(pts);

    // A group measures and bounds it the same way.
    CCurveGroop group;
    CArc* member = new CArc;
    member->m_nType = quillform::kArcType;
    member->m_cArcDir = 2;
    member->m_dRadius = 5.0;
    member->m_ptStart = point{5.0, 0.0, 1.0};
    ASSERT_NE(group.AddTail(member), nullptr);
    EXPECT_EQ(group.GetLength(), 0.0);
    const EncircleBox gbox = group.GetBox();
    EXPECT_EQ(gbox.xmax, 5.0);
    EXPECT_EQ(gbox.xmin, 5.0);
    EXPECT_EQ(gbox.zmax, 1.0);
    EXPECT_EQ(gbox.zmin, 0.0);  // the centre's z
}

// A line whose end is not a number or infinite: the length follows the
// arithmetic, the direction fails to the zero vector, no ordinary point
// is on it, and drawing passes the coordinates through unchanged.
TEST_F(Robustness, LineWithNonNumberOrInfiniteEnd)
{
    for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        CLine line;
        line.m_nType = quillform::kLineType;
        line.m_ptStart = point{1.0, 2.0, 3.0};
        line.m_ptEnd = point{bad, 2.0, 3.0};

        if (std::isnan(bad))
            EXPECT_TRUE(std::isnan(line.GetLength()));
        else
            EXPECT_EQ(line.GetLength(), kInf);
        EXPECT_TRUE(SameBits(line.GetUnitVector(), point{0, 0, 0}));
        const point mid{5.0, 2.0, 3.0};
        EXPECT_EQ(line.PtOnLine(&mid), 0);
        // The start ball still holds.
        EXPECT_EQ(line.PtOnLine(&line.m_ptStart), 1);

        // Each box field takes the end that wins the comparison; a NaN
        // coordinate never wins, so x comes from the start.
        const EncircleBox box = line.GetBox();
        if (std::isnan(bad)) {
            EXPECT_TRUE(std::isnan(box.xmax));
            EXPECT_TRUE(std::isnan(box.xmin));
        } else {
            EXPECT_EQ(box.xmax, bad > 0 ? kInf : 1.0);
            EXPECT_EQ(box.xmin, bad > 0 ? 1.0 : -kInf);
        }
        EXPECT_EQ(box.ymax, 2.0);

        qftest::GlRecording rec;
        line.draw();
        const std::vector<qftest::Vertex> v = rec.Vertices();
        ASSERT_EQ(v.size(), 2u);
        EXPECT_TRUE(SameBits(v[1].x, bad));
    }
}

// Collections whose members have coordinates that are not numbers: draw,
// box, length and end points complete, lent colours come back, and the
// composite's box follows the merge rule (a NaN field is taken, then
// replaced by the next group's value because no comparison with it holds).
TEST_F(Robustness, CollectionsWithNonNumberMembers)
{
    CCurveCmp cmp;
    CCurveGroop* bad = new CCurveGroop;
    CLine* nanLine = new CLine;
    nanLine->m_nType = quillform::kLineType;
    nanLine->m_bGroupColor = 1;
    nanLine->m_color = 0x000000FF;
    nanLine->m_ptStart = point{kNaN, kNaN, kNaN};
    nanLine->m_ptEnd = point{kNaN, kNaN, kNaN};
    ASSERT_NE(bad->AddTail(nanLine), nullptr);
    CArc* nanArc = new CArc;
    nanArc->m_nType = quillform::kArcType;
    nanArc->m_color = 0x00FF0000;
    nanArc->m_cArcDir = 3;
    nanArc->m_dRadius = kNaN;
    nanArc->m_ptCenter = point{kInf, 0.0, 0.0};
    nanArc->m_ptStart = point{kNaN, 0.0, 0.0};
    nanArc->m_ptEnd = point{0.0, kNaN, 0.0};
    nanArc->GetAngle();
    ASSERT_NE(bad->AddTail(nanArc), nullptr);
    bad->m_bySelect = quillform::kSelectedMark;
    cmp.AddTail(bad);

    CCurveGroop* good = new CCurveGroop;
    CLine* line = new CLine;
    line->m_nType = quillform::kLineType;
    line->m_ptStart = point{0.0, 0.0, 0.0};
    line->m_ptEnd = point{1.0, 2.0, 3.0};
    ASSERT_NE(good->AddTail(line), nullptr);
    cmp.AddTail(good);
    ASSERT_EQ(cmp.m_list.GetCount(), 2);

    cmp.draw();
    EXPECT_EQ(nanLine->m_color, 0x000000FFu);
    EXPECT_EQ(nanArc->m_color, 0x00FF0000u);
    EXPECT_EQ(bad->m_color, quillform::kDefaultColor);

    const EncircleBox* box = cmp.GetBox();
    EXPECT_EQ(box->xmax, 1.0);
    EXPECT_EQ(box->xmin, 0.0);
    EXPECT_EQ(box->ymax, 2.0);
    EXPECT_EQ(box->ymin, 0.0);
    EXPECT_EQ(box->zmax, 3.0);
    EXPECT_EQ(box->zmin, 0.0);

    EXPECT_TRUE(std::isnan(cmp.GetLength()));
    point first{}, last{};
    cmp.GetFirstPt(&first);
    cmp.GetEndPt(&last);
    EXPECT_TRUE(std::isnan(first.x));
    EXPECT_TRUE(SameBits(last, point{1.0, 2.0, 3.0}));
}

// A negative radius: one chord (the start and the start turned by the
// whole sweep), a box over those two points, a negative length as the
// formula gives it, and no point on the arc.
TEST_F(Robustness, ArcWithNegativeRadius)
{
    CArc arc;
    arc.m_nType = quillform::kArcType;
    arc.m_cArcDir = 3;
    arc.m_dRadius = -10.0;
    arc.m_ptCenter = point{0.0, 0.0, 0.0};
    arc.m_ptStart = point{10.0, 0.0, 0.0};
    arc.m_ptEnd = point{0.0, 10.0, 0.0};
    arc.GetAngle();

    qftest::GlRecording rec;
    arc.draw();
    EXPECT_EQ(rec.Vertices().size(), 2u);
    EXPECT_TRUE(rec.Of(qftest::GlCall::kGetDoublev).empty());  // the view is not read
    const EncircleBox box = arc.GetBox();
    const std::vector<qftest::Vertex> v = rec.Vertices();
    EXPECT_EQ(box.xmax, std::fmax(v[0].x, v[1].x));
    EXPECT_EQ(box.ymax, std::fmax(v[0].y, v[1].y));
    EXPECT_EQ(arc.GetLength(), -10.0 * arc.m_dSweep);
    for (const point& p : {arc.m_ptStart, arc.m_ptCenter, point{0.0, -10.0, 0.0}})
        EXPECT_EQ(arc.PtOnArc(&p), 0);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The chord count of an arc: the 20-pixel rule, its cap, the 30-degree
// floor, and the inputs no host should pass but some will.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "elements/arc_segment_count.h"
#include "gl_context.h"
#include "gl_reference.h"
#include "gl_recorder.h"

namespace {

using qftest::GlCall;
using quillform::ArcSegmentCount;
using quillform::ArcSegmentCountForWidth;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kPi = std::acos(-1.0);

// The count rule restated: n from the arc's length in units of 20 pixels
// (1000 from q = 999 on, and when c is 0, negative or not a number), m the
// whole 30-degree steps with the 12-digit pi, capped at 1000; the larger.
long RefCount(double radius, double sweep, double width20)
{
    if (radius < 0.0 || radius != radius || sweep != sweep) return 1;
    const double c = width20 / radius;
    long n = 1000;
    if (c > 0.0) {
        const double q = std::fabs(sweep) / c;
        n = q >= 999.0 ? 1000 : static_cast<long>(std::floor(q)) + 1;
    }
    const double steps = std::fabs(sweep) * 1.9098593171026184;
    const long m = steps >= 1000.0 ? 1000 : static_cast<long>(std::floor(steps));
    return n > m ? n : m;
}

// The chord count include/quillform/arc.h gives for CArc::draw(), and inputs beyond it.
TEST(ArcSegmentCount, DocumentedAndHardenedEdges)
{
    struct Case {
        double radius, sweep, width;
        int count;
    };
    const double tiny = std::ldexp(1.0, -10);  // c = 2^-10 keeps q exact
    const Case cases[] = {
        {-1.0, 1.0, 20.0, 1},  // negative radius
        {-kInf, 1.0, 20.0, 1},
        {kNaN, 1.0, 20.0, 1},
        {1.0, kNaN, 20.0, 1},
        {100.0, 0.0, 20.0, 1},          // empty sweep, c > 0
        {100.0, kPi / 2, 20.0, 8},      // q = 7.85
        {1.0, 999 * tiny, tiny, 1000},  // q = 999 exactly
        {1.0, 998.5 * tiny, tiny, 999},
        {1.0, 998 * tiny, tiny, 999},
        {1.0, 997.75 * tiny, tiny, 998},
        {1.0, 1.0, 1e-12, 1000},     // q = 1e12, beyond 32 bits
        {1e300, 6.0, 1e-300, 1000},  // c = 0 by underflow
        {kInf, 1.0, 20.0, 1000},     // c = 0
        {100.0, 1.0, 0.0, 1000},     // 20 pixels without x extent
        {0.0, 0.0, 0.0, 1000},       // c = 0 / 0
        {100.0, 1.0, kNaN, 1000},
        {0.0, 0.1, 20.0, 1},  // c infinite: q = 0
        {0.0, 6.28318530718, 20.0, 12},
        {1.0, 1.0, kInf, 1},
        {1.0, 6.28318530718, 1e9, 12},  // far out: a full turn of 2 PI
        {1.0, -6.28318530718, 1e9, 12},
        {1.0, kPi, 1e9, 5},  // pi as atan2 gives it: 5.99999... steps
        {1.0, kPi / 2, 1e9, 2},
        {1.0, 500.0, 1e9, 954},   // the floor is not capped below 1000
        {1.0, 600.0, 1e9, 1000},  // a garbage sweep is capped
        {1.0, -1e300, 1e9, 1000},
        {1.0, kInf, 1e9, 1000},
        {1.0, -kInf, 20.0, 1000},
        {kInf, kInf, 20.0, 1000},  // q = inf / inf
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "radius " << c.radius << " sweep " << c.sweep << " width " << c.width);
        EXPECT_EQ(ArcSegmentCountForWidth(c.radius, c.sweep, c.width), c.count);
        EXPECT_EQ(RefCount(c.radius, c.sweep, c.width), c.count);
    }
}

TEST(ArcSegmentCount, SweepOfInputsMatchesTheRestatedRule)
{
    std::vector<double> radii = {0.0, 1e-9, 0.5,  1.0,  3.0,  10.0, 99.5,
                                 1e3, 1e6,  1e12, kInf, -0.5, kNaN};
    std::vector<double> widths = {0.0,  1e-12,        0.02, 1.0,  2.0, 19.99,
                                  20.0, 20.000000447, 1e4,  kInf, kNaN};
    std::vector<double> sweeps = {0.0, kNaN, kInf, 1e300, 523.0, 524.0};
    for (int i = -400; i <= 400; ++i) sweeps.push_back(i * (6.28318530718 / 200.0));
    for (double r : radii)
        for (double w : widths)
            for (double s : sweeps) {
                const int got = ArcSegmentCountForWidth(r, s, w);
                ASSERT_EQ(got, RefCount(r, s, w)) << r << " " << s << " " << w;
                ASSERT_GE(got, 1);
                ASSERT_LE(got, quillform::kMaxArcSegments);
            }
}

class ArcSegmentCountView : public qftest::GlTest {};

using qftest::DirectWidth20;

void SetOrtho(double width, double height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(ArcSegmentCountView, ReadsTwoProbesThroughTheCurrentView)
{
    EXPECT_NEAR(quillform::TwentyPixelWorldWidth(), 20.0, 1e-5);
    EXPECT_EQ(quillform::TwentyPixelWorldWidth(), DirectWidth20());
    {
        qftest::GlRecording rec;
        EXPECT_EQ(ArcSegmentCount(100.0, kPi / 2), 8);
        const std::vector<GlCall>& calls = rec.calls();
        ASSERT_EQ(calls.size(), 6u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(calls[3 * i].mode, static_cast<GLenum>(GL_MODELVIEW_MATRIX));
            EXPECT_EQ(calls[3 * i + 1].mode, static_cast<GLenum>(GL_PROJECTION_MATRIX));
            EXPECT_EQ(calls[3 * i + 2].kind, GlCall::kGetIntegerv);
            EXPECT_EQ(calls[3 * i + 2].mode, static_cast<GLenum>(GL_VIEWPORT));
        }
    }
    // Counts that need no view do not read it.
    const double noView[][2] = {{-1.0, 1.0}, {kNaN, 1.0}, {1.0, kNaN}, {-kInf, kInf}};
    for (const auto& rs : noView) {
        qftest::GlRecording rec;
        EXPECT_EQ(ArcSegmentCount(rs[0], rs[1]), 1);
        EXPECT_TRUE(rec.calls().empty());
    }
}

TEST_F(ArcSegmentCountView, FollowsZoom)
{
    struct Case {
        double viewWidth;  // world width of the 800-pixel viewport
        double radius, sweep;
        int count;
    };
    const Case cases[] = {
        {800.0, 100.0, 2 * kPi, 32},
        {800.0, 10.0, 6.28318530718, 12},
        {800.0, 10.0, 2 * kPi, 11},  // 2 pi is below the 12-digit 2 PI: 11.99999... steps
        {800.0, 3000.0, 2 * kPi, 943},
        {800.0, 6000.0, 2 * kPi, 1000},
        {80.0, 100.0, kPi / 2, 79},
        {80.0, 10.0, 2 * kPi, 32},
        // Zoomed in until q passes the range of a 32-bit integer.
        {8e-7, 1e3, 2 * kPi, 1000},
        // Zoomed far out: only the 30-degree floor is left.
        {8e7, 1.0, 6.28318530718, 12},
        {8e7, 1.0, kPi, 5},
        {8e7, 1.0, kPi / 2, 2},
        {8e7, 1.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "view " << c.viewWidth << " radius " << c.radius << " sweep " << c.sweep);
        SetOrtho(c.viewWidth, c.viewWidth * 0.75);
        EXPECT_EQ(ArcSegmentCount(c.radius, c.sweep), c.count);
        EXPECT_EQ(ArcSegmentCount(c.radius, c.sweep), RefCount(c.radius, c.sweep, DirectWidth20()));
    }
}

// GLU refuses a singular view and writes nothing; the probes start at zero,
// so 20 pixels have no x extent and the count is 1000 (radius 0: 0 / 0, also
// 1000). A negative radius still needs no view.
TEST_F(ArcSegmentCountView, SingularViewGivesTheCap)
{
    const GLdouble zeros[16] = {};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(zeros);
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(quillform::TwentyPixelWorldWidth(), 0.0);
    EXPECT_EQ(ArcSegmentCount(100.0, 1.0), 1000);
    EXPECT_EQ(ArcSegmentCount(0.0, 1.0), 1000);
    EXPECT_EQ(ArcSegmentCount(-1.0, 1.0), 1);
}

}  // namespace

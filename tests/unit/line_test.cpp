// SPDX-License-Identifier: MIT
// The line element: geometry queries, the hit test and drawing into the
// real context, with the calls recorded.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "gl_context.h"
#include "gl_reference.h"
#include "gl_recorder.h"
#include "quillform/line.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

using qftest::GlCall;

// A line set up as a host sets one (elements cannot be copied).
struct HostLine : CLine {
    HostLine(point s, point e)
    {
        m_nType = 101;
        m_ptStart = s;
        m_ptEnd = e;
    }
};

TEST(LineElement, ConstructorZeroesBothPoints)
{
    CLine l;
    EXPECT_TRUE(SameBits(l.m_ptStart, point{0.0, 0.0, 0.0}));
    EXPECT_TRUE(SameBits(l.m_ptEnd, point{0.0, 0.0, 0.0}));
    EXPECT_EQ(l.m_bGroupColor, 0);
    EXPECT_EQ(l.m_color, 0x0000FF00u);
    EXPECT_EQ(l.m_fWidth, 1.0f);
}

// The length, direction and box include/quillform/line.h gives for CLine.
TEST(LineElement, DocumentedGeometry)
{
    const HostLine unit({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(unit.GetLength(), 1.0);
    EXPECT_TRUE(SameBits(unit.GetUnitVector(), point{1.0, 0.0, 0.0}));
    const EncircleBox b = unit.GetBox();
    EXPECT_EQ(b.xmax, 1.0);
    EXPECT_EQ(b.xmin, 0.0);
    EXPECT_EQ(b.ymax, 0.0);
    EXPECT_EQ(b.ymin, 0.0);
    EXPECT_EQ(b.zmax, 0.0);
    EXPECT_EQ(b.zmin, 0.0);

    // Each extreme from whichever end holds it.
    for (bool swapped : {false, true}) {
        const point p{3, -1, 2}, q{1, 4, 2};
        const EncircleBox c = swapped ? HostLine(q, p).GetBox() : HostLine(p, q).GetBox();
        EXPECT_EQ(c.xmax, 3.0);
        EXPECT_EQ(c.xmin, 1.0);
        EXPECT_EQ(c.ymax, 4.0);
        EXPECT_EQ(c.ymin, -1.0);
        EXPECT_EQ(c.zmax, 2.0);
        EXPECT_EQ(c.zmin, 2.0);
    }

    const HostLine dot({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(dot.GetLength(), 0.0);
    EXPECT_TRUE(SameBits(dot.GetUnitVector(), point{0.0, 0.0, 0.0}));

    // The length must exceed 1e-9 for a direction.
    EXPECT_TRUE(SameBits(HostLine({0, 0, 0}, {5e-10, 0, 0}).GetUnitVector(), point{0, 0, 0}));
    EXPECT_TRUE(SameBits(HostLine({0, 0, 0}, {1e-9, 0, 0}).GetUnitVector(), point{0, 0, 0}));
    EXPECT_TRUE(SameBits(HostLine({2, 2, 2}, {2, 0, 2}).GetUnitVector(), point{0, -1, 0}));
}

// Length with the squares added z, y, x and the direction by multiplying with
// the reciprocal of the length, both restated and compared to the last bit
// over random segments. The sample must contain segments where adding in
// x, y, z order gives another length, or the order is not being checked.
TEST(LineElement, LengthAndDirectionFollowTheirFormulasBitwise)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(-1e3, 1e3);
    int orderMatters = 0;
    for (int i = 0; i < 20000; ++i) {
        const point s{coord(rng), coord(rng), coord(rng)};
        const point e{coord(rng), coord(rng), coord(rng)};
        const HostLine l(s, e);

        const double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
        const double len = std::sqrt(dz * dz + dy * dy + dx * dx);
        ASSERT_TRUE(SameBits(l.GetLength(), len)) << i;
        if (!SameBits(len, std::sqrt(dx * dx + dy * dy + dz * dz))) ++orderMatters;

        const double xyz = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double r = 1.0 / xyz;
        ASSERT_TRUE(SameBits(l.GetUnitVector(), point{dx * r, dy * r, dz * r})) << i;

        const EncircleBox b = l.GetBox();
        ASSERT_EQ(b.xmax, std::fmax(s.x, e.x));
        ASSERT_EQ(b.xmin, std::fmin(s.x, e.x));
        ASSERT_EQ(b.ymax, std::fmax(s.y, e.y));
        ASSERT_EQ(b.ymin, std::fmin(s.y, e.y));
        ASSERT_EQ(b.zmax, std::fmax(s.z, e.z));
        ASSERT_EQ(b.zmin, std::fmin(s.z, e.z));
    }
    EXPECT_GT(orderMatters, 0);
}

TEST(LineElement, PtOnLineCases)
{
    struct Case {
        point s, e, p;
        int hit;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0.25, 0, 0}, 1},
        {{0, 0, 0}, {1, 0, 0}, {0.5, 2e-5, 0}, 1},       // inside the spindle
        {{0, 0, 0}, {1, 0, 0}, {0.5, 3e-5, 0}, 0},       // outside it
        {{0, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, 0},          // on the extension
        {{0, 0, 0}, {1, 0, 0}, {-6e-10, 0, 0}, 1},       // start ball
        {{0, 0, 0}, {1, 0, 0}, {1.0 + 6e-10, 0, 0}, 1},  // end ball
        {{0, 0, 0}, {1, 0, 0}, {-2e-9, 0, 0}, 0},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 1},
        {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 2e-5}, 1},  // the spindle is round, z too
        {{0, 0, 0}, {0, 0, 0}, {4e-10, 0, 0}, 1},   // a point-sized line
        {{0, 0, 0}, {0, 0, 0}, {2e-9, 0, 0}, 0},
        // Length 100: the spindle reaches sqrt(100 * 5e-10) = 2.236e-4.
        {{0, 0, 0}, {100, 0, 0}, {50, 2.2e-4, 0}, 1},
        {{0, 0, 0}, {100, 0, 0}, {50, 2.3e-4, 0}, 0},
        {{0, 0, 0}, {1, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, 0}, 0},
        {{0, 0, 0}, {1, 0, 0}, {std::numeric_limits<double>::infinity(), 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "p = (" << c.p.x << ", " << c.p.y << ", " << c.p.z
                                          << ") on the line to x = " << c.e.x);
        const HostLine l(c.s, c.e);
        EXPECT_EQ(l.PtOnLine(&c.p), c.hit);
        // Reversing the line changes nothing.
        EXPECT_EQ(HostLine(c.e, c.s).PtOnLine(&c.p), c.hit);
    }
    EXPECT_EQ(HostLine({0, 0, 0}, {1, 0, 0}).PtOnLine(nullptr), 0);
}

// The edge of the spindle: bisect the offset from the middle of a line of
// length 2 for the last point whose distances add up to at most 1e-9 over
// the length (restating the distance as the library sums it), and check both
// sides of that edge.
TEST(LineElement, PtOnLineSpindleEdge)
{
    const HostLine m({0, 0, 0}, {2, 0, 0});
    auto excess = [&](double y) {
        const double d = std::sqrt(1.0 + y * y + 0.0);  // to either end
        return (d + d) - m.GetLength();
    };
    double lo = 0.0, hi = 1e-4;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (excess(mid) <= 1e-9 ? lo : hi) = mid;
    }
    ASSERT_LE(excess(lo), 1e-9);
    ASSERT_GT(excess(hi), 1e-9);
    const point in{1.0, lo, 0.0}, out{1.0, hi, 0.0};
    EXPECT_EQ(m.PtOnLine(&in), 1);
    EXPECT_EQ(m.PtOnLine(&out), 0);
}

class LineDraw : public qftest::GlTest {};

TEST_F(LineDraw, EmitsOneSegmentStartFirstInItsColorAndWidth)
{
    HostLine l({1.5, -2.25, 0.125}, {-7.0, 3.0, -0.5});
    l.m_color = 0x00336699;
    l.m_fWidth = 2.5f;

    qftest::GlRecording rec;
    l.draw();
    const std::vector<GlCall>& calls = rec.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, GlCall::kColor3f);
    const std::array<float, 3> ref = qftest::ExpectedRgb(0x00336699);
    EXPECT_EQ(std::memcmp(calls[0].f, ref.data(), sizeof ref), 0);
    EXPECT_EQ(calls[1].kind, GlCall::kLineWidth);
    EXPECT_EQ(calls[1].f[0], 2.5f);
    EXPECT_EQ(calls[2].kind, GlCall::kBegin);
    EXPECT_EQ(calls[2].mode, 1u);  // GL_LINES
    EXPECT_EQ(calls[3].kind, GlCall::kVertex3d);
    EXPECT_EQ(calls[3].v[0], 1.5);
    EXPECT_EQ(calls[3].v[1], -2.25);
    EXPECT_EQ(calls[3].v[2], 0.125);
    EXPECT_EQ(calls[4].kind, GlCall::kVertex3d);
    EXPECT_EQ(calls[4].v[0], -7.0);
    EXPECT_EQ(calls[4].v[1], 3.0);
    EXPECT_EQ(calls[4].v[2], -0.5);
    EXPECT_EQ(calls[5].kind, GlCall::kEnd);

    // The colour and width stay current after glEnd.
    GLfloat color[4], width = 0.0f;
    glGetFloatv(GL_CURRENT_COLOR, color);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(std::memcmp(color, ref.data(), sizeof ref), 0);
    EXPECT_EQ(width, 2.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // redraw issues nothing and the line is unchanged.
    rec.Clear();
    l.redraw();
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(l.m_color, 0x00336699u);
}

// The colours include/quillform/line.h gives for CLine::draw(), on the words base_el.h names.
TEST_F(LineDraw, ColorRuleForTheDocumentedWords)
{
    struct Case {
        std::uint32_t word;
        float r, g, b;
    };
    const float half = qftest::ExpectedRgb(0x80)[0];
    const Case cases[] = {
        {0x0000FF00, 0, 1, 0}, {0x0000FFFF, 1, 1, 0},          {0x000000FF, 1, 0, 0},
        {0x00FF0000, 0, 0, 1}, {0x00808080, half, half, half}, {0x00000000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        HostLine l({0, 0, 0}, {1, 1, 0});
        l.m_color = c.word;
        qftest::GlRecording rec;
        l.draw();
        const std::vector<GlCall> colors = rec.Of(GlCall::kColor3f);
        ASSERT_EQ(colors.size(), 1u);
        EXPECT_EQ(colors[0].f[0], c.r);
        EXPECT_EQ(colors[0].f[1], c.g);
        EXPECT_EQ(colors[0].f[2], c.b);
        GLfloat state[4];
        glGetFloatv(GL_CURRENT_COLOR, state);
        EXPECT_EQ(state[0], c.r);
        EXPECT_EQ(state[1], c.g);
        EXPECT_EQ(state[2], c.b);
    }
    EXPECT_NEAR(half, 0.50196f, 1e-5f);

    // Every byte value in every channel, against the restated rule.
    for (std::uint32_t v = 0; v < 256; ++v) {
        const std::uint32_t word = v | ((255 - v) << 8) | (((v * 7) & 0xFF) << 16);
        HostLine l({0, 0, 0}, {1, 1, 0});
        l.m_color = word;
        qftest::GlRecording rec;
        l.draw();
        const std::array<float, 3> ref = qftest::ExpectedRgb(word);
        ASSERT_EQ(std::memcmp(rec.Of(GlCall::kColor3f).at(0).f, ref.data(), sizeof ref), 0) << word;
    }
}

}  // namespace

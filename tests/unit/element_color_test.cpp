// SPDX-License-Identifier: MIT
// The element colour rule: a colour word 0x00BBGGRR becomes glColor3f of its
// bytes, each times the double nearest 1/255 and rounded once to float.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "elements/element_color.h"
#include "gl_context.h"
#include "gl_reference.h"
#include "gl_recorder.h"
#include "quillform/line.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

using qftest::GlCall;

// One channel as the rule forms it: the blue channel of (byte << 16), which
// the rule takes without a mask.
float Channel(std::uint32_t byte) { return qftest::ExpectedRgb(byte << 16)[2]; }

struct Rgb {
    float r, g, b;
};

Rgb Expected(std::uint32_t word)
{
    const std::array<float, 3> rgb = qftest::ExpectedRgb(word);
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

class ElementColor : public qftest::GlTest {
protected:
    // The one glColor3f that the rule issues for word.
    static GlCall Applied(std::uint32_t word)
    {
        qftest::GlRecording rec;
        quillform::ApplyElementColor(word);
        EXPECT_EQ(rec.calls().size(), 1u);
        if (rec.calls().empty()) return GlCall{GlCall::kEnd};
        EXPECT_EQ(rec.calls()[0].kind, GlCall::kColor3f);
        return rec.calls()[0];
    }
};

// The colours include/quillform/line.h gives for draw(), on the words base_el.h names.
TEST_F(ElementColor, DocumentedWords)
{
    struct Case {
        std::uint32_t word;
        float r, g, b;
    };
    const float half = Channel(0x80);  // 128/255 as the rule forms it
    const Case cases[] = {
        {0x0000FF00, 0.0f, 1.0f, 0.0f},  // default green
        {0x0000FFFF, 1.0f, 1.0f, 0.0f},  // selection yellow
        {0x000000FF, 1.0f, 0.0f, 0.0f}, {0x00FF0000, 0.0f, 0.0f, 1.0f},
        {0x00808080, half, half, half}, {0x00000000, 0.0f, 0.0f, 0.0f},
        {0x00FFFFFF, 1.0f, 1.0f, 1.0f},
    };
    EXPECT_NEAR(half, 128.0 / 255.0, 1e-7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        const GlCall call = Applied(c.word);
        EXPECT_TRUE(SameBits(call.f[0], c.r)) << call.f[0];
        EXPECT_TRUE(SameBits(call.f[1], c.g)) << call.f[1];
        EXPECT_TRUE(SameBits(call.f[2], c.b)) << call.f[2];
    }
}

TEST_F(ElementColor, EveryByteOfEveryChannel)
{
    for (std::uint32_t v = 0; v < 256; ++v) {
        // Three different bytes at once, so that a swapped channel shows.
        const std::uint32_t word = v | (((v * 7u) & 0xFFu) << 8) | (((v * 13u + 5u) & 0xFFu) << 16);
        const Rgb want = Expected(word);
        const GlCall call = Applied(word);
        ASSERT_TRUE(SameBits(call.f[0], want.r)) << std::hex << word;
        ASSERT_TRUE(SameBits(call.f[1], want.g)) << std::hex << word;
        ASSERT_TRUE(SameBits(call.f[2], want.b)) << std::hex << word;
    }
}

TEST_F(ElementColor, BlueTakesEverythingAboveTheGreenByte)
{
    // The top byte is zero in every colour word the library is given; the
    // blue shift has no mask, so anything there goes into blue.
    const GlCall call = Applied(0x01FF0000);
    EXPECT_TRUE(SameBits(call.f[0], 0.0f));
    EXPECT_TRUE(SameBits(call.f[1], 0.0f));
    EXPECT_TRUE(SameBits(call.f[2], Channel(0x1FF)));
}

TEST_F(ElementColor, LineDrawLeavesItsColorCurrent)
{
    const std::uint32_t words[] = {0x0000FF00, 0x0000FFFF, 0x000000FF, 0x00FF0000, 0x00808080, 0};
    for (std::uint32_t word : words) {
        SCOPED_TRACE(::testing::Message() << std::hex << word);
        CLine line;
        line.m_color = word;
        line.m_ptStart = point{100.0, 100.0, 0.0};
        line.m_ptEnd = point{200.0, 150.0, 0.0};
        {
            qftest::GlRecording rec;
            line.draw();
            // The colour is set before the segment begins.
            ASSERT_FALSE(rec.calls().empty());
            EXPECT_EQ(rec.calls().front().kind, GlCall::kColor3f);
        }
        const Rgb want = Expected(word);
        GLfloat current[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        EXPECT_TRUE(SameBits(current[0], want.r)) << current[0];
        EXPECT_TRUE(SameBits(current[1], want.g)) << current[1];
        EXPECT_TRUE(SameBits(current[2], want.b)) << current[2];
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace

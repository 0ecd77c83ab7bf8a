// SPDX-License-Identifier: MIT
// The scene's dots drawn in a real OpenGL context: each a square of a few
// pixels in its colour about its place, nothing around it, and every part
// drawn when there are more dots than one part holds.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>

#include "gl_context.h"
#include "scene/dots.h"

namespace {

using quillview::DotScene;

class DotDraw : public qftest::GlTest {};

// 0x00BBGGRR, as the scene holds colours; y from the bottom.
std::uint32_t PixelAt(int x, int y)
{
    std::uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
}

TEST_F(DotDraw, EachDotIsASquareOfItsPixelsInItsColour)
{
    // The test view maps a unit to a pixel: a dot at the centre of pixel
    // (x, y) covers x - 1 .. x + 1 for a size of 3.
    ASSERT_EQ(DotScene::kPixels, 3.0f);
    DotScene scene;
    struct Dot {
        int x, y;
        std::uint32_t color;
    } dots[] = {{100, 100, 0x0000FFu}, {300, 200, 0x00FF00u}, {500, 450, 0xFF0000u}};
    for (const Dot& d : dots) scene.Add(point{d.x + 0.5, d.y + 0.5, 0.0}, d.color);
    EXPECT_EQ(scene.Count(), 3u);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.Draw();
    for (const Dot& d : dots) {
        SCOPED_TRACE(d.x);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(PixelAt(d.x + dx, d.y + dy), d.color);
        for (int k : {-2, 2}) {
            EXPECT_EQ(PixelAt(d.x + k, d.y), 0u);
            EXPECT_EQ(PixelAt(d.x, d.y + k), 0u);
        }
    }
    // The point size is left as the lines expect it.
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
}

TEST_F(DotDraw, DotsBeyondTheFirstPartAreDrawn)
{
    DotScene scene;
    for (std::size_t i = 0; i < DotScene::kDotsPerPart; ++i)
        scene.Add(point{50.5, 50.5, 0.0}, 0x0000FFu);
    scene.Add(point{50.5, 50.5, 0.0}, 0x00FF00u);  // over them, in the second part
    scene.Add(point{700.5, 500.5, 0.0}, 0xFFFFFFu);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.Draw();
    EXPECT_EQ(PixelAt(50, 50), 0x00FF00u);
    EXPECT_EQ(PixelAt(700, 500), 0xFFFFFFu);
}

TEST_F(DotDraw, NoDotsNoDrawing)
{
    DotScene scene;
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPointSize(7.0f);
    scene.Draw();
    // Nothing drawn and no state touched.
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 7.0f);
    glPointSize(1.0f);
    EXPECT_EQ(PixelAt(400, 300), 0xFF0000u);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Fills tessellated by the scene's fill room: the triangles cover exactly
// the area the winding rule gives (holes left open, crossings split), and
// drawn in a real OpenGL context they light the pixels inside and leave
// those outside, each fill in its colour, a background fill in black.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gl_context.h"
#include "scene/fills.h"

namespace {

using quillview::Fill;
using quillview::FillScene;

constexpr double kPi = 3.14159265358979323846;

std::vector<point> Square(double x0, double y0, double side, bool ccw = true)
{
    std::vector<point> s{
        {x0, y0, 0.0}, {x0 + side, y0, 0.0}, {x0 + side, y0 + side, 0.0}, {x0, y0 + side, 0.0}};
    if (!ccw) std::swap(s[1], s[3]);
    return s;
}

// A five-pointed star drawn as one crossing loop (every second point of
// a pentagon): its centre pentagon is wound twice.
std::vector<point> Star(double cx, double cy, double r)
{
    std::vector<point> s;
    for (int k = 0; k < 5; ++k) {
        const double a = kPi / 2.0 + k * 4.0 * kPi / 5.0;
        s.push_back(point{cx + r * std::cos(a), cy + r * std::sin(a), 0.0});
    }
    return s;
}

// The star's areas: the whole star and its centre pentagon.
double StarArea(double r)
{
    // The inner radius of a regular pentagram.
    const double ri = r * std::cos(2.0 * kPi / 5.0) / std::cos(kPi / 5.0);
    return 5.0 * r * ri * std::sin(kPi / 5.0);
}
double StarCentreArea(double r)
{
    const double ri = r * std::cos(2.0 * kPi / 5.0) / std::cos(kPi / 5.0);
    return 2.5 * ri * ri * std::sin(2.0 * kPi / 5.0);
}

Fill MakeFill(std::vector<std::vector<point>> loops, bool nonzero, std::uint32_t color = 0xFFu)
{
    Fill f;
    f.loops = std::move(loops);
    f.nonzero = nonzero;
    f.color = color;
    return f;
}

// The area the scene's triangles cover (they do not overlap), and whether
// one of them holds (x, y).
double Area(const FillScene& s)
{
    const std::vector<float>& v = s.Vertices();
    const std::vector<std::uint32_t>& ix = s.Indices();
    double area = 0.0;
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
        const float* a = &v[3 * ix[t]];
        const float* b = &v[3 * ix[t + 1]];
        const float* c = &v[3 * ix[t + 2]];
        area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2.0;
    }
    return area;
}

bool Covers(const FillScene& s, double x, double y)
{
    const std::vector<float>& v = s.Vertices();
    const std::vector<std::uint32_t>& ix = s.Indices();
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
        double d[3];
        for (int k = 0; k < 3; ++k) {
            const float* a = &v[3 * ix[t + k]];
            const float* b = &v[3 * ix[t + (k + 1) % 3]];
            d[k] = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        }
        if ((d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0)) return true;
    }
    return false;
}

struct AreaCase {
    const char* name;
    std::vector<std::vector<point>> loops;
    bool nonzero;
    double area;
    std::vector<std::array<double, 2>> inside, outside;
};

class FillTessellation : public ::testing::TestWithParam<AreaCase> {};

TEST_P(FillTessellation, TrianglesCoverWhatTheWindingRuleFills)
{
    const AreaCase& c = GetParam();
    FillScene scene;
    const std::size_t triangles = scene.Add(MakeFill(c.loops, c.nonzero));
    EXPECT_EQ(triangles, scene.TriangleCount());
    EXPECT_GT(triangles, 0u);
    EXPECT_NEAR(Area(scene), c.area, 1e-3 * c.area);
    for (const auto& p : c.inside) EXPECT_TRUE(Covers(scene, p[0], p[1])) << p[0] << "," << p[1];
    for (const auto& p : c.outside) EXPECT_FALSE(Covers(scene, p[0], p[1])) << p[0] << "," << p[1];
}

INSTANTIATE_TEST_SUITE_P(Rules, FillTessellation,
                         ::testing::Values(
                             // A square with a square hole: odd-even opens the hole whichever
                             // way it runs; non-zero only when it runs against the outline.
                             AreaCase{"HoleOddEven",
                                      {Square(0, 0, 10), Square(3, 3, 4)},
                                      false,
                                      84.0,
                                      {{1, 2.5}, {8, 9.3}},
                                      {{5.2, 4.1}, {11, 5}}},
                             AreaCase{"HoleNonZeroAgainst",
                                      {Square(0, 0, 10), Square(3, 3, 4, false)},
                                      true,
                                      84.0,
                                      {{1, 2.5}},
                                      {{5.2, 4.1}}},
                             AreaCase{"HoleNonZeroAlong",
                                      {Square(0, 0, 10), Square(3, 3, 4)},
                                      true,
                                      100.0,
                                      {{1, 2.5}, {5.2, 4.1}},
                                      {{11, 5}}},
                             // A star of one crossing loop: its centre is wound twice.
                             AreaCase{"StarOddEven",
                                      {Star(0, 0, 10)},
                                      false,
                                      StarArea(10) - StarCentreArea(10),
                                      {{0.3, 8}},
                                      {{0.2, 0.1}, {0, -9}}},
                             AreaCase{"StarNonZero",
                                      {Star(0, 0, 10)},
                                      true,
                                      StarArea(10),
                                      {{0.3, 8}, {0.2, 0.1}},
                                      {{0, -9}}}),
                         [](const ::testing::TestParamInfo<AreaCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FillScene, CrossingsBecomeVerticesOfTheirOwn)
{
    FillScene scene;
    scene.Add(MakeFill({Star(0, 0, 10)}, true));
    // The five points and the five crossings between them.
    EXPECT_EQ(scene.VertexCount(), 10u);
}

TEST(FillScene, AFillBeyondSinglePrecisionOrOfNoAreaAddsNothing)
{
    FillScene scene;
    EXPECT_EQ(scene.Add(MakeFill({Square(0, 0, 1e39)}, false)), 0u);
    EXPECT_EQ(scene.Add(MakeFill({{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}}, false)), 0u);
    EXPECT_EQ(scene.Add(MakeFill({{{0, 0, 0}, {1, 1, 0}}}, false)), 0u);
    EXPECT_EQ(scene.TriangleCount(), 0u);
    EXPECT_EQ(scene.VertexCount(), 0u);
    // Far from the origin, held less the origin given.
    EXPECT_GT(scene.Add(MakeFill({Square(1e6, 2e6, 0.5)}, false), point{1e6, 2e6, 0.0}), 0u);
    EXPECT_NEAR(Area(scene), 0.25, 1e-9);
    EXPECT_TRUE(Covers(scene, 0.1, 0.3));
}

class FillDraw : public qftest::GlTest {};

std::uint32_t PixelAt(int x, int y)
{
    std::uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
}

TEST_F(FillDraw, EachFillInItsColourInOrderABackgroundFillInBlack)
{
    // The test view maps a unit to a pixel. A red square with a hole, a
    // green one over its right half, then a background square over both.
    FillScene scene;
    scene.Add(MakeFill({Square(100, 100, 200), Square(150, 150, 50)}, false, 0x0000FFu));
    scene.Add(MakeFill({Square(200, 100, 200)}, false, 0x00FF00u));
    Fill wipe = MakeFill({Square(350, 350, 100)}, false, 0xFFFFFFu);
    wipe.background = true;
    scene.Add(wipe);
    scene.Finish();
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.Draw();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::uint32_t grey = PixelAt(10, 10);
    EXPECT_EQ(grey, 0x333333u);
    EXPECT_EQ(PixelAt(120, 120), 0x0000FFu);  // red
    EXPECT_EQ(PixelAt(175, 175), grey);       // the hole
    EXPECT_EQ(PixelAt(250, 250), 0x00FF00u);  // green over red
    EXPECT_EQ(PixelAt(380, 150), 0x00FF00u);  // green alone
    EXPECT_EQ(PixelAt(375, 375), 0x000000u);  // the background fill over green
    EXPECT_EQ(PixelAt(420, 420), 0x000000u);  // and over nothing
    EXPECT_EQ(PixelAt(500, 250), grey);
}

}  // namespace

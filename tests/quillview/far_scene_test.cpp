// SPDX-License-Identifier: MIT
// A drawing far from the origin for its size, as the scene holds it: about
// a local origin chosen only where single precision would not resolve the
// view, the coordinates less it exact, and a click picking the group under
// it among lines a millimetre apart at x = 635,660.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chain/chaining.h"
#include "gl_context.h"
#include "output/view_fit.h"
#include "scene/module_api.h"
#include "scene/picking.h"
#include "scene/scene.h"

namespace {

using quillview::Drawing;
using quillview::Element;
using quillview::ElementKind;
using quillview::Extent;

constexpr double kX = 635660.0, kY = 1768911.0;

Element Line(double x0, double y0, double x1, double y1)
{
    Element e;
    e.kind = ElementKind::Line;
    e.start = point{x0, y0, 0.0};
    e.end = point{x1, y1, 0.0};
    e.color = 0x00FFFFFFu;
    return e;
}

Extent Box(double xmin, double ymin, double xmax, double ymax)
{
    return Extent{xmin, ymin, 0.0, xmax, ymax, 0.0, false};
}

struct OriginCase {
    const char* name;
    Extent extent;
    double zoom;
    bool needed;
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

class LocalOrigin : public ::testing::TestWithParam<OriginCase> {};

// Chosen only where single precision would not resolve a pixel of the
// view; then near the box's middle, on a power of two no finer than the
// drawing's extent, so that every coordinate of the box less it is exact.
TEST_P(LocalOrigin, OnlyWhereNeededAndExact)
{
    const OriginCase& c = GetParam();
    const point o = quillview::LocalOrigin(c.extent, 400, 300, c.zoom);
    EXPECT_EQ(o.z, 0.0);
    if (!c.needed) {
        EXPECT_EQ(o.x, 0.0);
        EXPECT_EQ(o.y, 0.0);
        return;
    }
    const Extent& e = c.extent;
    const double across = std::max(e.xmax - e.xmin, e.ymax - e.ymin);
    for (double v : {e.xmin, e.xmax}) {
        EXPECT_LE(std::fabs(v - o.x), 1.5 * across) << v;
        EXPECT_EQ((v - o.x) + o.x, v) << "x less the origin is exact";
    }
    for (double v : {e.ymin, e.ymax}) {
        EXPECT_LE(std::fabs(v - o.y), 1.5 * across) << v;
        EXPECT_EQ((v - o.y) + o.y, v) << "y less the origin is exact";
    }
    // On a power of two at least the extent: it and the coordinates share
    // their low bits.
    int exponent = 0;
    std::frexp(across, &exponent);
    EXPECT_EQ(std::fmod(o.x, std::ldexp(1.0, exponent)), 0.0);
    EXPECT_EQ(std::fmod(o.y, std::ldexp(1.0, exponent)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalOrigin,
    ::testing::Values(
        OriginCase{"NearTheOrigin", Box(0, 0, 100, 80), 1.0, false},
        OriginCase{"EmptyDrawing", Extent{}, 1.0, false},
        // 4 km at 635,660: 10 m a pixel, far coarser than a float's 0.06 m.
        OriginCase{"GeoreferencedSite", Box(kX, kY, kX + 4000, kY + 3000), 1.0, false},
        OriginCase{"GeoreferencedSiteZoomedIn", Box(kX, kY, kX + 4000, kY + 3000), 1e4, true},
        OriginCase{"GeoreferencedDetail", Box(kX, kY, kX + 0.04, kY + 0.03), 1.0, true},
        OriginCase{"FarNegative", Box(-4.2e7, -3.3e6, -4.2e7 + 1, -3.3e6 + 1), 1.0, true},
        // Far in x only: y stays as it is about 0.
        OriginCase{"FarInXOnly", Box(1e9, -1, 1e9 + 2, 1), 1.0, true},
        OriginCase{"BeyondSinglePrecisionRange", Box(2e38, 0, 3e38, 1), 1.0, true},
        // The smallest normal float limits, not the distance: no origin
        // would help.
        OriginCase{"TinyNearZero", Box(1e-37, 0, 2e-37, 0), 1.0, false}),
    [](const ::testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

TEST(LocalOriginAxes, AnAxisNearZeroKeepsZero)
{
    const point o = quillview::LocalOrigin(Box(1e9, -1, 1e9 + 2, 1), 400, 300, 1.0);
    EXPECT_NE(o.x, 0.0);
    EXPECT_EQ(o.y, 0.0);
}

class FarScene : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        loaded_ = quillview::LoadModule(QUILLVIEW_MODULE, &api_, &error);
        loadError_ = error;
    }
    static void TearDownTestSuite()
    {
        if (loaded_) quillview::UnloadModule(&api_);
        loaded_ = false;
    }
    void SetUp() override { ASSERT_TRUE(loaded_) << loadError_; }

    static quillview::ModuleApi api_;
    static bool loaded_;
    static std::string loadError_;
};

quillview::ModuleApi FarScene::api_;
bool FarScene::loaded_ = false;
std::string FarScene::loadError_;

// A 40 x 30 mm frame at x = 635,660, y = 1,768,911 and two lines 1 mm
// apart across it: the scene holds them less its origin, exactly, and a
// click two pixels off either line picks that line's group.
TEST_F(FarScene, HoldsCoordinatesLessItsOriginAndPicksAmongLinesAMillimetreApart)
{
    Drawing d;
    d.layers.resize(2);
    d.layers[0].name = "FRAME";
    d.layers[0].elements = {Line(kX, kY, kX + 0.04, kY), Line(kX + 0.04, kY, kX + 0.04, kY + 0.03),
                            Line(kX + 0.04, kY + 0.03, kX, kY + 0.03), Line(kX, kY + 0.03, kX, kY)};
    d.layers[1].name = "PAIR";
    d.layers[1].elements = {Line(kX + 0.005, kY + 0.010, kX + 0.035, kY + 0.010),
                            Line(kX + 0.005, kY + 0.011, kX + 0.035, kY + 0.011)};
    const std::vector<Element> pair = d.layers[1].elements;
    const Extent extent = quillview::DrawingExtent(d);
    const int width = 400, height = 300;

    quillview::Scene scene(api_);
    scene.origin = quillview::LocalOrigin(extent, width, height, 1.0);
    ASSERT_TRUE(scene.HasOrigin());
    std::string error;
    ASSERT_TRUE(scene.Build(d, quillview::ChainTolerance(0.04), &error)) << error;
    ASSERT_EQ(scene.layers.size(), 2u);
    ASSERT_EQ(scene.layers[1].GroupCount(), 2);

    // Each line of the pair is a group of its own, held less the origin,
    // and the origin added back gives the file's numbers bit for bit.
    std::vector<CCurveGroop*> groups;
    quillview::ForEachGroup(scene.layers[1],
                            [&](CCurveGroop* g, std::size_t) { groups.push_back(g); });
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto* line = static_cast<const CLine*>(groups[i]->m_list.GetHead());
        EXPECT_EQ(line->m_ptStart.x, pair[i].start.x - scene.origin.x) << i;
        EXPECT_EQ(line->m_ptStart.y, pair[i].start.y - scene.origin.y) << i;
        EXPECT_EQ(scene.World(line->m_ptStart).x, pair[i].start.x) << i;
        EXPECT_EQ(scene.World(line->m_ptEnd).y, pair[i].end.y) << i;
        EXPECT_LT(std::fabs(line->m_ptStart.x), 1.0);
    }

    quillview::View view;
    ASSERT_TRUE(quillview::FitView(extent, scene.origin, width, height, &view, &error)) << error;
    // 1 mm is 300 / 30 / 1.05 = 9.5 pixels.
    const double rowLow = (pair[0].start.y - scene.origin.y - view.cy) / view.scale + height / 2.0;
    const double rowHigh = (pair[1].start.y - scene.origin.y - view.cy) / view.scale + height / 2.0;
    EXPECT_NEAR(rowHigh - rowLow, 1.0 / 1.05 / 0.1, 1e-6);
    for (double px : {60.0, 200.0, 340.0}) {
        struct Click {
            double row;
            std::size_t group;
        };
        for (const Click& c : {Click{rowLow + 2.0, 0}, Click{rowLow - 2.0, 0},
                               Click{rowHigh - 2.0, 1}, Click{rowHigh + 2.0, 1}}) {
            double x = 0.0, y = 0.0;
            quillview::PixelToWorld(view, px, c.row, &x, &y);
            const quillview::Pick pick = quillview::NearestGroup(scene, x, y, 10.0 * view.scale);
            ASSERT_NE(pick.layer, nullptr) << px << ", " << c.row;
            EXPECT_EQ(pick.layer->name, "PAIR");
            EXPECT_EQ(pick.index, c.group) << px << ", " << c.row;
            EXPECT_NEAR(pick.distance, 2.0 * view.scale, 1e-3 * view.scale);
        }
    }
}

// Drawn in a real OpenGL context: the pair in two rows of pixels, nothing
// between them.
TEST_F(FarScene, DrawsLinesAMillimetreApartInRowsOfTheirOwn)
{
    std::string why;
    ASSERT_TRUE(qftest::MakeGlContextCurrent(&why)) << why;
    qftest::ResetGlState();
    Drawing d;
    d.layers.resize(1);
    d.layers[0].name = "PAIR";
    d.layers[0].elements = {Line(kX, kY, kX + 0.04, kY), Line(kX, kY + 0.03, kX + 0.04, kY + 0.03),
                            Line(kX + 0.005, kY + 0.010, kX + 0.035, kY + 0.010),
                            Line(kX + 0.005, kY + 0.011, kX + 0.035, kY + 0.011)};
    const Extent extent = quillview::DrawingExtent(d);
    constexpr int kWidth = 800, kHeight = 600;  // the test context's size
    quillview::Scene scene(api_);
    scene.origin = quillview::LocalOrigin(extent, kWidth, kHeight, 1.0);
    std::string error;
    ASSERT_TRUE(scene.Build(d, quillview::ChainTolerance(0.04), &error)) << error;
    quillview::View view;
    ASSERT_TRUE(quillview::FitView(extent, scene.origin, kWidth, kHeight, &view, &error)) << error;
    quillview::ApplyView(view);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.Draw();
    std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    const auto lit = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return p[i] + p[i + 1] + p[i + 2] > 0;
    };
    const auto row = [&](double wy) {
        return static_cast<int>(
            std::floor((wy - scene.origin.y - view.cy) / view.scale + kHeight / 2.0));
    };
    const int low = row(kY + 0.010), high = row(kY + 0.011);
    ASSERT_GE(high - low, 18);  // 600 / 30 / 1.05 = 19 pixels a millimetre
    for (int x = 200; x <= 600; x += 5) {
        EXPECT_TRUE(lit(x, low) || lit(x, low - 1) || lit(x, low + 1)) << x;
        EXPECT_TRUE(lit(x, high) || lit(x, high - 1) || lit(x, high + 1)) << x;
        for (int y = low + 2; y <= high - 2; ++y) EXPECT_FALSE(lit(x, y)) << x << ", " << y;
    }
}

}  // namespace

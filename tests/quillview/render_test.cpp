// SPDX-License-Identifier: MIT
// Renders read back as pixels: geometry in its colour where it lies,
// selected groups in yellow, background elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "quillview_test_support.h"

namespace {

using qvtest::ColorNear;
using qvtest::Dxf;
using qvtest::Image;

constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                        kMagenta = 0xFF00FF, kWhite = 0xFFFFFF, kGreen = 0x00FF00;

// A red 100 x 100 square (BYLAYER through the layer table), a blue line in
// true colour across its middle, and a white circle on layer 0.
std::string SquareDrawing()
{
    return Dxf()
        .Layer("0", 7)
        .Layer("SQUARE", 1)
        .Line("SQUARE", 0, 0, 100, 0)
        .Line("SQUARE", 100, 0, 100, 100)
        .Line("SQUARE", 100, 100, 0, 100)
        .Line("SQUARE", 0, 100, 0, 0)
        .Raw("0\nLINE\n8\nMIDDLE\n62\n3\n420\n255\n10\n20\n20\n50\n30\n0\n11\n80\n21\n50\n31\n0\n")
        .Circle("0", 50, 75, 10)
        .Text();
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qvtest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        drawing_ = dir_ + "/square.dxf";
        qvtest::WriteFile(drawing_, SquareDrawing());
    }

    Image Render(std::vector<std::string> extra)
    {
        const std::string out = dir_ + "/out.png";
        std::vector<std::string> args{"render", drawing_, "-o", out, "--size", "400x300"};
        args.insert(args.end(), extra.begin(), extra.end());
        const qvtest::Run run = qvtest::Quillview(args);
        EXPECT_EQ(run.status, 0) << run.err;
        Image image;
        EXPECT_TRUE(qvtest::ReadPng(out, &image)) << out;
        return image;
    }

    std::string dir_, drawing_;
    qvtest::Fit fit_ = qvtest::FitFor(0, 0, 100, 100, 400, 300);
};

TEST_F(RenderTest, GeometryInItsColorAndBackgroundElsewhere)
{
    const Image image = Render({});
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 300);
    // Red square (layer colour), probed at each side's midpoint.
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(0), kRed));
    EXPECT_TRUE(ColorNear(image, fit_.Px(100), fit_.Py(50), kRed));
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(100), kRed));
    EXPECT_TRUE(ColorNear(image, fit_.Px(0), fit_.Py(50), kRed));
    // The true colour wins over the ACI number beside it.
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(50), kBlue));
    EXPECT_FALSE(ColorNear(image, fit_.Px(50), fit_.Py(50), kGreen, 4));
    // The circle's lowest and rightmost points, in ACI 7 from layer 0.
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(65), kWhite));
    EXPECT_TRUE(ColorNear(image, fit_.Px(60), fit_.Py(75), kWhite));
    // Background inside the square, outside it, and at the corners.
    for (auto [x, y] :
         {std::pair{25.0, 25.0}, {75.0, 30.0}, {50.0, 75.0}, {-2.5, -2.5}, {104.0, 50.0}})
        EXPECT_EQ(image.At(fit_.Px(x), fit_.Py(y)), kBlack) << x << "," << y;
    EXPECT_EQ(image.At(0, 0), kBlack);
    EXPECT_EQ(image.At(399, 299), kBlack);
}

TEST_F(RenderTest, SelectedGroupDrawsYellowAndTheRestKeepsItsColor)
{
    const Image image = Render({"--select", "SQUARE:1"});
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(0), kYellow));
    EXPECT_TRUE(ColorNear(image, fit_.Px(0), fit_.Py(50), kYellow));
    EXPECT_FALSE(ColorNear(image, fit_.Px(50), fit_.Py(0), kRed, 3));
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(50), kBlue));
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(65), kWhite));
}

TEST_F(RenderTest, SelectingALayerSelectsAllItsGroups)
{
    const Image image = Render({"--select", "0"});
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(65), kYellow));
    EXPECT_TRUE(ColorNear(image, fit_.Px(50), fit_.Py(0), kRed));
}

TEST_F(RenderTest, ZoomAndCentreMoveTheView)
{
    // Centred on the square's lower left corner at four times the scale:
    // the corner is at the image centre, the far sides are out of view.
    const Image image = Render({"--zoom", "4", "--center", "0,0"});
    qvtest::Fit zoomed = fit_;
    zoomed.cx = 0.0;
    zoomed.cy = 0.0;
    zoomed.scale = fit_.scale / 4.0;
    EXPECT_TRUE(ColorNear(image, zoomed.Px(0), zoomed.Py(0), kRed));
    EXPECT_TRUE(ColorNear(image, zoomed.Px(10), zoomed.Py(0), kRed));
    EXPECT_TRUE(ColorNear(image, zoomed.Px(0), zoomed.Py(10), kRed));
    EXPECT_EQ(image.At(zoomed.Px(10), zoomed.Py(10)), kBlack);
    EXPECT_EQ(image.At(zoomed.Px(-10), zoomed.Py(-10)), kBlack);
}

TEST_F(RenderTest, TessellationOverlaysTheArcsPoints)
{
    const std::string out = dir_ + "/out.png";
    const double tol = 0.5;
    const qvtest::Run run = qvtest::Quillview(
        {"render", drawing_, "-o", out, "--size", "400x300", "--tessellate", qvtest::Num(tol)});
    ASSERT_EQ(run.status, 0) << run.err;
    // The circle of radius 10 in chords of height tol: n whole chord angles
    // 2h, h = acos(1 - tol/r), over the sweep 2 PI; count n + 1, n + 2 points.
    const double h = std::acos(1.0 - tol / 10.0);
    const int n = static_cast<int>(std::floor(6.28318530718 / (2.0 * h)));
    EXPECT_NE(run.out.find("tessellation overlay: " + std::to_string(n + 2) + " points"),
              std::string::npos)
        << run.out;
    Image image;
    ASSERT_TRUE(qvtest::ReadPng(out, &image));
    // The first point is the circle's start, at bearing 0.
    EXPECT_TRUE(ColorNear(image, fit_.Px(60), fit_.Py(75), kMagenta));
    // The lines carry no overlay.
    EXPECT_FALSE(ColorNear(image, fit_.Px(50), fit_.Py(0), kMagenta, 3));
}

TEST(RenderSamples, BracketByDefaultAndEverySampleRenders)
{
    const std::string dir = qvtest::TempDir("RenderSamples");
    qvtest::Run run = qvtest::Quillview({"render", "-o", dir + "/bracket.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("bracket.dxf"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("layer OUTLINE: 1 groups, 4 lines, 4 arcs"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("layer SLOTS: 2 groups, 4 lines, 4 arcs"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("layer HOLES: 4 groups, 0 lines, 4 arcs"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("skipped 0"), std::string::npos) << run.out;

    // The bracket's bottom edge (y = 0, white) and a slot side (red).
    Image image;
    ASSERT_TRUE(qvtest::ReadPng(dir + "/bracket.png", &image));
    const qvtest::Fit fit = qvtest::FitFor(0, 0, 120, 60, 800, 600);
    EXPECT_TRUE(ColorNear(image, fit.Px(60), fit.Py(0), kWhite));
    EXPECT_TRUE(ColorNear(image, fit.Px(40), fit.Py(26), kRed));
    EXPECT_EQ(image.At(fit.Px(60), fit.Py(50)), kBlack);

    for (const char* name : {"gasket.dxf", "plate_array.dxf"}) {
        run = qvtest::Quillview({"render", std::string(QUILLVIEW_DRAWINGS) + "/" + name, "-o",
                                 dir + "/" + name + ".png", "--json"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_NE(run.out.find("\"unsupported\": 0"), std::string::npos) << run.out;
    }
}

// A LINE from (x1, y1, z1) to (x2, y2, z2), in red.
std::string LineAt(double x1, double y1, double x2, double y2, double z1 = 0.0, double z2 = 0.0)
{
    return Dxf()
        .Layer("A", 1)
        .Raw("0\nLINE\n8\nA\n10\n" + qvtest::Num(x1) + "\n20\n" + qvtest::Num(y1) + "\n30\n" +
             qvtest::Num(z1) + "\n11\n" + qvtest::Num(x2) + "\n21\n" + qvtest::Num(y2) + "\n31\n" +
             qvtest::Num(z2) + "\n")
        .Text();
}

// Drawings small for their place or far from the origin, in a 64 x 48
// image. OpenGL takes vertices in single precision, which resolves about
// |x| * 1.2e-7: a drawing too small for that at its place is drawn about a
// local origin of its own, filling the image like any other; one smaller
// than the smallest normal float is refused with that reason, and one just
// above it is drawn about the image centre, as many pixels across as it has
// steps, with a warning. An extent beyond single-precision range is
// refused as so large.
struct SmallCase {
    const char* name;
    std::string drawing;
    int status;
    const char* said;  // in the one line on stderr; "" for none
    int across;        // drawn: pixels the lit part spans in x (0: none lit)
};

void PrintTo(const SmallCase& c, std::ostream* os) { *os << c.name; }

class SmallOrFarDrawing : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallOrFarDrawing, DrawnAboutItsCentreOrRefusedWithTheReason)
{
    const SmallCase& c = GetParam();
    const std::string dir = qvtest::TempDir(std::string("SmallOrFarDrawing_") + c.name);
    const std::string file = dir + "/drawing.dxf", out = dir + "/out.png";
    qvtest::WriteFile(file, c.drawing);
    const qvtest::Run run = qvtest::Quillview({"render", file, "-o", out, "--size", "64x48"});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.said[0] == '\0') {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        const std::string head = c.status == 0 ? "quillview: warning: " : "quillview: ";
        EXPECT_EQ(run.err.rfind(head + file + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    if (c.status != 0) {
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(qvtest::FileExists(out));
        return;
    }
    Image image;
    ASSERT_TRUE(qvtest::ReadPng(out, &image));
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (c.across == 0) {
        EXPECT_EQ(right, -1) << "lit from x " << left;
        return;
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_NEAR(right - left + 1, c.across, 2);
    EXPECT_NEAR((left + right + 1) / 2.0, 32.0, 2.0);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 24.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallOrFarDrawing,
    ::testing::Values(
        // Drawn about a local origin (once refused as too small for their
        // distance from the origin): 64 / 1.05 pixels across, or 48 / 1.05
        // in y for the square.
        SmallCase{"TinyNearOne", LineAt(1, 1, 1 + 1e-15, 1), 0, "", 61},
        SmallCase{"TinyNearAMillion", LineAt(1e6, 1e6, 1e6 + 1e-9, 1e6), 0, "", 61},
        SmallCase{"UnitNearABillion", LineAt(1e9, 1e9, 1e9 + 1, 1e9 + 1), 0, "", 46},
        SmallCase{"TinyNearZero", LineAt(0, 0, 1e-40, 0), 2,
                  "the drawing is too small for single precision", 0},
        // 2000 units at 1e9, where a float step is 64 (once drawn 16 pixels
        // across with a warning).
        SmallCase{"ThousandsNearABillion", LineAt(1e9, 1e9, 1e9 + 2000, 1e9 + 1000), 0, "", 61},
        SmallCase{"JustAboveTheSmallestNormalFloat", LineAt(1e-37, 0, 2e-37, 0), 0,
                  "drawn at 1.175e-38 units a pixel, 8 pixels across", 8},
        // Seen from above a line along z is a point: it gets the view a
        // point does, wherever it is.
        SmallCase{"PointSizedNearAMillion", LineAt(1e6, 1e6, 1e6, 1e6, 0, 5), 0, "", 0},
        // Far along z the depth range still holds it (at 3e7 a float step
        // is 2): fitted as any drawing, 64 / 1.05 pixels across.
        SmallCase{"FarAlongZ", LineAt(0, 0, 1e5, 5e4, 3e7, 3e7), 0, "", 61},
        // Beyond single-precision range, its extent within it (once
        // refused).
        SmallCase{"HugeCoordinates", LineAt(2e38, 0, 3e38, 1), 0, "", 61},
        SmallCase{"HugeExtent", LineAt(-2e38, 0, 2e38, 1), 2,
                  "coordinates so large that no view can be formed (beyond the range of the "
                  "single precision in which OpenGL takes vertices)",
                  0},
        SmallCase{"ExtentOverflows", LineAt(-1.5e308, 0, 1.5e308, 0), 2,
                  "coordinates so large that no view can be formed (the drawing's extent "
                  "overflows)",
                  0}),
    [](const ::testing::TestParamInfo<SmallCase>& info) { return std::string(info.param.name); });

}  // namespace

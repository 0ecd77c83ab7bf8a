// SPDX-License-Identifier: MIT
// Drawings far from the origin for their size (survey and GIS coordinates)
// drawn about a local origin: every line where it lies, two lines a
// millimetre apart at x = 635,660 apart in the picture, the summary and
// --center in the file's own coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::ColorNear;
using qvtest::Dxf;
using qvtest::Image;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr int kWidth = 400, kHeight = 300;

// A frame of 40 x 30 units u at (x0, y0) on layer FRAME (red), two lines
// 1 u apart across its middle on layer PAIR (green), and a circle of
// radius 5 u on layer RING (blue).
struct Place {
    const char* name;
    double x0, y0, u;
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

std::string Survey(const Place& p)
{
    const double x0 = p.x0, y0 = p.y0, u = p.u;
    return Dxf()
        .Layer("FRAME", 1)
        .Layer("PAIR", 3)
        .Layer("RING", 5)
        .Line("FRAME", x0, y0, x0 + 40 * u, y0)
        .Line("FRAME", x0 + 40 * u, y0, x0 + 40 * u, y0 + 30 * u)
        .Line("FRAME", x0 + 40 * u, y0 + 30 * u, x0, y0 + 30 * u)
        .Line("FRAME", x0, y0 + 30 * u, x0, y0)
        .Line("PAIR", x0 + 5 * u, y0 + 10 * u, x0 + 35 * u, y0 + 10 * u)
        .Line("PAIR", x0 + 5 * u, y0 + 11 * u, x0 + 35 * u, y0 + 11 * u)
        .Circle("RING", x0 + 20 * u, y0 + 20 * u, 5 * u)
        .Text();
}

// Sixteen spacings of the doubles at the place: what the file's numbers
// (written to the shortest text that reads back) and a few sums of them
// are rounded to there.
double Rounding(const Place& p)
{
    const double far = std::max(std::fabs(p.x0), std::fabs(p.y0)) + 40 * p.u;
    return 16.0 * (std::nextafter(far, HUGE_VAL) - far) + 1e-12 * p.u;
}

class FarDrawing : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override
    {
        dir_ = qvtest::TempDir(std::string("FarDrawing_") + GetParam().name);
        file_ = dir_ + "/survey.dxf";
        qvtest::WriteFile(file_, Survey(GetParam()));
    }

    qvtest::Run Render(const std::vector<std::string>& extra, Image* image)
    {
        const std::string out = dir_ + "/out.png";
        std::vector<std::string> args{"render", file_, "-o", out, "--size", "400x300"};
        args.insert(args.end(), extra.begin(), extra.end());
        const qvtest::Run run = qvtest::Quillview(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(qvtest::ReadPng(out, image)) << out;
        return run;
    }

    std::string dir_, file_;
};

// The pixels: the frame's sides, both lines of the pair along their whole
// length in their own rows with dark rows between them, the circle at
// eight bearings. Where single precision held the drawing's coordinates
// the pair would fall into one row, or jitter between rows.
TEST_P(FarDrawing, DrawnWhereItsLinesAre)
{
    const Place& p = GetParam();
    Image image;
    const qvtest::Run run = Render({}, &image);
    EXPECT_EQ(run.err, "");
    const double u = p.u;
    const qvtest::Fit fit =
        qvtest::FitFor(p.x0, p.y0, p.x0 + 40 * u, p.y0 + 30 * u, kWidth, kHeight);
    // The pair: 1 u apart, 300 / 30 / 1.05 = 9.5 pixels.
    const int low = fit.Py(p.y0 + 10 * u), high = fit.Py(p.y0 + 11 * u);
    ASSERT_GE(low - high, 8);
    for (int px = fit.Px(p.x0 + 6 * u); px <= fit.Px(p.x0 + 34 * u); ++px) {
        EXPECT_TRUE(ColorNear(image, px, low, kGreen, 1)) << "lower line at column " << px;
        EXPECT_TRUE(ColorNear(image, px, high, kGreen, 1)) << "upper line at column " << px;
        // Nothing green strays from the two rows.
        for (int py = high + 2; py <= low - 2; ++py)
            EXPECT_EQ(image.At(px, py), 0x000000u) << "column " << px << " row " << py;
    }
    for (int k = 0; k <= 8; ++k) {
        const double t = k / 8.0;
        EXPECT_TRUE(ColorNear(image, fit.Px(p.x0 + 40 * u * t), fit.Py(p.y0), kRed)) << k;
        EXPECT_TRUE(ColorNear(image, fit.Px(p.x0), fit.Py(p.y0 + 30 * u * t), kRed)) << k;
        const double a = k * 3.14159265358979323846 / 4.0;
        EXPECT_TRUE(ColorNear(image, fit.Px(p.x0 + 20 * u + 5 * u * std::cos(a)),
                              fit.Py(p.y0 + 20 * u + 5 * u * std::sin(a)), kBlue))
            << "circle at bearing " << k << " / 8 turn";
    }
}

// The summary in the file's coordinates: the boxes, first and end points
// as the file gives them (the lines' exactly), lengths as drawn.
TEST_P(FarDrawing, SummaryGivesTheFilesCoordinates)
{
    const Place& p = GetParam();
    Image image;
    const qvtest::Run run = Render({"--json"}, &image);
    qvtest::Json j;
    ASSERT_TRUE(qvtest::JsonParser(run.out).Parse(&j)) << run.out;
    const qvtest::Json& layers = j["layers"];
    ASSERT_EQ(layers.items.size(), 3u) << run.out;
    const double u = p.u;
    for (const qvtest::Json& l : layers.items) {
        const std::vector<qvtest::Json>& box = l["box"].items;
        ASSERT_EQ(box.size(), 4u);
        if (l["name"].string == "FRAME") {
            EXPECT_EQ(box[0].number, p.x0);
            EXPECT_EQ(box[1].number, p.y0);
            EXPECT_EQ(box[2].number, p.x0 + 40 * u);
            EXPECT_EQ(box[3].number, p.y0 + 30 * u);
            EXPECT_EQ(l["first"].items[0].number, p.x0);
            EXPECT_EQ(l["first"].items[1].number, p.y0);
            // Within the rounding of the file's numbers at their place.
            EXPECT_NEAR(l["length"].number, 140 * u, Rounding(p));
        } else if (l["name"].string == "PAIR") {
            EXPECT_EQ(box[0].number, p.x0 + 5 * u);
            EXPECT_EQ(box[1].number, p.y0 + 10 * u);
            EXPECT_EQ(box[3].number, p.y0 + 11 * u);
            EXPECT_NEAR(l["length"].number, 60 * u, Rounding(p));
        } else {
            EXPECT_EQ(l["name"].string, "RING");
            // The circle's box, which the module takes from its chords
            // under the view: its centre less and plus its radius, within
            // two pixels.
            const double slack = 2 * 40 * u / kWidth * 1.05 + Rounding(p);
            EXPECT_NEAR(box[0].number, p.x0 + 15 * u, slack);
            EXPECT_NEAR(box[1].number, p.y0 + 15 * u, slack);
            EXPECT_NEAR(box[2].number, p.x0 + 25 * u, slack);
            EXPECT_NEAR(box[3].number, p.y0 + 25 * u, slack);
        }
    }
}

// --center takes the file's coordinates: the pair's right end, zoomed in
// four times, is the middle of the image.
TEST_P(FarDrawing, CenterTakesTheFilesCoordinates)
{
    const Place& p = GetParam();
    const double u = p.u;
    const double cx = p.x0 + 35 * u, cy = p.y0 + 10 * u;
    Image image;
    Render({"--center", qvtest::Num(cx) + "," + qvtest::Num(cy), "--zoom", "4"}, &image);
    qvtest::Fit fit = qvtest::FitFor(p.x0, p.y0, p.x0 + 40 * u, p.y0 + 30 * u, kWidth, kHeight);
    fit.cx = cx;
    fit.cy = cy;
    fit.scale /= 4.0;
    EXPECT_EQ(fit.Px(cx), kWidth / 2);
    // The line runs left of the middle, and stops there.
    for (int dx : {-150, -60, -10})
        EXPECT_TRUE(ColorNear(image, kWidth / 2 + dx, fit.Py(cy), kGreen, 1)) << dx;
    for (int dx : {10, 60, 150})
        EXPECT_FALSE(ColorNear(image, kWidth / 2 + dx, fit.Py(cy), kGreen, 2)) << dx;
    // The upper line, 1 u = 38 pixels above.
    EXPECT_TRUE(ColorNear(image, kWidth / 2 - 60, fit.Py(cy + u), kGreen, 1));
}

// A SOLID (a fill, drawn by quillview beneath the lines from the same
// scene) of 10 x 10 u with a 1 u gap to a second one: both filled where they
// lie, the gap dark.
TEST_P(FarDrawing, FillsDrawnWhereTheyLie)
{
    const Place& p = GetParam();
    const double x0 = p.x0, y0 = p.y0, u = p.u;
    const auto solid = [&](double x, double y) {
        const auto n = [](double v) { return qvtest::Num(v); };
        return "0\nSOLID\n8\nPATCH\n10\n" + n(x) + "\n20\n" + n(y) + "\n30\n0\n11\n" +
               n(x + 10 * u) + "\n21\n" + n(y) + "\n31\n0\n12\n" + n(x) + "\n22\n" + n(y + 10 * u) +
               "\n32\n0\n13\n" + n(x + 10 * u) + "\n23\n" + n(y + 10 * u) + "\n33\n0\n";
    };
    qvtest::WriteFile(file_, Dxf()
                                 .Layer("PATCH", 5)
                                 .Line("PATCH", x0, y0, x0 + 40 * u, y0 + 30 * u)
                                 .Raw(solid(x0 + 5 * u, y0 + 10 * u))
                                 .Raw(solid(x0 + 16 * u, y0 + 10 * u))
                                 .Text());
    Image image;
    const qvtest::Run run = Render({}, &image);
    EXPECT_EQ(run.err, "");
    const qvtest::Fit fit = qvtest::FitFor(x0, y0, x0 + 40 * u, y0 + 30 * u, kWidth, kHeight);
    for (double fy : {11.0, 15.0, 19.0}) {
        for (double fx : {6.0, 10.0, 14.0, 17.0, 21.0, 25.0})
            EXPECT_TRUE(ColorNear(image, fit.Px(x0 + fx * u), fit.Py(y0 + fy * u), kBlue, 0))
                << fx << ", " << fy;
        // The 1 u gap (9.5 pixels) between the two, and outside them.
        EXPECT_EQ(image.At(fit.Px(x0 + 15.5 * u), fit.Py(y0 + fy * u)), 0x000000u) << fy;
        EXPECT_EQ(image.At(fit.Px(x0 + 28 * u), fit.Py(y0 + fy * u)), 0x000000u) << fy;
    }
}

// At the origin (where nothing changes), a georeferenced survey in metres
// with millimetre detail, far out at negative coordinates, and beyond the
// range of single precision itself (what single precision could not hold
// at all).
INSTANTIATE_TEST_SUITE_P(
    Places, FarDrawing,
    ::testing::Values(Place{"AtTheOrigin", 0.0, 0.0, 0.001},
                      Place{"Georeferenced", 635660.0, 1768911.0, 0.001},
                      Place{"FarNegative", -4.2e7, -3.3e6, 0.001},
                      Place{"BeyondSinglePrecisionRange", 2.5e38, -2.5e38, 1e30}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// The window draws the same far drawing where its lines are, the pair in
// two rows of its own (the screenshot of its first frame).
TEST(FarDrawingShown, WindowDrawsTheGeoreferencedPairApart)
{
    const std::string xvfbRun = QUILLVIEW_XVFB_RUN;
    ASSERT_FALSE(xvfbRun.empty()) << "xvfb-run is not installed (Debian package xvfb)";
    const std::string dir = qvtest::TempDir("FarDrawingShown");
    const std::string file = dir + "/survey.dxf", shot = dir + "/shot.png";
    const Place p{"Georeferenced", 635660.0, 1768911.0, 0.001};
    qvtest::WriteFile(file, Survey(p));
    const qvtest::Run run = qvtest::RunProgram(
        xvfbRun, {"-a", "-s", "-screen 0 640x480x24", QUILLVIEW_EXE, "show", file, "--size",
                  "400x300", "--screenshot", shot, "--keys", "q", "--exit-after-frames", "100000"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Image image;
    ASSERT_TRUE(qvtest::ReadPng(shot, &image)) << run.err;
    const double u = p.u;
    const qvtest::Fit fit =
        qvtest::FitFor(p.x0, p.y0, p.x0 + 40 * u, p.y0 + 30 * u, kWidth, kHeight);
    const int low = fit.Py(p.y0 + 10 * u), high = fit.Py(p.y0 + 11 * u);
    for (int px = fit.Px(p.x0 + 6 * u); px <= fit.Px(p.x0 + 34 * u); px += 4) {
        EXPECT_TRUE(ColorNear(image, px, low, kGreen, 1)) << px;
        EXPECT_TRUE(ColorNear(image, px, high, kGreen, 1)) << px;
        EXPECT_EQ(image.At(px, (low + high) / 2), 0x000000u) << px;
    }
    EXPECT_TRUE(ColorNear(image, fit.Px(p.x0 + 20 * u), fit.Py(p.y0 + 25 * u), kBlue));
}

// A drawing that single precision resolves at its fitted view is drawn
// about a local origin only when --zoom asks for more: 100 m at
// x = 635,660 fills 400 pixels at 0.26 m a pixel, coarser than a float's
// 0.0625 m there, but zoomed 1000 times two lines 2 mm apart are 7.6
// pixels apart and must stay so.
TEST(FarDrawingZoomed, ZoomedInBeyondSinglePrecisionKeepsTheDetail)
{
    const std::string dir = qvtest::TempDir("FarDrawingZoomed");
    const std::string file = dir + "/site.dxf";
    const double x0 = 635660.0, y0 = 1768911.0;
    qvtest::WriteFile(file, Dxf()
                                .Layer("SITE", 3)
                                .Line("SITE", x0, y0, x0 + 100, y0)
                                .Line("SITE", x0, y0 + 75, x0 + 100, y0 + 75)
                                .Line("SITE", x0 + 50, y0 + 37.5, x0 + 50.05, y0 + 37.5)
                                .Line("SITE", x0 + 50, y0 + 37.502, x0 + 50.05, y0 + 37.502)
                                .Text());
    const std::string out = dir + "/out.png";
    const qvtest::Run run =
        qvtest::Quillview({"render", file, "-o", out, "--size", "400x300", "--zoom", "1000",
                           "--center", qvtest::Num(x0 + 50.025) + "," + qvtest::Num(y0 + 37.501)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Image image;
    ASSERT_TRUE(qvtest::ReadPng(out, &image));
    qvtest::Fit fit = qvtest::FitFor(x0, y0, x0 + 100, y0 + 75, kWidth, kHeight);
    fit.cx = x0 + 50.025;
    fit.cy = y0 + 37.501;
    fit.scale /= 1000.0;
    const int low = fit.Py(y0 + 37.5), high = fit.Py(y0 + 37.502);
    ASSERT_GE(low - high, 7);
    for (int px = fit.Px(x0 + 50.005); px <= fit.Px(x0 + 50.045); ++px) {
        EXPECT_TRUE(ColorNear(image, px, low, kGreen, 1)) << px;
        EXPECT_TRUE(ColorNear(image, px, high, kGreen, 1)) << px;
        EXPECT_EQ(image.At(px, (low + high) / 2), 0x000000u) << px;
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// Filled areas as quillview renders them: SOLID and TRACE filled unless the
// header's $FILLMODE is 0, wide polylines as strips (constant and tapering
// widths, bulged segments, mitred corners), block copies of filled solids;
// the pixels inside lit in the entity's colour and those outside not, the
// summary's counts, and the view fitted to the fills.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;
using qvtest::Image;
using qvtest::Json;
using qvtest::JsonParser;

constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kYellow = 0xFFFF00;
constexpr int kWidth = 400, kHeight = 300;

// The header with $FILLMODE set to mode ("" leaves it out).
std::string WithFillMode(const std::string& dxf, const std::string& mode)
{
    if (mode.empty()) return dxf;
    const std::string version = "$ACADVER\n1\nAC1015\n";
    std::string out = dxf;
    const std::size_t at = out.find(version);
    out.insert(at + version.size(), "9\n$FILLMODE\n70\n" + mode + "\n");
    return out;
}

std::string Solid(const std::string& layer, const double c[4][2], const char* type = "SOLID")
{
    std::string s = std::string("0\n") + type + "\n8\n" + layer + "\n";
    for (int k = 0; k < 4; ++k)
        s += std::to_string(10 + k) + "\n" + qvtest::Num(c[k][0]) + "\n" + std::to_string(20 + k) +
             "\n" + qvtest::Num(c[k][1]) + "\n" + std::to_string(30 + k) + "\n0\n";
    return s;
}

// A frame from (-20, -20) to (140, 120) on its own layer, so that the
// view (and with it every pixel's place) is known.
Dxf Framed()
{
    Dxf d;
    d.Layer("FRAME", 3)
        .Layer("FILL", 1)
        .Line("FRAME", -20, -20, 140, -20)
        .Line("FRAME", 140, -20, 140, 120)
        .Line("FRAME", 140, 120, -20, 120)
        .Line("FRAME", -20, 120, -20, -20);
    return d;
}

struct Rendered {
    Image image;
    Json summary;
    std::string text;
};

Rendered Render(const std::string& name, const std::string& dxf)
{
    const std::string dir = qvtest::TempDir("Fills_" + name);
    const std::string file = dir + "/drawing.dxf", out = dir + "/out.png";
    qvtest::WriteFile(file, dxf);
    Rendered r;
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const qvtest::Run json =
        qvtest::Quillview({"render", file, "-o", out, "--size", size, "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(JsonParser(json.out).Parse(&r.summary)) << json.out;
    EXPECT_TRUE(qvtest::ReadPng(out, &r.image));
    const qvtest::Run text = qvtest::Quillview({"render", file, "-o", out, "--size", size});
    EXPECT_EQ(text.status, 0) << text.err;
    r.text = text.out;
    return r;
}

const qvtest::Fit kFit = qvtest::FitFor(-20, -20, 140, 120, kWidth, kHeight);

std::uint32_t At(const Image& image, double x, double y)
{
    return image.At(kFit.Px(x), kFit.Py(y));
}

const Json* LayerNamed(const Json& summary, const std::string& name)
{
    for (const Json& l : summary["layers"].items)
        if (l["name"].string == name) return &l;
    return nullptr;
}

// ---------------------------------------------------------------------------

struct SolidCase {
    const char* name;
    const char* fillMode;  // "" : not in the header
    const char* type;
    bool filled;
};

class SolidFill : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidFill, FilledUnlessFillModeIsZeroTheOutlineAlways)
{
    const SolidCase& c = GetParam();
    // A square written crosswise (corners 1, 2, 4, 3 run round it) and a
    // triangle (its fourth corner repeats the third).
    const double square[4][2] = {{0, 0}, {50, 0}, {0, 50}, {50, 50}};
    const double triangle[4][2] = {{70, 0}, {130, 0}, {100, 60}, {100, 60}};
    const Rendered r = Render(
        c.name,
        WithFillMode(
            Framed().Raw(Solid("FILL", square, c.type) + Solid("FILL", triangle, c.type)).Text(),
            c.fillMode));
    const std::uint32_t inside = c.filled ? kRed : kBlack;
    for (auto [x, y] : {std::pair{25.0, 25.0}, {10.0, 40.0}, {100.0, 20.0}, {100.0, 50.0}})
        EXPECT_EQ(At(r.image, x, y), inside) << x << "," << y;
    // Outside the shapes, beside the triangle's slopes.
    for (auto [x, y] : {std::pair{60.0, 25.0}, {78.0, 40.0}, {122.0, 40.0}, {25.0, 60.0}})
        EXPECT_EQ(At(r.image, x, y), kBlack) << x << "," << y;
    // The outlines as before: 4 + 3 lines.
    EXPECT_TRUE(qvtest::ColorNear(r.image, kFit.Px(50), kFit.Py(25), kRed));
    const Json* layer = LayerNamed(r.summary, "FILL");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ((*layer)["lines"].number, 7.0);
    EXPECT_EQ((*layer)["fills"].number, c.filled ? 2.0 : 0.0);
    EXPECT_EQ(r.summary["fills"].number, c.filled ? 2.0 : 0.0);
    EXPECT_EQ((*LayerNamed(r.summary, "FRAME"))["fills"].number, 0.0);
    EXPECT_NE(r.text.find(c.filled ? "\nfills     2 areas drawn beneath the lines\n"
                                   : "\nfills     0 areas drawn beneath the lines\n"),
              std::string::npos)
        << r.text;
}

INSTANTIATE_TEST_SUITE_P(FillMode, SolidFill,
                         ::testing::Values(SolidCase{"NoFillMode", "", "SOLID", true},
                                           SolidCase{"FillModeOne", "1", "SOLID", true},
                                           SolidCase{"FillModeZero", "0", "SOLID", false},
                                           SolidCase{"Trace", "", "TRACE", true},
                                           SolidCase{"TraceFillModeZero", "0", "TRACE", false}),
                         [](const ::testing::TestParamInfo<SolidCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------

// An open LWPOLYLINE: (0, 0) to (60, 0) 4 wide; a half turn (bulge 1) about
// (60, 20) to (60, 40), widening from 4 to 12; back to (0, 40) tapering
// from 12 to 0. Then a second one of constant width 10 (group 43) with a
// left-turning corner at (120, 60), whose mitre reaches (125, 55).
std::string WidePolylines()
{
    const std::string taper =
        "0\nLWPOLYLINE\n8\nFILL\n90\n4\n70\n0\n"
        "10\n0\n20\n0\n40\n4\n41\n4\n"
        "10\n60\n20\n0\n40\n4\n41\n12\n42\n1\n"
        "10\n60\n20\n40\n40\n12\n41\n0\n"
        "10\n0\n20\n40\n";
    const std::string constant =
        "0\nLWPOLYLINE\n8\nWIDE\n62\n2\n90\n3\n70\n0\n43\n10\n"
        "10\n90\n20\n60\n10\n120\n20\n60\n10\n120\n20\n100\n";
    return Framed().Layer("WIDE", 2).Raw(taper + constant).Text();
}

TEST(WidePolyline, DrawnAsItsStripTaperingAlongBulgesMitredAtCorners)
{
    const Rendered r = Render("WidePolylines", WidePolylines());
    const Image& im = r.image;
    struct Probe {
        double x, y;
        std::uint32_t rgb;
    };
    // A pixel is about 0.56 units: the probes stand a unit or more off
    // each edge.
    const Probe probes[] = {
        // The first segment, 4 wide.
        {30, 1, kRed},
        {30, -1, kRed},
        {30, 3.5, kBlack},
        {30, -3.5, kBlack},
        // The half turn at its middle (bearing 0, (80, 20)), 8 wide there:
        // out to radius 24, in to 16.
        {83, 20, kRed},
        {77, 20, kRed},
        {86, 20, kBlack},
        {74, 20, kBlack},
        // A quarter of the way round (bearing -45 degrees), 6 wide.
        {60 + 22 * std::cos(-M_PI / 4), 20 + 22 * std::sin(-M_PI / 4), kRed},
        {60 + 24.5 * std::cos(-M_PI / 4), 20 + 24.5 * std::sin(-M_PI / 4), kBlack},
        // The last segment tapers from 12 at x = 60 to 0 at x = 0: 3 wide
        // half-way.
        {30, 41, kRed},
        {30, 44.5, kBlack},
        {55, 44, kRed},
        {20, 41.2, kRed},
        {20, 43, kBlack},
        // Constant width 10 (yellow), and the mitre outside both segments'
        // rectangles.
        {105, 64, kYellow},
        {105, 67, kBlack},
        {124, 80, kYellow},
        {123.5, 56.5, kYellow},
        {126.5, 53.5, kBlack},
        // The centre of the half turn stays clear.
        {60, 20, kBlack}};
    for (const Probe& p : probes) EXPECT_EQ(At(im, p.x, p.y), p.rgb) << p.x << "," << p.y;

    // The centrelines stay lines and arcs; each polyline is one fill.
    const Json* fill = LayerNamed(r.summary, "FILL");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ((*fill)["lines"].number, 2.0);
    EXPECT_EQ((*fill)["arcs"].number, 1.0);
    EXPECT_EQ((*fill)["fills"].number, 1.0);
    const Json* wide = LayerNamed(r.summary, "WIDE");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ((*wide)["lines"].number, 2.0);
    EXPECT_EQ((*wide)["fills"].number, 1.0);
    EXPECT_EQ(r.summary["fills"].number, 2.0);
    EXPECT_NE(r.text.find(", 1 fills\n"), std::string::npos) << r.text;
}

TEST(WidePolyline, ClosedOnesJoinAllRoundDonutsIncluded)
{
    // Donuts as closed polylines of two half turns: a ring (radius 10,
    // 4 wide) and a disc (radius 5, 10 wide: its inner edge is the
    // centre); and a closed rectangle 3 wide, mitred at every corner, the
    // closing one included.
    const std::string dxf =
        Dxf()
            .Layer("FILL", 1)
            .Raw(
                "0\nLWPOLYLINE\n8\nFILL\n90\n2\n70\n1\n43\n4\n"
                "10\n-10\n20\n0\n42\n1\n10\n10\n20\n0\n42\n1\n"
                "0\nLWPOLYLINE\n8\nFILL\n62\n3\n90\n2\n70\n1\n43\n10\n"
                "10\n30\n20\n0\n42\n1\n10\n40\n20\n0\n42\n1\n"
                "0\nLWPOLYLINE\n8\nFILL\n62\n5\n90\n4\n70\n1\n43\n3\n"
                "10\n-20\n20\n-20\n10\n50\n20\n-20\n10\n50\n20\n20\n10\n-20\n20\n20\n")
            .Text();
    const Rendered r = Render("Donuts", dxf);
    // Fitted to the strips: the rectangle's mitres reach (-21.5, -21.5)
    // and (51.5, 21.5).
    const qvtest::Fit fit = qvtest::FitFor(-21.5, -21.5, 51.5, 21.5, kWidth, kHeight);
    const auto at = [&](double x, double y) { return r.image.At(fit.Px(x), fit.Py(y)); };
    constexpr std::uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00;
    EXPECT_EQ(at(0, 0), kBlack);
    EXPECT_EQ(at(0, 11.2), kRed);
    EXPECT_EQ(at(-8.8, 0), kRed);
    EXPECT_EQ(at(0, -12.8), kBlack);
    EXPECT_EQ(at(0, 7.2), kBlack);
    EXPECT_EQ(at(35, 0), kGreen);
    EXPECT_EQ(at(35, -9), kGreen);
    EXPECT_EQ(at(35, 10.8), kBlack);
    for (auto [x, y] : {std::pair{-21.0, -21.0}, {51.0, -21.0}, {51.0, 21.0}, {-21.0, 21.0}})
        EXPECT_EQ(at(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(at(15, 21), kBlue);
    EXPECT_EQ(at(15, 18), kBlack);
    EXPECT_EQ(r.summary["fills"].number, 3.0);
}

TEST(WidePolyline, StripsAndSolidsFollowTheEntityCoordinateSystem)
{
    // Extrusion (0, 0, -1) negates x: the strip from (-10, 0) to (-30, 10),
    // 6 wide, and the SOLID over x -10..-20, y -15..-5 land at positive x.
    const std::string mirrored = "210\n0\n220\n0\n230\n-1\n";
    const double square[4][2] = {{-10, -15}, {-20, -15}, {-10, -5}, {-20, -5}};
    std::string solid = Solid("FILL", square);
    solid.insert(solid.find("10\n"), "62\n3\n" + mirrored);
    const std::string dxf = Framed()
                                .Raw("0\nLWPOLYLINE\n8\nFILL\n90\n2\n70\n0\n43\n6\n" + mirrored +
                                     "10\n-10\n20\n0\n10\n-30\n20\n10\n" + solid)
                                .Text();
    const Rendered r = Render("Mirrored", dxf);
    EXPECT_EQ(At(r.image, 19, 3.5), kRed);
    EXPECT_EQ(At(r.image, 19, 9), kBlack);
    EXPECT_EQ(At(r.image, 14, -12), 0x00FF00u);
    EXPECT_EQ(At(r.image, 25, -12), kBlack);
    EXPECT_EQ(r.summary["fills"].number, 2.0);
}

TEST(WidePolyline, OldPolylineWidthsFromItsVerticesAndItsDefaults)
{
    // A 2D POLYLINE whose default widths (40/41 on the POLYLINE) are 8; its
    // second vertex gives its own, 0 to 0: that segment is a centreline.
    const std::string poly =
        "0\nPOLYLINE\n8\nFILL\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n40\n8\n41\n8\n"
        "0\nVERTEX\n8\nFILL\n10\n0\n20\n0\n30\n0\n"
        "0\nVERTEX\n8\nFILL\n10\n60\n20\n0\n30\n0\n40\n0\n41\n0\n"
        "0\nVERTEX\n8\nFILL\n10\n60\n20\n60\n30\n0\n"
        "0\nSEQEND\n8\nFILL\n";
    const Rendered r = Render("OldPolyline", Framed().Raw(poly).Text());
    EXPECT_EQ(At(r.image, 30, 3), kRed);
    EXPECT_EQ(At(r.image, 30, -3), kRed);
    EXPECT_EQ(At(r.image, 30, 5.5), kBlack);
    EXPECT_EQ(At(r.image, 57, 30), kBlack);
    EXPECT_EQ(At(r.image, 61.5, 30), kBlack);
    EXPECT_EQ(r.summary["fills"].number, 1.0);
}

TEST(WidePolyline, FillModeZeroLeavesTheCentrelineAlone)
{
    const Rendered r = Render("WideFillModeZero", WithFillMode(WidePolylines(), "0"));
    EXPECT_EQ(At(r.image, 83, 20), kBlack);
    EXPECT_EQ(At(r.image, 105, 64), kBlack);
    EXPECT_TRUE(qvtest::ColorNear(r.image, kFit.Px(105), kFit.Py(60), kYellow));
    EXPECT_EQ(r.summary["fills"].number, 0.0);
}

// ---------------------------------------------------------------------------

TEST(FillView, TheViewIsFittedToTheFillsToo)
{
    // One unit of centreline, 100 wide: fitted to the line alone, the strip
    // would cover the whole image.
    const std::string dxf = Dxf()
                                .Layer("FILL", 1)
                                .Raw(
                                    "0\nLWPOLYLINE\n8\nFILL\n90\n2\n70\n0\n43\n100\n"
                                    "10\n0\n20\n0\n10\n1\n20\n0\n")
                                .Text();
    const Rendered r = Render("FillView", dxf);
    const qvtest::Fit fit = qvtest::FitFor(0, -50, 1, 50, kWidth, kHeight);
    EXPECT_EQ(r.image.At(fit.Px(0.5), fit.Py(0)), kRed);
    EXPECT_EQ(r.image.At(fit.Px(0.5), fit.Py(45)), kRed);
    EXPECT_EQ(r.image.At(fit.Px(0.5), fit.Py(-45)), kRed);
    // Beside the strip, where a view fitted to the line alone is red too.
    for (int x : {5, kWidth / 4, 3 * kWidth / 4, kWidth - 5})
        EXPECT_EQ(r.image.At(x, kHeight / 2), kBlack) << x;
}

TEST(FillBlocks, EveryCopyOfAFilledSolidIsFilled)
{
    // Arrowheads as a dimension's block holds them: a block of one SOLID
    // triangle (BYBLOCK), placed twice, the second copy turned half round.
    const double head[4][2] = {{0, 0}, {-30, 10}, {-30, -10}, {-30, -10}};
    std::string solid = Solid("0", head);
    solid.insert(solid.find("8\n0\n") + 4, "62\n0\n");
    const std::string file =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
        "0\nLAYER\n2\nFILL\n70\n0\n62\n1\n0\nLAYER\n2\nFRAME\n70\n0\n62\n3\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nARROW\n70\n0\n10\n0\n20\n0\n30\n0\n3\nARROW\n" +
        solid +
        "0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n8\nFILL\n62\n2\n2\nARROW\n10\n40\n20\n50\n30\n0\n"
        "0\nINSERT\n8\nFILL\n2\nARROW\n10\n80\n20\n50\n30\n0\n50\n180\n"
        "0\nLINE\n8\nFRAME\n10\n-20\n20\n-20\n30\n0\n11\n140\n21\n-20\n31\n0\n"
        "0\nLINE\n8\nFRAME\n10\n140\n20\n120\n30\n0\n11\n-20\n21\n120\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    const Rendered r = Render("BlockSolids", file);
    // The first copy in the reference's colour (yellow), the second in its
    // layer's (red), each filled to its point.
    EXPECT_EQ(At(r.image, 25, 50), kYellow);
    EXPECT_EQ(At(r.image, 35, 50), kYellow);
    EXPECT_EQ(At(r.image, 95, 50), kRed);
    EXPECT_EQ(At(r.image, 85, 50), kRed);
    EXPECT_EQ(At(r.image, 60, 50), kBlack);
    EXPECT_EQ(At(r.image, 25, 58), kBlack);
    EXPECT_EQ(r.summary["fills"].number, 2.0);
    EXPECT_EQ(r.summary["inserts"].number, 2.0);
}

TEST(FillShow, TheWindowDrawsTheFillsBeneathTheLines)
{
    const std::string xvfbRun = QUILLVIEW_XVFB_RUN;
    ASSERT_FALSE(xvfbRun.empty()) << "xvfb-run is not installed (Debian package xvfb)";
    const std::string dir = qvtest::TempDir("Fills_Show");
    const std::string file = dir + "/drawing.dxf", shot = dir + "/shot.png";
    qvtest::WriteFile(file, WidePolylines());
    const qvtest::Run run = qvtest::RunProgram(
        xvfbRun, {"-a", "-s", "-screen 0 640x480x24", QUILLVIEW_EXE, "show", file, "--size",
                  std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot", shot,
                  "--exit-after-frames", "1"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Image image;
    ASSERT_TRUE(qvtest::ReadPng(shot, &image)) << run.err;
    EXPECT_EQ(At(image, 83, 20), kRed);
    EXPECT_EQ(At(image, 86, 20), kBlack);
    EXPECT_EQ(At(image, 123.5, 56.5), kYellow);
    EXPECT_EQ(At(image, 60, 20), kBlack);
}

TEST(FillConvert, FillsAreCountedAsLeftOut)
{
    const std::string dir = qvtest::TempDir("Fills_Convert");
    const std::string file = dir + "/drawing.dxf", out = dir + "/out.dxf";
    qvtest::WriteFile(file, WidePolylines());
    const qvtest::Run run = qvtest::Quillview({"convert", file, "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json j;
    ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    EXPECT_EQ(j["fills"].number, 2.0);
    EXPECT_EQ(j["output"]["fills_left_out"].number, 2.0);
    // The centrelines are written: 4 + 4 frame lines, 1 arc.
    EXPECT_EQ(j["output"]["lines"].number, 8.0);
    EXPECT_EQ(j["output"]["arcs"].number, 1.0);
    const qvtest::Run text = qvtest::Quillview({"convert", file, "-o", out});
    EXPECT_NE(text.out.find(", 2 fills left out"), std::string::npos) << text.out;
}

}  // namespace

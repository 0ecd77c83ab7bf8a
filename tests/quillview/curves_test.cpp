// SPDX-License-Identifier: MIT
// Ellipses, splines and tilted circles drawn as fitted arcs and lines: the
// generator's curve drawing counted and measured in the summary, bad curves
// counted by reason while the rest is drawn, the tolerance option, and a
// fitted ellipse on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;

// The number after "key": inside the "fitted" object of the JSON summary.
double FittedNumber(const std::string& json, const std::string& key)
{
    const std::size_t f = json.find("\"fitted\": {");
    if (f == std::string::npos) return NAN;
    const std::size_t k = json.find("\"" + key + "\": ", f);
    if (k == std::string::npos) return NAN;
    return std::strtod(json.c_str() + k + key.size() + 4, nullptr);
}

qvtest::Run RenderJson(const std::string& file, const std::string& name,
                       std::vector<std::string> extra = {})
{
    const std::string out = qvtest::TempDir(name) + "/out.png";
    std::vector<std::string> args{"render", file, "-o", out, "--size", "320x240", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return qvtest::Quillview(args);
}

const std::string kCurves = std::string(QUILLVIEW_DRAWINGS) + "/curves.dxf";

TEST(FittedCurves, EveryCurveOfTheSampleFittedWithinTheToleranceFewerPiecesThanChords)
{
    const double loose = 0.05, tight = 0.005;
    const qvtest::Run a = RenderJson(kCurves, "FittedLoose", {"--tolerance", "0.05"});
    const qvtest::Run b = RenderJson(kCurves, "FittedTight", {"--tolerance", "0.005"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    for (const qvtest::Run* r : {&a, &b}) {
        EXPECT_NE(r->out.find("\"unsupported\": 0,"), std::string::npos) << r->out;
        EXPECT_NE(r->out.find("\"curves\": {\"CIRCLE\": 1, \"ELLIPSE\": 5, \"SPLINE\": 5}"),
                  std::string::npos)
            << r->out;
    }
    EXPECT_EQ(FittedNumber(a.out, "tolerance"), loose);
    EXPECT_GT(FittedNumber(a.out, "deviation"), 0.0);
    EXPECT_LE(FittedNumber(a.out, "deviation"), loose);
    EXPECT_LE(FittedNumber(b.out, "deviation"), tight);
    const double n1 = FittedNumber(a.out, "arcs") + FittedNumber(a.out, "lines");
    const double n2 = FittedNumber(b.out, "arcs") + FittedNumber(b.out, "lines");
    // About 10^(1/3) times the pieces for a tenfold tighter tolerance.
    EXPECT_GE(n2 / n1, 1.5) << n1 << " " << n2;
    EXPECT_LE(n2 / n1, 2.9) << n1 << " " << n2;
}

TEST(FittedCurves, TextSummarySaysWhatWasFitted)
{
    const std::string out = qvtest::TempDir("FittedText") + "/out.png";
    const qvtest::Run r = qvtest::Quillview({"render", kCurves, "-o", out, "--tolerance", "0.1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("fitted 11 curves (CIRCLE 1, ELLIPSE 5, SPLINE 5) as "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" within 0.1, largest deviation "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("skipped 0: every entity drawn"), std::string::npos) << r.out;
}

TEST(FittedCurves, DefaultToleranceIsATenThousandthOfTheDiagonal)
{
    // One full ellipse, 80 x 40: the drawing's box is the ellipse's.
    const std::string file = qvtest::TempDir("FittedDefault") + "/e.dxf";
    qvtest::WriteFile(file,
                      Dxf()
                          .Layer("0", 7)
                          .Raw("0\nELLIPSE\n8\n0\n10\n50\n20\n50\n30\n0\n11\n40\n21\n0\n31\n0\n"
                               "40\n0.5\n41\n0\n42\n6.283185307179586\n")
                          .Text());
    const qvtest::Run r = RenderJson(file, "FittedDefaultRun");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(FittedNumber(r.out, "tolerance"), 1e-4 * std::hypot(80.0, 40.0), 1e-12);
    EXPECT_LE(FittedNumber(r.out, "deviation"), 1e-4 * std::hypot(80.0, 40.0));
}

TEST(FittedCurves, BadCurvesCountedByReasonAndTheRestDrawn)
{
    const std::string file = qvtest::TempDir("FittedBad") + "/bad.dxf";
    const std::string ellipse = "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n";
    qvtest::WriteFile(
        file,
        Dxf()
            .Layer("0", 7)
            .Raw(ellipse + "40\n0\n41\n0\n42\n1\n")    // ratio 0
            .Raw(ellipse + "40\n1.5\n41\n0\n42\n1\n")  // ratio above 1: axes swapped, drawn
            .Raw(
                "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n40\n0.5\n")  // no axis
            // Knots that decrease.
            .Raw(
                "0\nSPLINE\n8\n0\n70\n8\n71\n2\n72\n6\n73\n3\n74\n0\n40\n0\n40\n0\n40\n1\n40\n0.5\n"
                "40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n2\n20\n0\n30\n0\n")
            // Degree 3 with two control points.
            .Raw("0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n6\n73\n2\n74\n0\n40\n0\n40\n0\n40\n0\n40\n1\n"
                 "40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n")
            // A weight of 0.
            .Raw("0\nSPLINE\n8\n0\n70\n12\n71\n2\n72\n6\n73\n3\n74\n0\n40\n0\n40\n0\n40\n0\n40\n1\n"
                 "40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n41\n1\n10\n1\n20\n1\n30\n0\n41\n0\n10\n2\n20\n"
                 "0\n"
                 "30\n0\n41\n1\n")
            // Good: an ellipse and a line.
            .Raw(ellipse + "40\n0.5\n41\n0\n42\n6.283185307179586\n")
            .Line("0", 20, 20, 30, 30)
            .Text());
    const std::string out = qvtest::TempDir("FittedBadRun") + "/out.png";
    const qvtest::Run r = qvtest::Quillview({"render", file, "-o", out, "--tolerance", "0.01"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* reason :
         {"ELLIPSE (ratio out of range) 1", "ELLIPSE (zero axis) 1", "SPLINE (knots decrease) 1",
          "SPLINE (too few points) 1", "SPLINE (weight not positive) 1"})
        EXPECT_NE(r.out.find(reason), std::string::npos) << reason << "\n" << r.out;
    EXPECT_NE(r.out.find("skipped 5: 5 unsupported"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fitted 2 curves (ELLIPSE 2)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 lines"), std::string::npos) << r.out;
}

TEST(FittedCurves, ToleranceMustBeAPositiveFiniteNumber)
{
    const std::string out = qvtest::TempDir("FittedTolerance") + "/out.png";
    for (const char* t : {"0", "-1", "nan", "inf", "1e400", "abc", ""}) {
        const qvtest::Run r = qvtest::Quillview({"render", kCurves, "-o", out, "--tolerance", t});
        EXPECT_EQ(r.status, 2) << t;
        EXPECT_EQ(r.err.rfind("quillview: --tolerance needs a positive finite number", 0), 0u)
            << t << ": " << r.err;
        EXPECT_FALSE(qvtest::FileExists(out)) << t;
    }
}

TEST(FittedCurves, FittedEllipseOnScreen)
{
    // A red ellipse about (50, 50), half-axes 40 and 20, rotated by 30
    // degrees: its box decides the view.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const std::string file = qvtest::TempDir("FittedScreen") + "/e.dxf";
    qvtest::WriteFile(file, Dxf()
                                .Layer("RED", 1)
                                .Raw("0\nELLIPSE\n8\nRED\n10\n50\n20\n50\n30\n0\n11\n" +
                                     qvtest::Num(40 * c30) + "\n21\n" + qvtest::Num(40 * s30) +
                                     "\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n")
                                .Text());
    const std::string out = qvtest::TempDir("FittedScreenRun") + "/out.png";
    const qvtest::Run r = qvtest::Quillview({"render", file, "-o", out, "--size", "400x300"});
    ASSERT_EQ(r.status, 0) << r.err;
    qvtest::Image image;
    ASSERT_TRUE(qvtest::ReadPng(out, &image));
    const double hx = std::hypot(40 * c30, 20 * s30), hy = std::hypot(40 * s30, 20 * c30);
    const qvtest::Fit fit = qvtest::FitFor(50 - hx, 50 - hy, 50 + hx, 50 + hy, 400, 300);
    int lit = 0;
    for (int i = 0; i < 36; ++i) {
        const double t = i * M_PI / 18;
        const double x = 50 + 40 * std::cos(t) * c30 - 20 * std::sin(t) * s30;
        const double y = 50 + 40 * std::cos(t) * s30 + 20 * std::sin(t) * c30;
        lit += qvtest::ColorNear(image, fit.Px(x), fit.Py(y), 0xFF0000, 1);
        // Halfway to the centre there is nothing.
        const double xi = 50 + 0.5 * (x - 50), yi = 50 + 0.5 * (y - 50);
        EXPECT_EQ(image.At(fit.Px(xi), fit.Py(yi)), 0x000000u) << i;
    }
    EXPECT_EQ(lit, 36);
}

}  // namespace

namespace {

// A slot of two half ellipses and two lines, written out of order: the
// fitted halves end exactly where the lines do, so the four make one group.
TEST(FittedCurves, FittedCurvesChainWithTheirNeighbours)
{
    const std::string half =
        "0\nELLIPSE\n8\nSLOT\n10\n%X\n20\n0\n30\n0\n11\n0\n21\n10\n31\n0\n"
        "40\n0.5\n41\n%S\n42\n%E\n";
    const auto ellipse = [&](const char* x, const char* s, const char* e) {
        std::string t = half;
        t.replace(t.find("%X"), 2, x);
        t.replace(t.find("%S"), 2, s);
        t.replace(t.find("%E"), 2, e);
        return t;
    };
    // Major axis along +y, minor along -x: parameter 0 is the top, pi the
    // bottom; the left half runs from 0 to pi through -x, the right half
    // from pi to 2 pi through +x. The loop: top leftwards, left half down,
    // bottom rightwards, right half up.
    const std::string file = qvtest::TempDir("FittedChain") + "/slot.dxf";
    qvtest::WriteFile(file, Dxf()
                                .Layer("SLOT", 2)
                                .Line("SLOT", 40, 10, 0, 10)
                                .Raw(ellipse("40", "3.141592653589793", "6.283185307179586"))
                                .Line("SLOT", 0, -10, 40, -10)
                                .Raw(ellipse("0", "0", "3.141592653589793"))
                                .Text());
    const std::string out = qvtest::TempDir("FittedChainRun") + "/out.png";
    const qvtest::Run r = qvtest::Quillview({"render", file, "-o", out, "--tolerance", "0.001"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("layer SLOT: 1 groups, 2 lines"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fitted 2 curves (ELLIPSE 2)"), std::string::npos) << r.out;
}

// Closed figure-eights that start at their crossing and pass it halfway, one
// by control points (periodic, the first three repeated at the end), one by
// fit points: both drawn, each one closed group through its box.
TEST(FittedCurves, ClosedFigureEightSplinesAreDrawn)
{
    const double a = 10.0 * std::sqrt(0.5);
    const double eight[8][2] = {{0, 0}, {a, 5},  {10, 0},  {a, -5},
                                {0, 0}, {-a, 5}, {-10, 0}, {-a, -5}};
    std::string control = "0\nSPLINE\n8\nA\n70\n11\n71\n3\n72\n15\n73\n11\n74\n0\n";
    for (int k = 0; k < 15; ++k) control += "40\n" + std::to_string(k) + "\n";
    for (int i = 7; i < 18; ++i)
        control += "10\n" + qvtest::Num(eight[i % 8][0]) + "\n20\n" + qvtest::Num(eight[i % 8][1]) +
                   "\n30\n0\n";
    std::string fit =
        "0\nSPLINE\n8\nB\n70\n9\n71\n3\n72\n0\n73\n0\n74\n17\n"
        "12\n1\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n";
    for (int k = 0; k <= 16; ++k) {
        // 10 sin s, 5 sin 2s; the second lobe the first mirrored.
        const double x = 10 * std::sin(M_PI * (k % 8) / 8), y = 5 * std::sin(M_PI * (k % 8) / 4);
        fit += "11\n" + qvtest::Num(k >= 8 && k < 16 ? -x : x) + "\n21\n" + qvtest::Num(y) +
               "\n31\n0\n";
    }
    const std::string file = qvtest::TempDir("FigureEight") + "/eight.dxf";
    qvtest::WriteFile(file, Dxf().Layer("A", 1).Layer("B", 2).Raw(control).Raw(fit).Text());
    const qvtest::Run r = RenderJson(file, "FigureEightRun", {"--tolerance", "0.01"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"unsupported\": 0,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"curves\": {\"SPLINE\": 2}"), std::string::npos) << r.out;
    EXPECT_LE(FittedNumber(r.out, "deviation"), 0.01);
    qvtest::Json j;
    ASSERT_TRUE(qvtest::JsonParser(r.out).Parse(&j)) << r.out;
    ASSERT_EQ(j["layers"].items.size(), 2u);
    // Each a closed chain from the crossing through both lobes: the fit
    // points' lobes reach x = +-10 and y = +-5, the control polygon's
    // (a + 4 * 10 + a) / 6 at the sides.
    const double reach[2] = {(2 * a + 40) / 6, 10};
    for (std::size_t i = 0; i < 2; ++i) {
        const qvtest::Json& l = j["layers"].items[i];
        EXPECT_EQ(l.Count("groups"), 1) << i;
        for (const char* end : {"first", "end"}) {
            ASSERT_EQ(l[end].items.size(), 3u);
            for (const qvtest::Json& c : l[end].items) EXPECT_EQ(c.number, 0.0) << i << end;
        }
        ASSERT_EQ(l["box"].items.size(), 4u);
        EXPECT_NEAR(l["box"].items[0].number, -reach[i], 0.01) << i;
        EXPECT_NEAR(l["box"].items[2].number, reach[i], 0.01) << i;
    }
    EXPECT_NEAR(j["layers"].items[1]["box"].items[1].number, -5, 0.01);
    EXPECT_NEAR(j["layers"].items[1]["box"].items[3].number, 5, 0.01);
}

// The end tangents of a fit-point spline come from its own groups: the same
// points with and without them make different curves.
TEST(FittedCurves, FitPointSplineTakesItsEndTangents)
{
    const std::string points = "11\n0\n21\n0\n31\n0\n11\n10\n21\n5\n31\n0\n11\n20\n21\n0\n31\n0\n";
    const std::string head = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n0\n73\n0\n74\n3\n";
    const std::string tangents = "12\n0\n22\n1\n32\n0\n13\n0\n23\n-1\n33\n0\n";
    std::string length[2];
    for (int k = 0; k < 2; ++k) {
        const std::string file = qvtest::TempDir(k ? "FitTangents" : "FitFree") + "/s.dxf";
        qvtest::WriteFile(file,
                          Dxf().Layer("0", 7).Raw(head + (k ? tangents : "") + points).Text());
        const qvtest::Run r =
            RenderJson(file, k ? "FitTangentsRun" : "FitFreeRun", {"--tolerance", "1e-4"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"SPLINE\": 1"), std::string::npos) << r.out;
        const std::size_t at = r.out.find("\"length\": ");
        ASSERT_NE(at, std::string::npos);
        length[k] = r.out.substr(at, r.out.find(',', at) - at);
        // Both start at the first point and end at the last.
        EXPECT_NE(r.out.find("\"first\": [0, 0, 0], \"end\": [20, 0, 0]"), std::string::npos)
            << r.out;
    }
    // Leaving straight up and coming straight down is the longer way.
    EXPECT_LT(std::strtod(length[0].c_str() + 10, nullptr),
              std::strtod(length[1].c_str() + 10, nullptr));
}

}  // namespace

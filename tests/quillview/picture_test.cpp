// SPDX-License-Identifier: MIT
// The picture render writes: edges anti-aliased (partial coverage, the
// right amount of it), arcs in the chords the image's own size asks for,
// and lines as wide as their weights where the drawing shows weights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quillview_test_support.h"

namespace {

using qvtest::Image;

std::string P(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

std::string P(int code, double value) { return P(code, qvtest::Num(value)); }

// A drawing of the given entities, layers (LAYER entries) and header
// variables (already as pairs).
std::string Drawing(const std::string& entities, const std::string& layers = "",
                    const std::string& header = "")
{
    return P(0, "SECTION") + P(2, "HEADER") + P(9, "$ACADVER") + P(1, "AC1015") + header +
           P(0, "ENDSEC") + P(0, "SECTION") + P(2, "TABLES") + P(0, "TABLE") + P(2, "LAYER") +
           P(0, "LAYER") + P(2, "0") + P(70, "0") + P(62, "7") + layers + P(0, "ENDTAB") +
           P(0, "ENDSEC") + P(0, "SECTION") + P(2, "ENTITIES") + entities + P(0, "ENDSEC") +
           P(0, "EOF");
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& weight = "",
                 const std::string& layer = "0")
{
    std::string s = P(0, "LINE") + P(8, layer);
    if (!weight.empty()) s += P(370, weight);
    return s + P(10, x1) + P(20, y1) + P(30, 0.0) + P(11, x2) + P(21, y2) + P(31, 0.0);
}

std::string Circle(double cx, double cy, double r, const std::string& weight = "")
{
    std::string s = P(0, "CIRCLE") + P(8, "0");
    if (!weight.empty()) s += P(370, weight);
    return s + P(10, cx) + P(20, cy) + P(30, 0.0) + P(40, r);
}

// Renders the drawing; the image, with the run's output in *out.
Image Render(const std::string& name, const std::string& dxf, std::vector<std::string> extra,
             std::string* out = nullptr)
{
    const std::string dir = qvtest::TempDir(name);
    qvtest::WriteFile(dir + "/d.dxf", dxf);
    std::vector<std::string> args{"render", dir + "/d.dxf", "-o", dir + "/d.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    const qvtest::Run run = qvtest::Quillview(args);
    EXPECT_EQ(run.status, 0) << run.err;
    if (out != nullptr) *out = run.out;
    Image image;
    EXPECT_TRUE(qvtest::ReadPng(dir + "/d.png", &image));
    return image;
}

// A pixel's coverage by white on black: its grey level over 255.
double Coverage(const Image& image, int x, int y)
{
    const std::uint32_t v = image.At(x, y);
    return ((v >> 16 & 0xFFu) + (v >> 8 & 0xFFu) + (v & 0xFFu)) / (3.0 * 255.0);
}

// The coverage summed over the columns x0..x1 (whole image height), and how
// many of those pixels are covered only in part.
struct Tally {
    double covered = 0.0;
    int partial = 0, lit = 0;
};

Tally Columns(const Image& image, int x0, int x1)
{
    Tally t;
    for (int y = 0; y < image.height; ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x) {
            const double c = Coverage(image, x, y);
            t.covered += c;
            if (c > 0.0) ++t.lit;
            if (c > 0.02 && c < 0.98) ++t.partial;
        }
    return t;
}

TEST(Picture, DiagonalAndCurvedEdgesAreShadedAndCoverTheirLength)
{
    // A diagonal line from (0, 0) to (100, 60) and a circle of radius 25
    // about (150, 30), white, fitted into 400 x 200.
    const Image image = Render("AntiAliased", Drawing(Line(0, 0, 100, 60) + Circle(150, 30, 25)),
                               {"--size", "400x200"});
    ASSERT_EQ(image.width, 400);
    const qvtest::Fit fit = qvtest::FitFor(0, 0, 175, 60, 400, 200);
    const int split = (fit.Px(100) + fit.Px(125)) / 2;

    // One pixel wide: the area covered is the length in pixels, within the
    // samples' rounding (a picture without anti-aliasing covers a diagonal
    // by whole pixels, sqrt 2 times its length at 45 degrees, and none in
    // part).
    const double lineLength = std::hypot(100.0, 60.0) / fit.scale;
    const Tally line = Columns(image, 0, split);
    EXPECT_NEAR(line.covered, lineLength, 0.06 * lineLength);
    EXPECT_GT(line.partial, lineLength / 2) << "of " << line.lit << " lit pixels";

    // The circle's chords: a little shorter than its perimeter.
    const double perimeter = 2.0 * M_PI * 25.0 / fit.scale;
    const Tally circle = Columns(image, split + 1, image.width - 1);
    EXPECT_NEAR(circle.covered, perimeter, 0.06 * perimeter);
    EXPECT_GT(circle.partial, perimeter / 2) << "of " << circle.lit << " lit pixels";
}

TEST(Picture, TheWindowDrawsTheSameAntiAliasedPicture)
{
    const std::string xvfbRun = QUILLVIEW_XVFB_RUN;
    ASSERT_FALSE(xvfbRun.empty()) << "xvfb-run is not installed (Debian package xvfb)";
    const std::string dxf = Drawing(Line(0, 0, 100, 60) + Circle(150, 30, 25));
    const Image rendered = Render("WindowRendered", dxf, {"--size", "400x200"});
    const std::string dir = qvtest::TempDir("WindowShown");
    qvtest::WriteFile(dir + "/d.dxf", dxf);
    const qvtest::Run run =
        qvtest::RunProgram(xvfbRun, {"-a", "-s", "-screen 0 640x480x24", QUILLVIEW_EXE, "show",
                                     dir + "/d.dxf", "--size", "400x200", "--screenshot",
                                     dir + "/shot.png", "--exit-after-frames", "2"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Image shown;
    ASSERT_TRUE(qvtest::ReadPng(dir + "/shot.png", &shown)) << run.err;
    ASSERT_EQ(shown.width, rendered.width);
    ASSERT_EQ(shown.height, rendered.height);
    const Tally t = Columns(shown, 0, shown.width - 1);
    EXPECT_GT(t.partial, t.lit / 2) << "of " << t.lit << " lit pixels";
    // The same driver, samples and view: the same pixels.
    int differ = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) differ += shown.At(x, y) != rendered.At(x, y);
    EXPECT_EQ(differ, 0);
}

TEST(Picture, ArcsAreDividedForTheImagesOwnPixels)
{
    // A circle of radius 10 zoomed out to 47.6 pixels of radius: the
    // library divides it into chords of at most 20 of the view's pixels, 15
    // from its start at bearing 0, each 1.04 pixels inside the circle at its
    // middle. A view of twice the pixels (an image drawn larger and reduced)
    // would give 30 chords, 0.26 pixels in.
    const int size = 400;
    const Image image =
        Render("Chords", Drawing(Circle(0, 0, 10)), {"--size", "400x400", "--zoom", "0.25"});
    const double scale = 20.0 * 1.05 / size * 4.0;  // world units a pixel
    const double radius = 10.0 / scale;
    ASSERT_NEAR(radius, 47.6, 0.1);
    const int n = 15;
    const double chord = 2.0 * M_PI / n;
    // The coverage-weighted distance from the centre, near the chords'
    // corners and near their middles.
    double sum[2] = {0, 0}, weight[2] = {0, 0};
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            const double c = Coverage(image, col, row);
            if (c == 0.0) continue;
            const double x = col + 0.5 - size / 2.0, y = size / 2.0 - row - 0.5;
            const double rho = std::hypot(x, y);
            if (std::fabs(rho - radius) > 4.0) continue;
            double phase = std::atan2(y, x) / chord;
            phase -= std::floor(phase);
            const int bin =
                phase > 0.35 && phase < 0.65 ? 1 : (phase < 0.1 || phase > 0.9 ? 0 : -1);
            if (bin < 0) continue;
            sum[bin] += c * rho;
            weight[bin] += c;
        }
    ASSERT_GT(weight[0], 0.0);
    ASSERT_GT(weight[1], 0.0);
    const double inward = sum[0] / weight[0] - sum[1] / weight[1];
    EXPECT_GT(inward, 0.7);
    EXPECT_LT(inward, 1.3);
}

// The width of the horizontal line crossing column x near row y (within 8
// rows): its coverage summed down the column.
double WidthAt(const Image& image, int x, int y)
{
    double w = 0.0;
    for (int r = std::max(y - 8, 0); r <= std::min(y + 8, image.height - 1); ++r)
        w += Coverage(image, x, r);
    return w;
}

TEST(Picture, LinesAsWideAsTheirWeightsWhereTheDrawingShowsThem)
{
    // Lines from x 0 to 100, 10 units apart; layer W200 has weight 2.00 mm.
    const std::string entities = Line(0, 0, 100, 0, "50") + Line(0, 10, 100, 10, "100") +
                                 Line(0, 20, 100, 20, "", "W200") + Line(0, 30, 100, 30, "13") +
                                 Line(0, 40, 100, 40, "-3") + Line(0, 50, 100, 50, "") +
                                 Circle(50, 62, 3, "100");
    const std::string layers =
        P(0, "LAYER") + P(2, "W200") + P(70, "0") + P(62, "7") + P(370, "200");
    const auto header = [](const std::string& display) {
        return P(9, "$LWDISPLAY") + P(290, display) + P(9, "$LWDEFAULT") + P(370, "35");
    };
    const double mm = 96.0 / 25.4;  // pixels
    const struct {
        double y;
        double shown;
    } lines[] = {{0, 0.50 * mm},  {10, 1.00 * mm}, {20, 2.00 * mm}, {30, 1.0},
                 {40, 0.35 * mm}, {50, 0.35 * mm}, {65, 1.00 * mm}};
    const qvtest::Fit fit = qvtest::FitFor(0, 0, 100, 65, 400, 300);
    for (const std::string display : {"1", "0"}) {
        SCOPED_TRACE("$LWDISPLAY " + display);
        const Image image = Render("Weights" + display, Drawing(entities, layers, header(display)),
                                   {"--size", "400x300"});
        for (const auto& l : lines) {
            const double expected = display == "1" ? l.shown : 1.0;
            // Four samples a pixel: widths to a quarter of a pixel.
            EXPECT_NEAR(WidthAt(image, fit.Px(l.y == 65 ? 50 : 30), fit.Py(l.y)), expected, 0.3)
                << "line at y " << l.y;
        }
    }
}

TEST(Picture, GroupsChainOnlyAcrossOneWeight)
{
    // Two lines end to end, of weights 0.50 and 1.00 mm: two groups where
    // weights are shown, one where every line is one pixel.
    const std::string entities = Line(0, 0, 10, 0, "50") + Line(10, 0, 20, 0, "100");
    for (const std::string display : {"1", "0"}) {
        std::string out;
        Render("Chained" + display, Drawing(entities, "", P(9, "$LWDISPLAY") + P(290, display)),
               {"--size", "200x100"}, &out);
        const std::string groups = display == "1" ? "2 groups" : "1 groups";
        EXPECT_NE(out.find("layer 0: " + groups), std::string::npos) << out;
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// quillview on the generator's drawings of known geometry: blocks through
// the full transform, old-style polylines and meshes, faces, solids,
// leaders, OCS mirrors, layers that are off or frozen, paper space, black
// colours and input to be skipped piece by piece. Every figure below is
// worked out from what make_drawings writes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Json;
using qvtest::JsonParser;

constexpr double kPi = 3.14159265358979323846;

// Written once per test program run, into a folder named after the first
// test that asks (ctest runs each test in a process of its own).
std::string Generated()
{
    static const std::string dir = [] {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string d =
            qvtest::TempDir(std::string("generated_") + t->test_suite_name() + "_" + t->name());
        const qvtest::Run run = qvtest::RunProgram(QUILLVIEW_MAKE_DRAWINGS, {"--tests", d});
        EXPECT_EQ(run.status, 0) << run.err;
        return d;
    }();
    return dir;
}

struct Rendered {
    qvtest::Run run;
    Json json;
    std::string png;
};

Rendered RenderJson(const std::string& name, const std::string& size = "800x600")
{
    Rendered r;
    r.png = Generated() + "/" + name + ".png";
    r.run = qvtest::Quillview(
        {"render", Generated() + "/" + name + ".dxf", "-o", r.png, "--json", "--size", size});
    EXPECT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_TRUE(JsonParser(r.run.out).Parse(&r.json)) << r.run.out;
    return r;
}

const Json* FindLayer(const Json& j, const std::string& name)
{
    for (const Json& l : j["layers"].items)
        if (l["name"].string == name) return &l;
    return nullptr;
}

// A layer's expected figures. The box is the true one; the drawn box
// follows the chords, so it may fall short of an arc's extreme by the
// chord height (at most sag) but never go beyond.
struct LayerCase {
    const char* name;
    int lines, arcs;
    double length;
    double xmin, ymin, xmax, ymax;
    double sag;
};

void CheckLayers(const Json& j, const std::vector<LayerCase>& cases)
{
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Json* l = FindLayer(j, c.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ((*l)["lines"].number, c.lines);
        EXPECT_EQ((*l)["arcs"].number, c.arcs);
        EXPECT_NEAR((*l)["length"].number, c.length, 1e-9 * c.length);
        const Json& box = (*l)["box"];
        ASSERT_EQ(box.items.size(), 4u);
        const double lo[2] = {c.xmin, c.ymin}, hi[2] = {c.xmax, c.ymax};
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(box.items[k].number, lo[k] - 1e-9) << "min " << k;
            EXPECT_LE(box.items[k].number, lo[k] + c.sag + 1e-9) << "min " << k;
            EXPECT_LE(box.items[k + 2].number, hi[k] + 1e-9) << "max " << k;
            EXPECT_GE(box.items[k + 2].number, hi[k] - c.sag - 1e-9) << "max " << k;
        }
    }
}

// The chord height of a half turn of radius 5 drawn with at least five
// chords.
const double kSag5 = 5.0 * (1.0 - std::cos(kPi / 10.0));

// TAB (block coordinates less its base): a line (0,0)-(10,0) and a right
// half circle about (10,5) of radius 5 on layer 0, and a line
// (10,10)-(0,10) on layer OWN. One copy's layer-0 part: 10 + 5 pi long.
TEST(Blocks, EveryCopyThroughTheFullTransform)
{
    const Rendered r = RenderJson("blocks");
    const double tab = 10.0 + 5.0 * kPi;
    const std::vector<LayerCase> layers{
        // Rotated 90 about (100, 0): (x, y) -> (100 - y, x); the half circle
        // bulges to y = 15.
        {"R90", 1, 1, tab, 90, 0, 100, 15, kSag5},
        // Mirrored in x at (0, 100): (x, y) -> (-x, 100 + y); the half circle
        // turns the other way and bulges to x = -15.
        {"MIRROR", 1, 1, tab, -15, 100, 0, 110, kSag5},
        // 3 x 2 copies 30 and 20 apart from (200, 0).
        {"ARRAY", 6, 6, 6 * tab, 200, 0, 275, 30, kSag5},
        // Mirrored, rotated 90 and arrayed twice 40 apart (along the rotated
        // x axis, so up): (x, y) -> (300 - y, 100 + 40 i - x); the half
        // circles bulge down to y = 85 and 125.
        {"COMBO", 2, 2, 2 * tab, 290, 85, 300, 140, kSag5},
        // PAIR at (0, 200): TAB as it is and TAB mirrored at (0, 20), two
        // levels deep; layer 0 inside both takes NESTED.
        {"NESTED", 2, 2, 2 * tab, -15, 200, 15, 230, kSag5},
        // The OWN line of every copy drawn: R90, MIRROR, 6 ARRAY, 2 COMBO,
        // 2 NESTED and the one on the layer that is off.
        {"OWN", 13, 0, 130, -10, 0, 290, 310, 0},
        // The dimension's block: a line of 50 and two of 22.
        {"DIM", 3, 0, 94, 0, -22, 50, 0, 0},
        // A circle of radius 10 about (600, 0) and two lines of 40.
        {"BLACK", 2, 1, 80 + 20 * kPi, 580, -10, 620, 30, 10 * (1 - std::cos(kPi / 10))},
    };
    CheckLayers(r.json, layers);
    // Nothing else is drawn: not the frozen layer's INSERT, not the lines
    // and circle on the layer that is off, not the paper-space line.
    EXPECT_EQ(r.json["layers"].items.size(), 8u);
    EXPECT_EQ(FindLayer(r.json, "R90")->Count("groups"), 1.0);
    // Block copies: R90, MIRROR, 6 ARRAY, 2 COMBO, NESTED with its 2, the
    // one on the layer that is off, the dimension.
    EXPECT_EQ(r.json.Count("inserts"), 15.0);
    // The frozen INSERT, the line and circle on OFF, the layer-0 line and
    // arc of the TAB on OFF.
    EXPECT_EQ(r.json.Count("hidden"), 5.0);
    EXPECT_EQ(r.json.Count("paper_space"), 1.0);
    EXPECT_EQ(r.json.Count("unsupported", -1), 0.0);
    EXPECT_NE(
        qvtest::Quillview({"render", Generated() + "/blocks.dxf", "-o", r.png})
            .out.find("\nblocks    15 copies drawn\nhidden    5 on layers that are off or frozen, "
                      "1 in paper space\n"),
        std::string::npos);
}

TEST(Blocks, ColorsByLayerByBlockAndBlackDrawnWhite)
{
    const Rendered r = RenderJson("blocks", "1600x900");
    qvtest::Image image;
    ASSERT_TRUE(qvtest::ReadPng(r.png, &image));
    // The drawn extent: x from the mirrored half circles (-15) to the black
    // lines (620), y from the dimension (-22) to the OWN line at 310.
    const qvtest::Fit fit = qvtest::FitFor(-15, -22, 620, 310, 1600, 900);
    struct Probe {
        const char* what;
        double x, y;
        std::uint32_t rgb;
    };
    const Probe probes[] = {
        {"NESTED line, by layer (5)", 5, 200, 0x0000FF},
        {"NESTED half circle, by block from the INSERT (4)", 15, 205, 0x00FFFF},
        {"NESTED mirrored half circle, by block through two levels", -15, 225, 0x00FFFF},
        {"MIRROR line, by layer (2)", -5, 100, 0xFFFF00},
        {"MIRROR half circle, by block from the INSERT (1)", -15, 105, 0xFF0000},
        {"R90 half circle, by block from an INSERT by layer (1)", 95, 15, 0xFF0000},
        {"OWN line keeps its layer (8)", 90, 5, 0x808080},
        {"layer of true colour black", 590, 0, 0xFFFFFF},
        {"entity of true colour black", 600, 20, 0xFFFFFF},
        {"entity of a near-black true colour", 600, 30, 0xFFFFFF},
        {"dimension line, by block from the DIMENSION by layer (3)", 25, -20, 0x00FF00},
        {"line on a layer that is off", 505, 0, 0x000000},
        {"circle on a layer that is off", 515, 0, 0x000000},
        {"INSERT on a frozen layer", 405, 0, 0x000000},
        {"TAB on a layer that is off: its layer-0 line", 5, 300, 0x000000},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(p.x), fit.Py(p.y), p.rgb)) << p.what;
}

// Slot: sides of 20 and two half turns of radius 5 (40 + 10 pi), from
// (0, 0) with the half turns about (20, 5) and (0, 5).
TEST(Polylines, OldStyleMeshesAndMirroredExtrusions)
{
    const Rendered r = RenderJson("polylines");
    const double slot = 40.0 + 10.0 * kPi;
    const std::vector<LayerCase> layers{
        {"PLINE", 2, 2, slot, -5, 0, 25, 10, kSag5},
        // Seen from below (extrusion 0, 0, -1): x negated, the half turns
        // still bulge outwards.
        {"PLINE_MIRROR", 2, 2, slot, -25, 0, 5, 10, kSag5},
        {"LW_MIRROR", 2, 2, slot, -25, 20, 5, 30, kSag5},
        // 3D: (0,50,0) (10,50,5) (10,60,5).
        {"P3D", 2, 0, std::hypot(10.0, 5.0) + 10.0, 0, 50, 10, 60, 0},
        // Two triangles of a square, the shared diagonal invisible.
        {"PFACE", 4, 0, 40, 0, 80, 10, 90, 0},
        // 2 x 3 grid 10 apart: four edges along the rows, three across.
        {"PMESH", 7, 0, 70, 100, 0, 120, 10, 0},
        // Closed in N: two more edges of 20, from each row's end to its start.
        {"PMESH_CLOSED", 9, 0, 110, 100, 20, 120, 30, 0},
        // Only the fitted vertices: (100,50) (110,55) (120,50).
        {"PSPLINE", 2, 0, 2 * std::hypot(10.0, 5.0), 100, 50, 120, 55, 0},
        // A quarter turn about OCS (10, 0) from 0 to 90 degrees, seen from
        // below: about (-10, 0) from (-15, 0) clockwise to (-10, 5).
        {"ARC_MIRROR", 0, 1, 2.5 * kPi, -15, 0, -10, 5, 5 * (1 - std::cos(kPi / 20))},
        {"CIRCLE_MIRROR", 0, 1, 6 * kPi, -13, 37, -7, 43, 3 * (1 - std::cos(kPi / 10))},
    };
    CheckLayers(r.json, layers);
    const Json* arc = FindLayer(r.json, "ARC_MIRROR");
    ASSERT_NE(arc, nullptr);
    const double first[3] = {-15, 0, 0}, end[3] = {-10, 5, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR((*arc)["first"].items[k].number, first[k], 1e-12) << k;
        EXPECT_NEAR((*arc)["end"].items[k].number, end[k], 1e-12) << k;
    }
    // The polylines start at their first vertex; the mirrored one at
    // OCS height 2 lies at world z -2.
    const struct {
        const char* layer;
        double x, y, z;
    } starts[] = {{"TILTED", 3, 0, 0}, {"PLINE_MIRROR", 0, 0, -2}, {"P3D", 0, 50, 0}};
    for (const auto& s : starts) {
        const Json* l = FindLayer(r.json, s.layer);
        ASSERT_NE(l, nullptr) << s.layer;
        EXPECT_EQ((*l)["first"].items[0].number, s.x) << s.layer;
        EXPECT_EQ((*l)["first"].items[1].number, s.y) << s.layer;
        EXPECT_EQ((*l)["first"].items[2].number, s.z) << s.layer;
    }
    EXPECT_EQ((*FindLayer(r.json, "P3D"))["end"].items[2].number, 5.0);
    // TILTED: a square at elevation 3 in the plane x = 3 (OCS x runs along
    // world y, OCS y along world z), seen edge-on as four lines; a quarter
    // arc of radius 5 in the plane x = 0, edge-on too: one line from (0, 5)
    // to the origin; a circle of radius 5 under the normal (0, 0.6, 0.8):
    // an ellipse of half-axes 5 and 4 about the origin, fitted with arcs.
    const Json* tilted = FindLayer(r.json, "TILTED");
    ASSERT_NE(tilted, nullptr);
    EXPECT_EQ((*tilted)["lines"].number, 5.0);
    EXPECT_GT((*tilted)["arcs"].number, 4.0);
    // The ellipse's perimeter lies between those of its two circles.
    EXPECT_GT((*tilted)["length"].number, 45.0 + 2 * kPi * 4);
    EXPECT_LT((*tilted)["length"].number, 45.0 + 2 * kPi * 5);
    // The box is the drawn strip's: its chords cut the ellipse's ends a little.
    const Json& box = (*tilted)["box"];
    const double lo[4] = {-5, -4, 5, 10};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box.items[k].number, lo[k], 0.1) << k;
    EXPECT_EQ(r.json.Count("unsupported"), 0.0);
    EXPECT_EQ(r.json["fitted"]["curves"].Count("ARC"), 1.0);
    EXPECT_EQ(r.json["fitted"]["curves"].Count("CIRCLE"), 1.0);
}

TEST(Faces, EdgesOutlinesAndLeaderPaths)
{
    const Rendered r = RenderJson("faces");
    const double slant = std::hypot(5.0, 10.0);
    const std::vector<LayerCase> layers{
        // A square (4 edges), a triangle (its fourth corner repeats the
        // third: 3 edges), a square with edges 1-2 and 3-4 invisible.
        {"FACES", 9, 0, 40 + (10 + 2 * slant) + 20, 0, 0, 50, 10, 0},
        // SOLID and TRACE squares written crosswise (outline 1, 2, 4, 3),
        // and a SOLID triangle.
        {"SOLIDS", 11, 0, 40 + 40 + 10 + 2 * slant, 0, 20, 50, 30, 0},
        {"LEAD", 2, 0, 20, 0, 50, 10, 60, 0},
    };
    CheckLayers(r.json, layers);
    EXPECT_EQ(r.json.Count("unsupported", -1), 0.0);
}

TEST(BadBlocks, EachSkippedAndCountedByReasonTheRestDrawn)
{
    const Rendered r = RenderJson("bad_blocks");
    const std::map<std::string, double> expected{
        {"INSERT of a missing block", 1},
        // SELF inserted twice and LOOP_A through LOOP_B: once per block.
        {"INSERT of a block that contains itself", 2},
        {"INSERT nested deeper than 32 blocks", 1},
        {"INSERT array of more than 1000000 copies", 1},
        {"LWPOLYLINE arc segment with no usable centre", 1},
        {"3DFACE with coincident corners", 1},
    };
    std::map<std::string, double> skipped;
    for (const auto& m : r.json["skipped"].members) skipped[m.first] = m.second.number;
    EXPECT_EQ(skipped, expected);
    EXPECT_EQ(r.json.Count("unsupported"), 7.0);
    const std::vector<LayerCase> layers{
        // The line and the polyline's two straight segments.
        {"GOOD", 3, 0, 30, 0, -50, 30, 0, 0},
        // One line of SELF per INSERT of it, its inner INSERT not followed.
        {"SELF", 2, 0, 2 * std::sqrt(2.0), 0, 10, 1, 21, 0},
        // DEEP0 to DEEP31: one line a level, 1 apart.
        {"DEEP", 32, 0, 32, 0, 50, 1, 81, 0},
    };
    CheckLayers(r.json, layers);
    EXPECT_NE(r.run.err.find("skipped 7:"), std::string::npos) << r.run.err;
}

// Colour numbers and flags at the ends of the int range read by the
// documented rules, never by overflowing arithmetic.
TEST(ColorNumbers, OutOfRangeValuesReadByTheRules)
{
    const std::string dir = qvtest::TempDir("ColorNumbers");
    const std::string file = dir + "/colours.dxf";
    qvtest::WriteFile(
        file,
        qvtest::Dxf()
            .Layer("MIN", -2147483647 - 1)  // off
            .Layer("MAX", 2147483647)       // on, colour 7
            .Line("MIN", 0, 0, 10, 0)
            .Line("MAX", 0, 10, 10, 10, 99999)  // reads as BYLAYER
            .Raw("0\nLINE\n8\nMAX\n62\n-7\n420\n-5\n10\n0\n20\n20\n30\n0\n11\n10\n21\n20\n31\n0\n")
            .Text());
    const std::string png = dir + "/colours.png";
    const qvtest::Run run =
        qvtest::Quillview({"render", file, "-o", png, "--json", "--size", "100x100"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json j;
    ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    EXPECT_EQ(j.Count("hidden"), 1.0);
    ASSERT_EQ(j["layers"].items.size(), 1u);
    EXPECT_EQ(j["layers"].items[0]["lines"].number, 2.0);
    qvtest::Image image;
    ASSERT_TRUE(qvtest::ReadPng(png, &image));
    const qvtest::Fit fit = qvtest::FitFor(0, 10, 10, 20, 100, 100);
    EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(5), fit.Py(10), 0xFFFFFF));
    EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(5), fit.Py(20), 0xFFFFFF));
}

// Drawings of another CAD program (see real_drawings/README.md): read,
// expanded and drawn, in a colour that shows on the background.
TEST(RealDrawings, ReadExpandedAndVisible)
{
    struct Case {
        const char* file;
        int inserts;  // the INSERT entities of the file
    } cases[] = {
        {"architect-complete-lib-e.dxf", 15},
        {"elektro-opto-ve14.dxf", 1},
        {"pattern-arcs.dxf", 0},
    };
    const std::string dir = qvtest::TempDir("RealDrawings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string png = dir + "/" + c.file + ".png";
        const qvtest::Run run =
            qvtest::Quillview({"render", std::string(QUILLVIEW_REAL_DRAWINGS) + "/" + c.file, "-o",
                               png, "--json", "--size", "200x150"});
        ASSERT_EQ(run.status, 0) << run.err;
        Json j;
        ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
        EXPECT_EQ(j.Count("inserts"), c.inserts);
        double elements = 0;
        for (const Json& l : j["layers"].items) elements += l["lines"].number + l["arcs"].number;
        EXPECT_GT(elements, 0);
        qvtest::Image image;
        ASSERT_TRUE(qvtest::ReadPng(png, &image));
        int lit = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) lit += image.At(x, y) != 0 ? 1 : 0;
        EXPECT_GT(lit, 50);
    }
}

}  // namespace

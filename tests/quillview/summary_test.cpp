// SPDX-License-Identifier: MIT
// The summary of drawings whose numbers are known by construction, as text
// and as JSON with exactly the documented keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;
using qvtest::Json;
using qvtest::JsonParser;

// FRAME: a closed 40 x 30 rectangle as one LWPOLYLINE.
// ROUND: a slot, 20 long between centres and 10 wide, as a closed LWPOLYLINE
//        with two half-turn bulges, starting at (0, 50).
// HOLE:  a full circle of radius 2 about (100, 100).
// Plus what is not drawn: an OLE2FRAME, a zero-length LINE and an ARC of
// radius 0.
std::string KnownDrawing()
{
    return Dxf()
        .Layer("FRAME", 1)
        .Layer("ROUND", 3)
        .Layer("HOLE", 5)
        .Polyline("FRAME", {0, 0, 0, 40, 0, 0, 40, 30, 0, 0, 30, 0}, true)
        .Polyline("ROUND", {0, 50, 0, 20, 50, 1, 20, 60, 0, 0, 60, 1}, true)
        .Circle("HOLE", 100, 100, 2)
        .Raw("0\nOLE2FRAME\n8\nFRAME\n")
        .Line("FRAME", 5, 5, 5, 5)
        .Arc("ROUND", 10, 10, 0, 0, 90)
        .Text();
}

class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qvtest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        drawing_ = dir_ + "/known.dxf";
        qvtest::WriteFile(drawing_, KnownDrawing());
    }
    std::string dir_, drawing_;
};

TEST_F(SummaryTest, JsonHasExactlyTheKeysAndTheKnownValues)
{
    const std::string out = dir_ + "/known.png";
    const qvtest::Run run =
        qvtest::Quillview({"render", drawing_, "-o", out, "--json", "--size", "320x240"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json j;
    ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    ASSERT_EQ(j.kind, Json::Object);
    EXPECT_EQ(j.Keys(),
              (std::vector<std::string>{"layers", "unsupported", "unsupported_types", "skipped",
                                        "inserts", "hidden", "paper_space", "fitted", "text",
                                        "points", "fills", "image", "width", "height"}));
    EXPECT_EQ(j["points"].Keys(), (std::vector<std::string>{"drawn", "dots", "mode", "size"}));
    EXPECT_EQ(j["text"].Keys(),
              (std::vector<std::string>{"entities", "characters", "strokes", "missing"}));
    for (const auto& n : j["text"].members) EXPECT_EQ(n.second.number, 0.0) << n.first;
    EXPECT_EQ(j["unsupported"].number, 3.0);
    // The total by entity name, and the degenerate ones by reason.
    EXPECT_EQ(j["unsupported_types"].Keys(),
              (std::vector<std::string>{"ARC", "LINE", "OLE2FRAME"}));
    for (const auto& n : j["unsupported_types"].members) EXPECT_EQ(n.second.number, 1.0) << n.first;
    EXPECT_EQ(j["skipped"].Keys(),
              (std::vector<std::string>{"ARC of radius 0", "zero-length LINE"}));
    EXPECT_EQ(j["inserts"].number, 0.0);
    EXPECT_EQ(j["hidden"].number, 0.0);
    EXPECT_EQ(j["paper_space"].number, 0.0);
    EXPECT_EQ(j["fills"].number, 0.0);
    EXPECT_EQ(j["image"].string, out);
    EXPECT_EQ(j["width"].number, 320.0);
    EXPECT_EQ(j["height"].number, 240.0);
    // The one-line report goes to stderr, so stdout stays one JSON object.
    EXPECT_NE(run.err.find("skipped 3: 1 unsupported (OLE2FRAME 1), 2 degenerate"),
              std::string::npos)
        << run.err;

    const Json& layers = j["layers"];
    ASSERT_EQ(layers.items.size(), 3u);
    for (const Json& l : layers.items)
        EXPECT_EQ(l.Keys(), (std::vector<std::string>{"name", "groups", "lines", "arcs", "length",
                                                      "box", "first", "end", "fills"}));

    const Json& frame = layers.items[0];
    EXPECT_EQ(frame["name"].string, "FRAME");
    EXPECT_EQ(frame["groups"].number, 1.0);
    EXPECT_EQ(frame["lines"].number, 4.0);
    EXPECT_EQ(frame["arcs"].number, 0.0);
    EXPECT_EQ(frame["length"].number, 140.0);
    ASSERT_EQ(frame["box"].items.size(), 4u);
    const double frameBox[4] = {0, 0, 40, 30};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(frame["box"].items[k].number, frameBox[k]) << k;
    for (const char* key : {"first", "end"}) {
        ASSERT_EQ(frame[key].items.size(), 3u);
        for (const Json& c : frame[key].items) EXPECT_EQ(c.number, 0.0) << key;
    }

    // Two straight sides of 20 and two half turns of radius 5.
    const Json& round = layers.items[1];
    EXPECT_EQ(round["name"].string, "ROUND");
    EXPECT_EQ(round["groups"].number, 1.0);
    EXPECT_EQ(round["lines"].number, 2.0);
    EXPECT_EQ(round["arcs"].number, 2.0);
    EXPECT_NEAR(round["length"].number, 40.0 + 10.0 * M_PI, 1e-9);
    // The box follows the drawn chords: the ends in y exactly, the bulges
    // in x short by at most the height of a chord; a half turn has at
    // least 5 chords.
    const double sagitta = 5.0 * (1.0 - std::cos(M_PI / 10.0)) + 1e-9;
    ASSERT_EQ(round["box"].items.size(), 4u);
    EXPECT_NEAR(round["box"].items[0].number, -5.0, sagitta);
    EXPECT_GE(round["box"].items[0].number, -5.0);
    EXPECT_NEAR(round["box"].items[1].number, 50.0, 1e-9);
    EXPECT_NEAR(round["box"].items[2].number, 25.0, sagitta);
    EXPECT_LE(round["box"].items[2].number, 25.0);
    EXPECT_NEAR(round["box"].items[3].number, 60.0, 1e-9);
    EXPECT_EQ(round["first"].items[0].number, 0.0);
    EXPECT_EQ(round["first"].items[1].number, 50.0);
    EXPECT_EQ(round["end"].items[0].number, 0.0);
    EXPECT_EQ(round["end"].items[1].number, 50.0);

    // A full turn: the radius times the library's 2 PI, exactly.
    const Json& hole = layers.items[2];
    EXPECT_EQ(hole["name"].string, "HOLE");
    EXPECT_EQ(hole["arcs"].number, 1.0);
    EXPECT_EQ(hole["length"].number, 2.0 * 6.28318530718);
    EXPECT_EQ(hole["first"].items[0].number, 102.0);
    EXPECT_EQ(hole["end"].items[0].number, 102.0);
}

TEST_F(SummaryTest, TextSummaryCountsAndReportsSkippedEntitiesInOneLine)
{
    const qvtest::Run run = qvtest::Quillview({"render", drawing_, "-o", dir_ + "/known.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("contents  3 layers, 3 groups, 6 lines, 3 arcs\n"), std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("\nskipped 3: 1 unsupported (OLE2FRAME 1), 2 degenerate (ARC of radius 0 1, "
                     "zero-length LINE 1)\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(
                  "layer FRAME: 1 groups, 4 lines, 0 arcs, length 140, box x 0 .. 40, y 0 .. 30, "
                  "first (0, 0, 0), end (0, 0, 0)\n"),
              std::string::npos)
        << run.out;
}

TEST_F(SummaryTest, EmptyDrawingRendersAnEmptyImageAndSaysSo)
{
    const std::string empty = dir_ + "/empty.dxf";
    qvtest::WriteFile(empty, Dxf().Layer("0", 7).Text());
    const std::string out = dir_ + "/empty.png";
    qvtest::Run run = qvtest::Quillview({"render", empty, "-o", out, "--size", "64x48"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("the drawing is empty"), std::string::npos) << run.out;
    qvtest::Image image;
    ASSERT_TRUE(qvtest::ReadPng(out, &image));
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(image.At(x, y), 0u) << x << "," << y;

    run = qvtest::Quillview({"render", empty, "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json j;
    ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    EXPECT_EQ(j["layers"].kind, Json::Array);
    EXPECT_TRUE(j["layers"].items.empty());
}

// Entities that meet end to start chain into one group whatever their order
// in the file; a gap, a reversed entity or a change of colour starts a new
// group.
TEST_F(SummaryTest, ChainingFollowsEndToStartWithinTheTolerance)
{
    const std::string file = dir_ + "/chains.dxf";
    qvtest::WriteFile(file, Dxf()
                                .Layer("L", 1)
                                .Line("L", 10, 0, 10, 10)    // a closed loop in file order 1,
                                .Line("L", 0, 0, 10, 1e-9)   // 4, 2, 3; this end is off by 1e-9
                                .Arc("L", 5, 10, 5, 0, 180)  // (10, 10) to (0, 10)
                                .Line("L", 0, 10, 0, 0)
                                .Line("L", 20, 0, 30, 0)     // a gap: a second group
                                .Line("L", 30, 0, 40, 0, 5)  // meets it, in another colour: a third
                                .Line("L", 50, 0, 40, 0, 5)  // meets that end to end: a fourth
                                .Text());
    const qvtest::Run run =
        qvtest::Quillview({"render", file, "-o", dir_ + "/chains.png", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json j;
    ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    ASSERT_EQ(j["layers"].items.size(), 1u);
    const Json& l = j["layers"].items[0];
    EXPECT_EQ(l["groups"].number, 4.0);
    EXPECT_EQ(l["lines"].number, 6.0);
    EXPECT_EQ(l["arcs"].number, 1.0);
    // The loop starts with the first entity of the file; the last group is
    // the last line alone.
    EXPECT_EQ(l["first"].items[0].number, 10.0);
    EXPECT_EQ(l["first"].items[1].number, 0.0);
    EXPECT_EQ(l["end"].items[0].number, 40.0);
    // The loop (three sides of 10 and a half circle of radius 5) and three
    // more lines of 10.
    EXPECT_NEAR(l["length"].number, 30.0 + 5.0 * M_PI + 30.0, 1e-9);
}

}  // namespace

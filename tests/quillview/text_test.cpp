// SPDX-License-Identifier: MIT
// Text drawn as strokes of the library: TEXT, ATTRIB, ATTDEF and MTEXT of
// known glyphs, where their justification, direction, block and codes put
// them. The Roman simplex capital H is 22 units wide (ink from 4 to 18) and
// 21 high, so a text of height 21 draws it at font units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Json;
using qvtest::JsonParser;

std::string Pairs(const std::vector<std::pair<int, std::string>>& pairs)
{
    std::string s;
    for (const auto& p : pairs) s += std::to_string(p.first) + "\n" + p.second + "\n";
    return s;
}

// A drawing of these entities (and blocks), rendered; its JSON summary.
Json Render(const std::string& entities, const std::string& blocks = "")
{
    static int n = 0;
    const std::string dir = qvtest::TempDir(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
        std::to_string(++n));
    std::string dxf;
    if (!blocks.empty()) dxf += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    dxf += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    qvtest::WriteFile(dir + "/t.dxf", dxf);
    const qvtest::Run run = qvtest::Quillview(
        {"render", dir + "/t.dxf", "-o", dir + "/t.png", "--json", "--size", "160x120"});
    Json j;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    return j;
}

struct Box {
    double x0, y0, x1, y1;
};

void ExpectBox(const Json& j, const Box& b)
{
    ASSERT_EQ(j["layers"].items.size(), 1u);
    const Json& box = j["layers"].items[0]["box"];
    ASSERT_EQ(box.items.size(), 4u);
    const double want[4] = {b.x0, b.y0, b.x1, b.y1};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box.items[k].number, want[k], 1e-9) << k;
}

std::string TextH(const std::vector<std::pair<int, std::string>>& extra,
                  const std::string& value = "H")
{
    std::vector<std::pair<int, std::string>> p = {{0, "TEXT"}, {8, "T"},  {10, "0"},
                                                  {20, "0"},   {30, "0"}, {40, "21"}};
    p.insert(p.end(), extra.begin(), extra.end());
    p.push_back({1, value});
    return Pairs(p);
}

// Each justification puts the alignment point (100, 100) where it says on
// the text's box: the advance box 0..22 across, the descent 7 below, the
// capital height 21 above the baseline.
TEST(Text, EachJustificationPlacesTheBoxByTheFontsMetrics)
{
    struct Case {
        int h, v;
        double ox, oy;  // the alignment point from the start of the baseline
    } cases[] = {
        {0, 1, 0, -7},  {0, 2, 0, 10.5},  {0, 3, 0, 21},  {1, 0, 11, 0},
        {1, 1, 11, -7}, {1, 2, 11, 10.5}, {1, 3, 11, 21}, {2, 0, 22, 0},
        {2, 1, 22, -7}, {2, 2, 22, 10.5}, {2, 3, 22, 21}, {4, 0, 11, 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "/" + std::to_string(c.v));
        const Json j = Render(TextH({{11, "100"},
                                     {21, "100"},
                                     {31, "0"},
                                     {72, std::to_string(c.h)},
                                     {73, std::to_string(c.v)}}));
        ExpectBox(j, {100 - c.ox + 4, 100 - c.oy, 100 - c.ox + 18, 100 - c.oy + 21});
    }
    // Left on the baseline: the insertion point, the alignment point unused.
    ExpectBox(Render(TextH({{11, "100"}, {21, "100"}, {31, "0"}})), {4, 0, 18, 21});
}

TEST(Text, AlignedFitRotationMirrorOcsAndBlocks)
{
    struct Case {
        const char* name;
        std::string entities, blocks;
        Box box;
    } cases[] = {
        // Aligned: between the points, the height follows; fit: only the width.
        {"aligned", TextH({{11, "44"}, {21, "0"}, {31, "0"}, {72, "3"}}), "", {8, 0, 36, 42}},
        {"fit", TextH({{11, "44"}, {21, "0"}, {31, "0"}, {72, "5"}}), "", {8, 0, 36, 21}},
        {"rotated", TextH({{50, "90"}}), "", {-21, 4, 0, 18}},
        {"width factor", TextH({{41, "2"}}), "", {8, 0, 36, 21}},
        {"oblique", TextH({{51, "45"}}), "", {4, 0, 39, 21}},
        {"backwards", TextH({{71, "2"}}), "", {-18, 0, -4, 21}},
        {"upside down", TextH({{71, "4"}}), "", {4, -21, 18, 0}},
        {"extrusion -z", TextH({{210, "0"}, {220, "0"}, {230, "-1"}}), "", {-18, 0, -4, 21}},
        {"in a block",
         Pairs({{0, "INSERT"},
                {8, "T"},
                {2, "B"},
                {10, "10"},
                {20, "0"},
                {30, "0"},
                {41, "2"},
                {42, "2"},
                {43, "1"}}),
         Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
             TextH({}) + Pairs({{0, "ENDBLK"}, {8, "0"}}),
         {18, 0, 46, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectBox(Render(c.entities, c.blocks), c.box);
    }
}

// The strokes are the library's lines, chained into groups: H is three
// strokes that meet at no end, so three groups of a line each.
TEST(Text, StrokesAreLibraryElementsCountedInTheSummary)
{
    const Json j = Render(TextH({}));
    const Json& layer = j["layers"].items[0];
    EXPECT_EQ(layer["lines"].number, 3.0);
    EXPECT_EQ(layer["arcs"].number, 0.0);
    EXPECT_EQ(layer["groups"].number, 3.0);
    EXPECT_NEAR(layer["length"].number, 21 + 21 + 14, 1e-9);
    EXPECT_EQ(j["text"]["entities"].number, 1.0);
    EXPECT_EQ(j["text"]["characters"].number, 1.0);
    EXPECT_EQ(j["text"]["strokes"].number, 3.0);
    EXPECT_EQ(j["text"]["missing"].number, 0.0);
    EXPECT_EQ(j["unsupported"].number, 0.0);
}

// \U+ escapes are the characters they name; %% specials and characters
// Hershey lacks come from the outline font; one no font has is a box.
TEST(Text, EscapesSpecialsAndMissingGlyphs)
{
    ExpectBox(Render(TextH({}, "\\U+0048")), {4, 0, 18, 21});
    const Json degree = Render(TextH({}, "%%d"));
    EXPECT_EQ(degree["text"]["characters"].number, 1.0);
    EXPECT_EQ(degree["text"]["missing"].number, 0.0);
    EXPECT_GT(degree["text"]["strokes"].number, 0.0);
    const Json e = Render(TextH({}, "\\U+00E9"));
    EXPECT_EQ(e["text"]["missing"].number, 0.0);
    // No font here has U+4E2D: a box of the capital height, counted.
    const Json missing = Render(TextH({}, "\\U+4E2D"));
    EXPECT_EQ(missing["text"]["missing"].number, 1.0);
    EXPECT_EQ(missing["text"]["strokes"].number, 1.0);
    ExpectBox(missing, {0.1 * 21, 0, 0.7 * 21, 21});
}

TEST(Text, AttributesShowWhenVisibleAndInPlace)
{
    const std::string block =
        Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        // An ATTDEF that is not constant stands for the references' ATTRIBs.
        Pairs({{0, "ATTDEF"},
               {8, "0"},
               {10, "500"},
               {20, "500"},
               {30, "0"},
               {40, "21"},
               {1, "H"},
               {3, "prompt"},
               {2, "TAG"},
               {70, "0"}}) +
        Pairs({{0, "LINE"},
               {8, "0"},
               {10, "0"},
               {20, "0"},
               {30, "0"},
               {11, "1"},
               {21, "0"},
               {31, "0"}}) +
        Pairs({{0, "ENDBLK"}, {8, "0"}});
    const auto attrib = [](const char* flags) {
        return Pairs({{0, "ATTRIB"},
                      {8, "T"},
                      {10, "100"},
                      {20, "0"},
                      {30, "0"},
                      {40, "21"},
                      {1, "H"},
                      {2, "TAG"},
                      {70, flags}});
    };
    const std::string insert =
        Pairs({{0, "INSERT"}, {8, "L"}, {66, "1"}, {2, "B"}, {10, "1000"}, {20, "0"}, {30, "0"}});
    const std::string seqend = Pairs({{0, "SEQEND"}, {8, "L"}});
    const Json shown = Render(insert + attrib("0") + seqend, block);
    EXPECT_EQ(shown["text"]["entities"].number, 1.0);
    ASSERT_EQ(shown["layers"].items.size(), 2u);
    // The ATTRIB stands where it says, not moved by its INSERT.
    const Json& t = shown["layers"].items[1];
    EXPECT_EQ(t["name"].string, "T");
    EXPECT_EQ(t["box"].items[0].number, 104.0);
    const Json hidden = Render(insert + attrib("1") + seqend, block);
    EXPECT_EQ(hidden["text"]["entities"].number, 0.0);
    EXPECT_EQ(hidden["layers"].items.size(), 1u);
}

std::string MText(const std::string& value, const std::string& width = "0",
                  const std::string& attach = "1")
{
    return Pairs({{0, "MTEXT"},
                  {8, "T"},
                  {10, "0"},
                  {20, "0"},
                  {30, "0"},
                  {40, "21"},
                  {41, width},
                  {71, attach},
                  {1, value}});
}

// Lines of three HH words 16 apart: with a reference width of 50 each word
// wraps to a line of its own, 35 (5/3 of the height) below the last.
TEST(MText, WrapsAtTheReferenceWidthAndAttaches)
{
    ExpectBox(Render(MText("HH HH HH")), {4, -21, 160, 0});
    ExpectBox(Render(MText("HH HH HH", "50")), {4, -91, 40, 0});
    // The text split over groups 3 and 1 is one text.
    ExpectBox(Render(Pairs({{0, "MTEXT"},
                            {8, "T"},
                            {10, "0"},
                            {20, "0"},
                            {30, "0"},
                            {40, "21"},
                            {41, "50"},
                            {71, "1"},
                            {3, "HH H"},
                            {1, "H HH"}})),
              {4, -91, 40, 0});
    // Bottom right: the last baseline at the point, the lines ending there.
    ExpectBox(Render(MText("HH HH HH", "50", "9")), {-40, 0, -4, 91});
    // Middle centre.
    ExpectBox(Render(MText("H", "0", "5")), {-7, -10.5, 7, 10.5});
    // The direction: 11/21 or the rotation.
    ExpectBox(Render(Pairs({{0, "MTEXT"},
                            {8, "T"},
                            {10, "0"},
                            {20, "0"},
                            {30, "0"},
                            {40, "21"},
                            {71, "7"},
                            {11, "0"},
                            {21, "1"},
                            {31, "0"},
                            {1, "H"}})),
              {-21, 4, 0, 18});
    ExpectBox(Render(Pairs({{0, "MTEXT"},
                            {8, "T"},
                            {10, "0"},
                            {20, "0"},
                            {30, "0"},
                            {40, "21"},
                            {71, "7"},
                            {50, "90"},
                            {1, "H"}})),
              {-21, 4, 0, 18});
}

TEST(MText, InlineCodesChangeWhatIsDrawn)
{
    struct Case {
        const char* value;
        Box box;
        int characters, strokes;
    } cases[] = {
        {"H", {4, -21, 18, 0}, 1, 3},
        {"\\H2x;H", {8, -42, 36, 0}, 1, 3},
        {"\\H42;H", {8, -42, 36, 0}, 1, 3},
        {"\\W2;H", {8, -21, 36, 0}, 1, 3},
        {"{\\H2x;H}H", {8, -42, 62, 0}, 2, 6},
        {"\\fArial|b0|i0;\\A1;\\T2;H", {4, -21, 18, 0}, 1, 3},
        {"H\\PH", {4, -56, 18, 0}, 2, 6},
        {"\\LH\\l", {0, -25.2, 22, 0}, 1, 4},
        {"\\OH\\o", {0, -21, 22, 4.2}, 1, 4},
        {"\\KH\\k", {0, -21, 22, 0}, 1, 4},
        {"\\Q45;H", {4, -21, 39, 0}, 1, 3},
        {"\\C1;H", {4, -21, 18, 0}, 1, 3},
        {"\\\\", {}, 1, -1},
        {"\\SH/H;", {}, 2, 7},
        {"\\SH^H;", {}, 2, 6},
        {"%%c", {}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Json j = Render(MText(c.value));
        EXPECT_EQ(j["text"]["characters"].number, c.characters);
        EXPECT_EQ(j["text"]["missing"].number, 0.0);
        if (c.strokes >= 0) {
            EXPECT_EQ(j["text"]["strokes"].number, c.strokes);
        }
        if (c.box.x1 > c.box.x0) {
            ExpectBox(j, c.box);
        }
    }
    // A non-breaking space keeps two words on one line.
    ExpectBox(Render(MText("HH\\~HH", "50")), {4, -21, 100, 0});
}

// The MTEXT of a DIMENSION's block comes out with the rest of the block.
TEST(MText, DimensionTextIsDrawnWithItsBlock)
{
    const std::string block =
        Pairs({{0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        MText("H") + Pairs({{0, "ENDBLK"}, {8, "0"}});
    const Json j = Render(Pairs({{0, "DIMENSION"},
                                 {8, "T"},
                                 {2, "*D1"},
                                 {10, "0"},
                                 {20, "0"},
                                 {30, "0"},
                                 {11, "0"},
                                 {21, "0"},
                                 {31, "0"},
                                 {70, "0"},
                                 {13, "0"},
                                 {23, "0"},
                                 {33, "0"},
                                 {14, "10"},
                                 {24, "0"},
                                 {34, "0"}}),
                          block);
    EXPECT_EQ(j["text"]["entities"].number, 1.0);
    EXPECT_EQ(j["inserts"].number, 1.0);
    ExpectBox(j, {4, -21, 18, 0});
}

// An ACAD_TABLE draws its anonymous block as a block reference at its
// insertion point (10/20/30): lines and the cells' MTEXT move with it. The
// table's own groups that follow repeat 2 (a cell's text chunk) and 10/20,
// which neither name the block nor move it.
TEST(MText, TableIsDrawnThroughItsBlockAtItsInsertionPoint)
{
    const std::string block =
        Pairs({{0, "BLOCK"}, {8, "0"}, {2, "*T1"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        Pairs({{0, "LINE"},
               {8, "0"},
               {10, "0"},
               {20, "0"},
               {30, "0"},
               {11, "40"},
               {21, "0"},
               {31, "0"}}) +
        Pairs({{0, "LINE"},
               {8, "0"},
               {10, "0"},
               {20, "0"},
               {30, "0"},
               {11, "0"},
               {21, "-30"},
               {31, "0"}}) +
        Pairs({{0, "MTEXT"},
               {8, "0"},
               {10, "2"},
               {20, "-2"},
               {30, "0"},
               {40, "21"},
               {71, "1"},
               {1, "H"}}) +
        Pairs({{0, "ENDBLK"}, {8, "0"}});
    const auto table = [](const std::string& blockName) {
        std::vector<std::pair<int, std::string>> p = {
            {0, "ACAD_TABLE"}, {100, "AcDbEntity"}, {8, "T"}};
        if (!blockName.empty()) p.push_back({100, "AcDbBlockReference"});
        if (!blockName.empty()) p.push_back({2, blockName});
        const std::vector<std::pair<int, std::string>> rest = {
            {10, "100"}, {20, "50"}, {30, "0"}, {100, "AcDbTable"}, {280, "0"},   {11, "1"},
            {21, "0"},   {31, "0"},  {91, "1"}, {92, "1"},          {141, "30"},  {142, "40"},
            {171, "1"},  {2, "*T9"}, {1, "H"},  {10, "-500"},       {20, "-500"}, {30, "0"}};
        p.insert(p.end(), rest.begin(), rest.end());
        return Pairs(p);
    };
    const Json j = Render(table("*T1"), block);
    EXPECT_EQ(j["unsupported"].number, 0.0);
    EXPECT_EQ(j["inserts"].number, 1.0);
    EXPECT_EQ(j["text"]["entities"].number, 1.0);
    EXPECT_EQ(j["text"]["strokes"].number, 3.0);
    ASSERT_EQ(j["layers"].items.size(), 1u);
    EXPECT_EQ(j["layers"].items[0]["name"].string, "T");
    EXPECT_EQ(j["layers"].items[0]["lines"].number, 5.0);
    // The H's ink 4..18 across and 21 high below (2, -2), with the lines.
    ExpectBox(j, {100, 20, 140, 50});
    // Without a block reference there is nothing to draw: skipped once, and
    // said; the TEXT after it is drawn.
    const Json none = Render(table("") + TextH({}), block);
    EXPECT_EQ(none["unsupported"].number, 1.0);
    EXPECT_EQ(none["text"]["entities"].number, 1.0);
    EXPECT_EQ(none["inserts"].number, 0.0);
    EXPECT_EQ(none["skipped"]["ACAD_TABLE without a block"].number, 1.0);
}

}  // namespace

// SPDX-License-Identifier: MIT
// What is left out is named in the summary, and the view is fitted to what
// is drawn: a viewer frames the picture it shows, and says what it left
// out, rather than framing what it cannot show.
#include <gtest/gtest.h>

#include <string>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;

std::string Block(const std::string& name, const std::string& entities)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + entities +
           "0\nENDBLK\n8\n0\n";
}

// text with a BLOCKS section put before its ENTITIES.
std::string WithBlocks(std::string text, const std::string& blocks)
{
    const std::string entities = "0\nSECTION\n2\nENTITIES\n";
    text.insert(text.find(entities), "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n");
    return text;
}

qvtest::Json Summary(const std::string& name, const std::string& bytes, qvtest::Run* run)
{
    const std::string dir = qvtest::TempDir(name);
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, bytes);
    *run =
        qvtest::Quillview({"render", file, "-o", dir + "/out.png", "--size", "200x200", "--json"});
    qvtest::Json j;
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_TRUE(qvtest::JsonParser(run->out).Parse(&j)) << run->out;
    return j;
}

const std::string kLine = "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n3\n21\n4\n";

// The paper-space layouts' blocks (*Paper_Space, *Paper_Space0, ...) hold
// paper space as the entities of group 67 = 1 do: counted as paper space,
// whatever their kind. *Model_Space holds a copy of model space, which the
// ENTITIES section draws.
TEST(LeftOut, PaperSpaceLayoutsAreCountedAsPaperSpace)
{
    const std::string text = WithBlocks(
        Dxf()
            .Layer("A", 1)
            .Line("A", 0, 0, 10, 10)
            .Raw("0\nLINE\n8\nA\n67\n1\n10\n0\n20\n0\n11\n5\n21\n5\n")
            .Text(),
        Block("*Paper_Space", kLine + "0\nCIRCLE\n8\nA\n10\n0\n20\n0\n40\n2\n") +
            Block("*Paper_Space0", "0\nACAD_PROXY_ENTITY\n8\nA\n") + Block("*Model_Space", kLine));
    qvtest::Run run;
    const qvtest::Json j = Summary("LeftOutPaperSpace", text, &run);
    EXPECT_EQ(j["paper_space"].number, 4.0) << run.out;
    EXPECT_EQ(j["unsupported"].number, 0.0) << run.out;
    ASSERT_EQ(j["layers"].items.size(), 1u);
    EXPECT_EQ(j["layers"].items[0]["lines"].number, 1.0);
}

// An entity quillview does not draw, inside a block placed as an array, is
// counted once for each copy, by name.
TEST(LeftOut, UnsupportedInBlocksCountedPerCopy)
{
    const std::string text =
        WithBlocks(Dxf()
                       .Layer("A", 1)
                       .Raw("0\nINSERT\n8\nA\n2\nBK\n10\n0\n20\n0\n70\n2\n71\n3\n44\n5\n45\n5\n")
                       .Text(),
                   Block("BK", "0\nACAD_PROXY_ENTITY\n8\nA\n" + kLine));
    qvtest::Run run;
    const qvtest::Json j = Summary("LeftOutInBlocks", text, &run);
    EXPECT_EQ(j["inserts"].number, 6.0) << run.out;
    EXPECT_EQ(j["unsupported"].number, 6.0) << run.out;
    EXPECT_EQ(j["unsupported_types"].Count("ACAD_PROXY_ENTITY"), 6.0) << run.out;
    EXPECT_EQ(j["layers"].items.at(0)["lines"].number, 6.0);
}

// What is not drawn takes no part in the view: a 10 x 10 square fills the
// image as it would alone, beside an unsupported entity, a degenerate one
// and a hidden one far away.
TEST(LeftOut, TheViewIsFittedToWhatIsDrawn)
{
    const std::string text = Dxf()
                                 .Layer("A", 1)
                                 .Layer("OFF", -3)
                                 .Line("A", 0, 0, 10, 0)
                                 .Line("A", 10, 0, 10, 10)
                                 .Line("A", 10, 10, 0, 10)
                                 .Line("A", 0, 10, 0, 0)
                                 .Raw("0\nACAD_PROXY_ENTITY\n8\nA\n10\n-900\n20\n900\n")
                                 .Line("A", 500, -500, 500, -500)
                                 .Line("OFF", -500, -500, -400, -400)
                                 .Text();
    const std::string dir = qvtest::TempDir("LeftOutView");
    const std::string file = dir + "/drawing.dxf", out = dir + "/out.png";
    qvtest::WriteFile(file, text);
    const qvtest::Run run = qvtest::Quillview({"render", file, "-o", out, "--size", "200x200"});
    ASSERT_EQ(run.status, 0) << run.err;
    qvtest::Image image;
    ASSERT_TRUE(qvtest::ReadPng(out, &image));
    const qvtest::Fit fit = qvtest::FitFor(0, 0, 10, 10, 200, 200);
    for (double t : {1.0, 5.0, 9.0}) {
        EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(t), fit.Py(0), 0xFF0000)) << t;
        EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(0), fit.Py(t), 0xFF0000)) << t;
        EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(10), fit.Py(t), 0xFF0000)) << t;
    }
    EXPECT_NE(run.out.find("skipped"), std::string::npos);
    EXPECT_NE(run.out.find("zero-length LINE 1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hidden    1 on layers that are off or frozen"), std::string::npos)
        << run.out;
}

}  // namespace

// SPDX-License-Identifier: MIT
// Layer, block and entity names come out of quillview as UTF-8, decoded
// from the code page or UTF-8 the drawing's header names, in the JSON and
// the text summary alike; a byte that does not decode is written as \xHH.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;
using qvtest::Json;
using qvtest::JsonParser;

// The drawing with $ACADVER set to version and, unless codePage is empty,
// $DWGCODEPAGE to codePage.
std::string WithHeader(const Dxf& dxf, const std::string& version, const std::string& codePage)
{
    std::string s = dxf.Text();
    const std::string written = "9\n$ACADVER\n1\nAC1015\n";
    const std::size_t at = s.find(written);
    if (at == std::string::npos) return s;
    std::string header = "9\n$ACADVER\n1\n" + version + "\n";
    if (!codePage.empty()) header += "9\n$DWGCODEPAGE\n3\n" + codePage + "\n";
    return s.replace(at, written.size(), header);
}

class Utf8NamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qvtest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // quillview's JSON of the drawing, checked to be UTF-8 and parsed.
    bool RenderJson(const std::string& drawing, Json* j, std::string* text = nullptr)
    {
        const std::string file = dir_ + "/names.dxf";
        qvtest::WriteFile(file, drawing);
        const qvtest::Run run = qvtest::Quillview(
            {"render", file, "-o", dir_ + "/names.png", "--json", "--size", "64x48"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(qvtest::IsUtf8(run.out)) << run.out;
        EXPECT_TRUE(qvtest::IsUtf8(run.err)) << run.err;
        if (text != nullptr) *text = run.out;
        return JsonParser(run.out).Parse(j);
    }

    // quillview's text summary of the drawing.
    std::string RenderText(const std::string& drawing)
    {
        const std::string file = dir_ + "/names.dxf";
        qvtest::WriteFile(file, drawing);
        const qvtest::Run run =
            qvtest::Quillview({"render", file, "-o", dir_ + "/names.png", "--size", "64x48"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    std::string dir_;
};

TEST_F(Utf8NamesTest, LayerNamesAreDecodedByTheHeaderInJsonAndText)
{
    struct Case {
        const char *version, *codePage;
        std::string raw, want;
    } cases[] = {
        {"AC1015", "ANSI_1252", "Caf\xE9", "Caf\u00E9"},
        {"AC1015", "ANSI_1251", "\xD1\xEB\xEE\xE9", "\u0421\u043B\u043E\u0439"},
        {"AC1015", "ANSI_1252", "Caf\\U+00E9", "Caf\u00E9"},
        {"AC1021", "ANSI_1252", "Caf\xC3\xA9", "Caf\u00E9"},
        {"AC1021", "ANSI_1252", "Caf\xE9", "Caf\\xE9"},
        // Quotes, a backslash and a control character, escaped in JSON.
        {"AC1021", "", "say \"hi\"\\\x01", "say \"hi\"\\\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        const std::string drawing =
            WithHeader(Dxf().Layer(c.raw, 1).Line(c.raw, 0, 0, 10, 0), c.version, c.codePage);
        Json j;
        ASSERT_TRUE(RenderJson(drawing, &j));
        ASSERT_EQ(j["layers"].items.size(), 1u);
        EXPECT_EQ(j["layers"].items[0]["name"].string, c.want);
        const std::string text = RenderText(drawing);
        EXPECT_TRUE(qvtest::IsUtf8(text)) << text;
        EXPECT_NE(text.find("\nlayer " + c.want + ": 1 groups, 1 lines"), std::string::npos)
            << text;
    }
}

TEST_F(Utf8NamesTest, ControlCharactersAreEscapedInJson)
{
    std::string out;
    Json j;
    ASSERT_TRUE(
        RenderJson(WithHeader(Dxf().Line("a\x01z\x1F\"\\", 0, 0, 1, 0), "AC1021", ""), &j, &out));
    EXPECT_NE(out.find(R"("name": "a\u0001z\u001f\"\\")"), std::string::npos) << out;
}

// One name spelt in bytes of the code page, with escapes and in other
// cases of its ASCII letters is one layer or block: the LAYER table's off
// layer hides both entities, the block reference finds its block. Other
// letters keep their case: m\xD6rtel is another block, and missing.
TEST_F(Utf8NamesTest, NamesMatchAcrossBytesEscapesAndAsciiCase)
{
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nM\\U+00F6RTEL\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "3\nM\\U+00F6RTEL\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n0\n31\n0\n0\nENDBLK\n"
        "8\n0\n0\nENDSEC\n";
    Dxf dxf;
    dxf.Layer("Caf\xE9", -1)
        .Layer("\xC4ra", 3)
        .Line("CAF\\U+00E9", 0, 0, 1, 0)
        .Line("caf\xE9", 0, 1, 1, 1)
        .Raw("0\nINSERT\n8\n\\U+00C4RA\n2\nm\xF6rtel\n10\n0\n20\n5\n30\n0\n")
        .Raw("0\nINSERT\n8\n\\U+00C4RA\n2\nm\xD6rtel\n10\n0\n20\n9\n30\n0\n")
        .Raw("0\nZ\xC4HLER\n8\n\xC4ra\n10\n0\n20\n0\n30\n0\n");
    std::string drawing = WithHeader(dxf, "AC1015", "ANSI_1252");
    const std::size_t entities = drawing.find("0\nSECTION\n2\nENTITIES\n");
    ASSERT_NE(entities, std::string::npos);
    drawing.insert(entities, block);

    Json j;
    ASSERT_TRUE(RenderJson(drawing, &j));
    EXPECT_EQ(j["hidden"].number, 2.0);
    EXPECT_EQ(j["inserts"].number, 1.0);
    // The block's line on layer 0 takes the reference's layer, spelt as
    // first drawn.
    ASSERT_EQ(j["layers"].items.size(), 1u);
    EXPECT_EQ(j["layers"].items[0]["name"].string, "\u00C4RA");
    EXPECT_EQ(j["layers"].items[0]["lines"].number, 1.0);
    EXPECT_EQ(j["unsupported_types"].Keys(), (std::vector<std::string>{"INSERT", "Z\u00C4HLER"}));
    EXPECT_EQ(j["skipped"]["INSERT of a missing block"].number, 1.0);
}

// A path that is not UTF-8 is written with its bytes escaped, so the JSON
// stays UTF-8 (where the file system takes such a name at all).
TEST_F(Utf8NamesTest, ImagePathThatIsNotUtf8IsEscapedInJson)
{
    const std::string image = dir_ + "/bild-\xE9.png";
    std::FILE* probe = std::fopen(image.c_str(), "wb");
    if (probe == nullptr) GTEST_SKIP() << "the file system takes no such name";
    std::fclose(probe);
    const std::string file = dir_ + "/names.dxf";
    qvtest::WriteFile(file, Dxf().Line("0", 0, 0, 1, 0).Text());
    const qvtest::Run run = qvtest::Quillview({"render", file, "-o", image, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(qvtest::IsUtf8(run.out)) << run.out;
    Json j;
    ASSERT_TRUE(JsonParser(run.out).Parse(&j)) << run.out;
    EXPECT_EQ(j["image"].string, dir_ + "/bild-\\xE9.png");
}

}  // namespace

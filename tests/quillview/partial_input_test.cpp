// SPDX-License-Identifier: MIT
// Input drawn in part, as other readers open it: a text value longer than
// dxflib reads as one line is cut to what it reads, with a warning naming
// the line; a file that ends without its EOF marker at the start of an
// entry (or after a section's ENDSEC) is drawn with a warning and the
// summary says it is partial. A file cut inside an entity, or before its
// entities are reached, stays refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;

constexpr const char* kEof = "0\nEOF\n";
constexpr const char* kEndsecEof = "0\nENDSEC\n0\nEOF\n";

std::string TwoLines()
{
    return Dxf().Layer("A", 1).Line("A", 0, 0, 10, 0).Line("A", 10, 0, 10, 10).Text();
}

// text without its last `tail` (which it must end with), then `more`.
std::string Without(const std::string& text, const std::string& tail, const std::string& more = "")
{
    EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
    return text.substr(0, text.size() - tail.size()) + more;
}

// Comments ahead of a drawing, enough that the check streams beside the
// reading instead of checking the file first.
std::string Padded(const std::string& drawing)
{
    std::string pad;
    for (int i = 0; i < 1100; ++i) pad += "999\n" + std::string(1000, 'c') + "\n";
    return pad + drawing;
}

// The 1-based line of the first occurrence of `what` in text.
int LineOf(const std::string& text, const std::string& what)
{
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

qvtest::Run RenderJson(const std::string& name, const std::string& bytes, std::string* file)
{
    const std::string dir = qvtest::TempDir(name);
    *file = dir + "/drawing.dxf";
    qvtest::WriteFile(*file, bytes);
    return qvtest::Quillview(
        {"render", *file, "-o", dir + "/out.png", "--size", "64x48", "--json"});
}

// --- Files without their EOF marker --------------------------------------

struct EndCase {
    const char* name;
    std::string bytes;
    int status;        // 0: drawn, partial; 2: refused
    const char* said;  // in the one line on stderr
    double lines;      // drawn: lines in the summary
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class FileEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(FileEnd, DrawnAsPartialOrRefused)
{
    const EndCase& c = GetParam();
    std::string file;
    const qvtest::Run run = RenderJson(std::string("FileEnd_") + c.name, c.bytes, &file);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    if (c.status != 0) {
        EXPECT_EQ(run.err.rfind("quillview: " + file + ":", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        return;
    }
    EXPECT_EQ(run.err.rfind("quillview: warning: " + file +
                                ": the file ends without its EOF "
                                "marker",
                            0),
              0u)
        << run.err;
    qvtest::Json j;
    ASSERT_TRUE(qvtest::JsonParser(run.out).Parse(&j)) << run.out;
    double lines = 0;
    for (const qvtest::Json& l : j["layers"].items) lines += l["lines"].number;
    EXPECT_EQ(lines, c.lines);
    // The summary says why the picture is partial, as the warning does.
    ASSERT_EQ(j["partial"].items.size(), 1u) << run.out;
    EXPECT_NE(run.err.find(j["partial"].items[0].string), std::string::npos) << run.out;
}

std::string WithObjects(const std::string& objects)
{
    return Without(TwoLines(), kEof, "0\nSECTION\n2\nOBJECTS\n" + objects);
}

// What TwoLines ends with: its second LINE, then ENDSEC and EOF.
std::string CutInItsSecondLine(bool midLine)
{
    const std::string text = TwoLines();
    const std::size_t second = text.rfind("0\nLINE\n");
    const std::string cut = text.substr(0, text.find("11\n", second)) + "11\n10";
    return midLine ? cut : cut + "\n";
}

std::string Tables() { return TwoLines().substr(0, TwoLines().find("0\nSECTION\n2\nENTITIES")); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FileEnd,
    ::testing::Values(
        // Drawn: every entity before the end is whole.
        EndCase{"AfterTheEntitiesEndsec", Without(TwoLines(), kEof), 0,
                "after the ENDSEC of its ENTITIES section", 2},
        EndCase{"AtTheStartOfAnEntity", Without(TwoLines(), kEndsecEof, "0\nCIRCLE\n"), 0,
                "inside its ENTITIES section after the last whole entry", 2},
        EndCase{"AtTheStartOfAnEntityWithoutTheLastNewline",
                Without(TwoLines(), kEndsecEof, "0\nCIRCLE"), 0,
                "inside its ENTITIES section after the last whole entry", 2},
        EndCase{"AtTheStartOfAVertex",
                Without(TwoLines(), kEndsecEof,
                        "0\nPOLYLINE\n8\nA\n66\n1\n70\n0\n0\nVERTEX\n8\nA\n10\n20\n20\n0\n"
                        "0\nVERTEX\n8\nA\n10\n30\n20\n0\n0\nVERTEX\n"),
                0, "after the last whole entry", 3},
        EndCase{"AfterTheObjectsEndsec", WithObjects("0\nDICTIONARY\n5\nC\n0\nENDSEC\n"), 0,
                "after the ENDSEC of its OBJECTS section", 2},
        EndCase{"AtTheStartOfAnObject", WithObjects("0\nDICTIONARY\n5\nC\n0\nDICTIONARY\n"), 0,
                "inside its OBJECTS section after the last whole entry", 2},
        EndCase{"LargeFileAfterTheEntitiesEndsec", Padded(Without(TwoLines(), kEof)), 0,
                "after the ENDSEC of its ENTITIES section", 2},
        // Refused: the last entity may be cut, or what styles and defines
        // the drawing is.
        EndCase{"InsideAnEntity", CutInItsSecondLine(false), 2,
                "the file ends inside 'LINE' of line", 0},
        EndCase{"InsideANumber", CutInItsSecondLine(true), 2, "the file ends inside 'LINE'", 0},
        EndCase{"LargeFileInsideAnEntity", Padded(CutInItsSecondLine(false)), 2,
                "the file ends inside 'LINE'", 0},
        EndCase{"InsideAnObject", WithObjects("0\nDICTIONARY\n5\nC\n"), 2,
                "the file ends inside 'DICTIONARY'", 0},
        EndCase{"AfterACodeWithoutItsValue", Without(TwoLines(), kEndsecEof, "0\n"), 2,
                "group code without a value", 0},
        EndCase{"InsideTheHeader", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n", 2,
                "the file ends inside a section", 0},
        EndCase{"InsideTheTables", Tables().substr(0, Tables().find("0\nENDTAB")), 2,
                "the file ends inside a section", 0},
        EndCase{"BeforeItsEntities", Tables(), 2, "no EOF marker", 0},
        EndCase{"InsideBlocksAfterTheEntities",
                Without(TwoLines(), kEof,
                        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
                        "0\nLINE\n"),
                2, "the file ends inside the BLOCKS section", 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// convert reads a partial file as render does, and says so.
TEST(FileEndConvert, PartialFileIsConvertedWithTheWarning)
{
    const std::string dir = qvtest::TempDir("FileEndConvert");
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, Without(TwoLines(), kEof));
    const qvtest::Run run = qvtest::Quillview({"convert", file, "-o", dir + "/out.dxf"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.err.find("quillview: warning: " + file + ": the file ends without its EOF marker"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("partial   the file ends without its EOF marker"), std::string::npos)
        << run.out;
    EXPECT_TRUE(qvtest::FileExists(dir + "/out.dxf"));
}

// --- Text values longer than dxflib reads ---------------------------------

std::string Mtext(const std::string& value)
{
    return Dxf()
        .Layer("A", 1)
        .Raw("0\nMTEXT\n8\nA\n10\n0\n20\n0\n30\n0\n40\n1\n71\n1\n1\n" + value + "\n")
        .Line("A", 0, -1, 5, -1)
        .Text();
}

std::string Comment(const std::string& value)
{
    return Dxf().Layer("A", 1).Raw("999\n" + value + "\n").Line("A", 0, 0, 1, 1).Text();
}

struct CutCase {
    const char* name;
    std::string bytes;
    std::string value;  // the value cut (its first occurrence), for its line
    int code;           // its group code
    int length;         // as the warning gives it
    int kept;
    double characters;  // drawn text characters; -1: not looked at
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class LongText : public ::testing::TestWithParam<CutCase> {};

TEST_P(LongText, CutToWhatDxflibReadsWithAWarning)
{
    const CutCase& c = GetParam();
    std::string file;
    const qvtest::Run run = RenderJson(std::string("LongText_") + c.name, c.bytes, &file);
    ASSERT_EQ(run.status, 0) << run.err;
    const int line = LineOf(c.bytes, c.value);
    EXPECT_EQ(run.err, "quillview: warning: " + file + ": line " + std::to_string(line) +
                           ": a text value of " + std::to_string(c.length) +
                           " characters (group code " + std::to_string(c.code) +
                           ") cut to its first " + std::to_string(c.kept) +
                           ", as many as the DXF library reads as one line\n");
    qvtest::Json j;
    ASSERT_TRUE(qvtest::JsonParser(run.out).Parse(&j)) << run.out;
    // What follows the cut line is read as it stands.
    double lines = 0;
    for (const qvtest::Json& l : j["layers"].items) lines += l["lines"].number;
    EXPECT_GE(lines, 1.0);
    EXPECT_EQ(j["unsupported"].number, 0.0) << run.out;
    if (c.characters >= 0) {
        EXPECT_EQ(j["text"]["characters"].number, c.characters) << run.out;
    }
    // The summary says the text was cut.
    ASSERT_EQ(j["partial"].items.size(), 1u) << run.out;
    EXPECT_EQ(j["partial"].items[0].string,
              "1 text value cut to the 1022 characters the DXF library reads as one line");
}

std::string Letters(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongText,
    ::testing::Values(
        // Text of an MTEXT (no spaces: every character counted).
        CutCase{"MtextValue", Mtext(Letters(3000)), Letters(3000), 1, 3000, 1022, 1022},
        CutCase{"LargeFileMtextValue", Padded(Mtext(Letters(3000))), Letters(3000), 1, 3000, 1022,
                1022},
        CutCase{"MtextValueWithItsCarriageReturn", WithCrLf(Mtext(Letters(1022))), Letters(1022), 1,
                1023, 1022, 1022},
        // Not within a character: "a" and 600 two-byte é, cut before the
        // one that byte 1022 falls in.
        CutCase{"WithinAUtf8Character",
                Mtext("a" +
                      [] {
                          std::string s;
                          for (int i = 0; i < 600; ++i) s += "\xC3\xA9";
                          return s;
                      }()),
                "a\xC3\xA9\xC3\xA9", 1, 1201, 1021, -1},
        CutCase{"Comment", Comment(std::string(1023, 'c')), std::string(1023, 'c'), 999, 1023, 1022,
                0},
        CutCase{"CommentAcrossPieces", Comment(std::string(3000000, 'c')),
                std::string(3000000, 'c'), 999, 3000000, 1022, 0},
        CutCase{"LargeFileCommentAcrossPieces", Padded(Comment(std::string(3000000, 'd'))),
                std::string(3000000, 'd'), 999, 3000000, 1022, 0}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Every line cut is named up to ten; the rest are counted in one line.
TEST(LongTextMany, TenNamedTheRestCounted)
{
    Dxf d;
    d.Layer("A", 1);
    for (int i = 0; i < 12; ++i) d.Raw("999\n" + std::string(1100 + i, 'c') + "\n");
    d.Line("A", 0, 0, 1, 1);
    std::string file;
    const qvtest::Run run = RenderJson("LongTextMany", d.Text(), &file);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 11) << run.err;
    EXPECT_NE(run.err.find("a text value of 1109 characters"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("a text value of 1110 characters"), std::string::npos) << run.err;
    EXPECT_NE(
        run.err.find("quillview: warning: " + file + ": 2 more text values cut the same way\n"),
        std::string::npos)
        << run.err;
    qvtest::Json j;
    ASSERT_TRUE(qvtest::JsonParser(run.out).Parse(&j)) << run.out;
    ASSERT_EQ(j["partial"].items.size(), 1u) << run.out;
    EXPECT_EQ(j["partial"].items[0].string,
              "12 text values cut to the 1022 characters the DXF library reads as one line");
}

// A number, a code or an entry's name that long dxflib would misread: it
// stays refused.
TEST(LongTextMany, LongNumbersAndCodesStayRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"real", Dxf().Raw("0\nLINE\n8\nA\n10\n1" + std::string(1100, '0') + "\n").Text()},
          Case{"integer", Dxf().Raw("0\nLINE\n8\nA\n62\n" + std::string(1100, '0') + "1\n").Text()},
          Case{"code", Dxf().Raw(std::string(1100, ' ') + "8\nA\n").Text()},
          Case{"entry", Dxf().Raw("0\n" + std::string(1100, 'L') + "\n").Text()}}) {
        std::string file;
        const qvtest::Run run = RenderJson(std::string("LongRefused_") + c.name, c.bytes, &file);
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("line longer than 1022 characters"), std::string::npos)
            << c.name << ": " << run.err;
    }
}

}  // namespace

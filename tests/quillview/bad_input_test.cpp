// Input quillview refuses: a one-line error naming the file (and the line,
// where there is one), exit status 2, and no output file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;

// A valid drawing with two lines on layer A. The output and argument tests use it so that a
// refusal can only come from the path or option under test.
std::string GoodDrawing()
{
    return Dxf().Layer("A", 1).Line("A", 0, 0, 10, 0).Line("A", 10, 0, 10, 10).Text();
}

// The good drawing with one entity's value replaced: the LINE's x of the
// second point (group 11) is the given text.
std::string WithLineEndX(const std::string& value)
{
    // The value goes in as raw text, so spellings such as nan, 1e999 and 12abc reach the reader
    // exactly as written.
    return Dxf().Layer("A", 1).Raw("0\nLINE\n8\nA\n10\n0\n20\n0\n11\n" + value + "\n21\n5\n").Text();
}

// Keeps the first two thirds of the bytes, which loses the closing EOF marker. The cut may fall
// inside a pair, so the case expects no line number.
std::string Truncated()
{
    const std::string good = GoodDrawing();
    return good.substr(0, good.size() * 2 / 3);
}

struct BadCase {
    const char* name;
    std::string bytes;       // the drawing's contents; ignored when missing
    bool missing;            // no such file
    const char* message;     // expected in the error line
    int line;                // expected line number in "file:LINE:", 0 for none
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages. Printing
// just the name keeps the raw bytes, some of them binary, out of the log.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadInput : public ::testing::TestWithParam<BadCase> {};

// Runs quillview on one bad drawing and checks all that a caller can see: the exit status, a
// single line on stderr, nothing on stdout, and no new file in the directory.
TEST_P(BadInput, RefusedWithOneLineNamingTheFile)
{
    const BadCase& c = GetParam();
    // Every case gets a directory of its own, named after it. The file count at the end relies on
    // that.
    const std::string dir = qvtest::TempDir(std::string("BadInput_") + c.name);
    const std::string file = dir + "/drawing.dxf";
    if (!c.missing) qvtest::WriteFile(file, c.bytes);
    const std::string out = dir + "/out.png";

    const qvtest::Run run = qvtest::Quillview({"render", file, "-o", out});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const std::string where = c.line > 0 ? file + ":" + std::to_string(c.line) + ":" : file + ":";
    EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(qvtest::FileExists(out));
    // Nothing else either (no temporary image).
    const std::vector<std::string> left = qvtest::ListDir(dir);
    // The only file allowed is the input itself, or none at all when the case never wrote one.
    EXPECT_EQ(left.size(), c.missing ? 0u : 1u) << (left.empty() ? "" : left.back());
}

std::string Binary()
{
    std::string b = "\x89PNG\r\n\x1a\n";
    // Added separately because a string built from a literal ends at the first NUL, which would
    // drop the bytes after it.
    b.push_back('\0');
    b += "\x01\x02\xff\xfe";
    return b;
}

// Line numbers: WithLineEndX puts 18 pairs ahead of the LINE (header 5,
// table head 5, one layer 4, ENDTAB and ENDSEC, SECTION and ENTITIES); the
// LINE's fifth pair is group 11, whose value is on line 2 * (18 + 5) = 46.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"Missing", "", true, "cannot read: No such file or directory", 0},
        BadCase{"Empty", "", false, "empty file", 0},
        BadCase{"Text", "Dear reader,\nthis is a letter.\n", false, "not a DXF file", 1},
        BadCase{"Binary", Binary(), false, "not a DXF file (binary data)", 0},
        BadCase{"BinaryDxf", std::string("AutoCAD Binary DXF\r\n\x1a", 22) + std::string(8, '\0'), false,
                "binary DXF is not supported", 0},
        BadCase{"NoSection", "0\nLINE\n8\nA\n0\nEOF\n", false, "does not begin with a SECTION", 1},
        BadCase{"Truncated", Truncated(), false, "truncated DXF", 0},
        BadCase{"NoEofMarker", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", false, "no EOF marker", 6},
        BadCase{"ValueMissing", "0\nSECTION\n2\nENTITIES\n10\n", false, "group code without a value", 5},
        BadCase{"BadGroupCode", "0\nSECTION\n2\nENTITIES\nten\n0\n", false, "expected a group code", 5},
        BadCase{"NaN", WithLineEndX("nan"), false, "number is not finite", 46},
        BadCase{"Infinite", WithLineEndX("-inf"), false, "number is not finite", 46},
        BadCase{"Overflow", WithLineEndX("1e999"), false, "number is not finite", 46},
        BadCase{"NotANumber", WithLineEndX("12abc"), false, "malformed number", 46},
        BadCase{"HugeVertexCount",
                Dxf().Raw("0\nLWPOLYLINE\n8\nA\n90\n2000000000\n70\n0\n10\n0\n20\n0\n").Text(), false,
                "vertex count 2000000000", 0},
        BadCase{"ExtentOverflows",
                Dxf().Line("A", -1.5e308, 0, 1.5e308, 0).Text(), false, "no view can be formed", 0},
        BadCase{"BeyondSinglePrecision",
                Dxf().Line("A", -1e300, 0, 1e300, 1).Text(), false, "no view can be formed", 0},
        BadCase{"TooFarFromOriginForItsSize",
                Dxf().Line("A", 1e9, 1e9, 1e9 + 1, 1e9 + 1).Text(), false, "no view can be formed", 0}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Output paths that cannot be written: refused after the render, with no
// partial PNG and no temporary file left.
TEST(BadOutput, UnwritableOutputLeavesNoFile)
{
    // Covers two failures: a parent folder that does not exist, and a path already taken by a
    // directory.
    const std::string dir = qvtest::TempDir("BadOutput");
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, GoodDrawing());
    mkdir((dir + "/taken").c_str(), 0755);
    struct Case {
        std::string out;
        const char* message;
    };
    for (const Case& c : {Case{dir + "/no/such/folder/out.png", "No such file or directory"},
                          Case{dir + "/taken", "Is a directory"}}) {
        const qvtest::Run run = qvtest::Quillview({"render", file, "-o", c.out});
        EXPECT_EQ(run.status, 2) << run.err;
        // Compares the whole of stderr, so an extra warning or a second line fails as well.
        EXPECT_EQ(run.err, "quillview: cannot write " + c.out + ": " + c.message + "\n");
    }
    // The listing must match exactly: the missing folders were not created on the way, and no
    // temporary file stayed beside the target. The next check says the same for the inside of the
    // directory.
    EXPECT_EQ(qvtest::ListDir(dir), (std::vector<std::string>{"drawing.dxf", "taken"}));
    EXPECT_EQ(qvtest::ListDir(dir + "/taken"), std::vector<std::string>{});
}

// No drawing is named on the command line, yet the error must be about the module. The two cases
// are a path that does not exist and a file that is not a shared library.
TEST(BadModule, LoadFailureNamesThePathAndTheLoadersMessage)
{
    const std::string dir = qvtest::TempDir("BadModule");
    const std::string notElf = dir + "/libquillform.so";
    qvtest::WriteFile(notElf, std::string(4096, '#'));  // longer than an ELF header
    struct Case {
        std::string path;
        const char* loaderSays;
    };
    // These texts are the glibc loader's own and must come through in quillview's message, so the
    // test depends on that loader's wording.
    for (const Case& c : {Case{dir + "/missing/libquillform.so", "cannot open shared object file"},
                          Case{notElf, "invalid ELF header"}}) {
        const qvtest::Run run =
            qvtest::Quillview({"render", "-o", dir + "/out.png", "--module", c.path});
        EXPECT_EQ(run.status, 2) << run.err;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. The loader's text must follow the prefix on the same line.
        EXPECT_EQ(run.err.rfind("quillview: cannot load module " + c.path + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.loaderSays), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(qvtest::FileExists(dir + "/out.png"));
}

TEST(BadArguments, RefusedWithExitStatusTwo)
{
    const std::string dir = qvtest::TempDir("BadArguments");
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, GoodDrawing());
    const std::string out = dir + "/out.png";
    // The drawing is valid in every case, so the arguments alone cause the refusal. The first
    // lacks an output and the second names an unknown command. The last zoom, 1e-320, is above
    // zero but smaller than any normal double, so a plain test for a positive value would let it
    // pass.
    const std::vector<std::vector<std::string>> cases = {
        {"render", file},
        {"draw", file},
        {"render", file, "-o", out, "--size", "0x10"},
        {"render", file, "-o", out, "--zoom", "-1"},
        {"render", file, "-o", out, "--zoom", "nan"},
        {"render", file, "-o", out, "--center", "1"},
        {"render", file, "-o", out, "--tessellate", "0"},
        {"render", file, "-o", out, "--select", "NOLAYER"},
        {"render", file, "-o", out, "--select", "A:2"},
        {"render", file, "-o", out, "--zoom", "1e-320"},
    };
    for (const auto& args : cases) {
        const qvtest::Run run = qvtest::Quillview(args);
        EXPECT_EQ(run.status, 2) << args.back() << ": " << run.err;
        EXPECT_EQ(run.err.rfind("quillview: ", 0), 0u) << run.err;
        // All cases share one output path, so a file written by any of them would show up here at
        // once.
        EXPECT_FALSE(qvtest::FileExists(out)) << args.back();
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// Input quillview refuses: a one-line error naming the file (and the line,
// where there is one), exit status 2, and no output file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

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
    return Dxf()
        .Layer("A", 1)
        .Raw("0\nLINE\n8\nA\n10\n0\n20\n0\n11\n" + value + "\n21\n5\n")
        .Text();
}

// Keeps the first two thirds of the bytes, which loses the closing EOF marker. The cut may fall
// inside a pair, so the case expects no line number.
std::string Truncated()
{
    const std::string good = GoodDrawing();
    return good.substr(0, good.size() * 2 / 3);
}

// Many good lines ahead of a bad one, so that the file is read in several
// pieces: the line named is the line of the bad value.
std::string ManyLinesThenBadX(int* line)
{
    Dxf d;
    d.Layer("A", 1);
    for (int i = 0; i < 12000; ++i) d.Line("A", i, 0, i + 1, 0);
    d.Raw("0\nLINE\n8\nA\n10\n0\n20\n0\n11\n12abc\n21\n5\n");
    const std::string text = d.Text();
    if (line != nullptr)
        *line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("12abc"), '\n'));
    return text;
}

int LineOfManyLinesThenBadX()
{
    int line = 0;
    ManyLinesThenBadX(&line);
    return line;
}

// Comments ahead of a drawing, enough to make the file larger than what is
// checked whole before the reading: the check then streams beside it.
constexpr int kPadPairs = 1100;

std::string Padded(const std::string& drawing)
{
    std::string pad;
    for (int i = 0; i < kPadPairs; ++i) pad += "999\n" + std::string(1000, 'c') + "\n";
    return pad + drawing;
}

struct BadCase {
    const char* name;
    std::string bytes;    // the drawing's contents; ignored when missing
    bool missing;         // no such file
    const char* message;  // expected in the error line
    int line;             // expected line number in "file:LINE:", 0 for none
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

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

// convert refuses the same drawings the same way, in either format; the
// limits of a view (single precision, an extent a view cannot span) are
// render's, and convert meets its own (ConvertRefuses in convert_test.cpp).
TEST_P(BadInput, ConvertRefusesItAsRenderDoes)
{
    const BadCase& c = GetParam();
    if (std::string(c.message).find("no view can be formed") != std::string::npos)
        GTEST_SKIP() << "a limit of the view";
    const std::string dir = qvtest::TempDir(std::string("BadInputConvert_") + c.name);
    const std::string file = dir + "/drawing.dxf";
    if (!c.missing) qvtest::WriteFile(file, c.bytes);
    for (const char* out : {"out.dxf", "out.svg"}) {
        const qvtest::Run run = qvtest::Quillview({"convert", file, "-o", dir + "/" + out});
        EXPECT_EQ(run.status, 2) << out << ": " << run.out << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        const std::string where =
            c.line > 0 ? file + ":" + std::to_string(c.line) + ":" : file + ":";
        EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(qvtest::ListDir(dir).size(), c.missing ? 0u : 1u);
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
        BadCase{"BinaryDxf", std::string("AutoCAD Binary DXF\r\n\x1a", 22) + std::string(8, '\0'),
                false, "binary DXF is not supported", 0},
        BadCase{"NoSection", "0\nLINE\n8\nA\n0\nEOF\n", false, "does not begin with a SECTION", 1},
        BadCase{"Truncated", Truncated(), false, "truncated DXF", 0},
        // Without its entities (a file that ends without EOF after them is
        // drawn as partial: partial_input_test.cpp).
        BadCase{"NoEofMarker", "0\nSECTION\n2\nTABLES\n0\nENDSEC\n", false, "no EOF marker", 6},
        BadCase{"ValueMissing", "0\nSECTION\n2\nENTITIES\n10\n", false,
                "group code without a value", 5},
        BadCase{"BadGroupCode", "0\nSECTION\n2\nENTITIES\nten\n0\n", false, "expected a group code",
                5},
        BadCase{"NaN", WithLineEndX("nan"), false, "number is not finite", 46},
        BadCase{"Infinite", WithLineEndX("-inf"), false, "number is not finite", 46},
        BadCase{"Overflow", WithLineEndX("1e999"), false, "number is not finite", 46},
        BadCase{"NotANumber", WithLineEndX("12abc"), false, "malformed number", 46},
        BadCase{"HugeVertexCount",
                Dxf().Raw("0\nLWPOLYLINE\n8\nA\n90\n2000000000\n70\n0\n10\n0\n20\n0\n").Text(),
                false, "vertex count 2000000000", 0},
        BadCase{"NegativeVertexCount",
                Dxf().Raw("0\nLWPOLYLINE\n8\nA\n90\n-1\n70\n0\n10\n0\n20\n0\n").Text(), false,
                "vertex count -1 is negative", 0},
        BadCase{"HugeKnotCount", Dxf().Raw("0\nSPLINE\n8\nA\n71\n3\n72\n60000\n73\n4\n").Text(),
                false, "knot count 60000 is more than the file holds", 0},
        BadCase{"HugeControlPointCount",
                Dxf().Raw("0\nSPLINE\n8\nA\n71\n3\n72\n8\n73\n65000\n").Text(), false,
                "control point count 65000 is more than the file holds", 0},
        // dxflib reads these into an int.
        BadCase{"CountBeyondInt", Dxf().Raw("0\nLWPOLYLINE\n8\nA\n90\n4294967298\n70\n0\n").Text(),
                false, "integer 4294967298 out of range for group code 90", 0},
        BadCase{"LayerColorBeyondInt",
                Dxf().Raw("0\nLINE\n8\nA\n62\n-2147483649\n10\n0\n20\n0\n11\n1\n21\n1\n").Text(),
                false, "integer -2147483649 out of range for group code 62", 0},
        BadCase{"TrueColorBeyondInt",
                Dxf().Raw("0\nLINE\n8\nA\n420\n2147483648\n10\n0\n20\n0\n11\n1\n21\n1\n").Text(),
                false, "integer 2147483648 out of range for group code 420", 0},
        // dxflib reads 1022 characters a line; a longer one it reads as two.
        // A number that long it would misread (text is cut instead:
        // partial_input_test.cpp).
        BadCase{"LineTooLong",
                Dxf().Raw("10\n" + std::string(1023, '1') + "\n").Line("A", 0, 0, 1, 1).Text(),
                false, "line longer than 1022 characters", 0},
        BadCase{"LineTooLongWithItsCarriageReturn",
                Dxf().Raw("10\n" + std::string(1022, '1') + "\r\n").Line("A", 0, 0, 1, 1).Text(),
                false, "line longer than 1022 characters", 0},
        BadCase{"LongLineAcrossPieces",
                Dxf().Raw("10\n" + std::string(3000000, '9') + "\n").Line("A", 0, 0, 1, 1).Text(),
                false, "line longer than 1022 characters", 0},
        BadCase{"BadValueFarIntoTheFile", ManyLinesThenBadX(nullptr), false, "malformed number",
                LineOfManyLinesThenBadX()},
        // The same faults in files large enough to be checked as they stream.
        BadCase{"LargeFileNaN", Padded(WithLineEndX("nan")), false, "number is not finite",
                46 + 2 * kPadPairs},
        BadCase{"LargeFileTruncated", Padded(Truncated()), false, "truncated DXF", 0},
        BadCase{"LargeFileCountBeyondInt",
                Padded(Dxf().Raw("0\nLWPOLYLINE\n8\nA\n90\n4294967298\n70\n0\n").Text()), false,
                "integer 4294967298 out of range for group code 90", 0},
        BadCase{"ExtentOverflows", Dxf().Line("A", -1.5e308, 0, 1.5e308, 0).Text(), false,
                "no view can be formed", 0},
        BadCase{"BeyondSinglePrecision", Dxf().Line("A", -1e300, 0, 1e300, 1).Text(), false,
                "no view can be formed", 0},
        // Chained before the view is refused, at a millionth of the largest
        // double for the tolerance.
        BadCase{"LineToTheLargestDouble", Dxf().Line("A", 0, 0, 0, 1.7976931348623157e308).Text(),
                false, "no view can be formed", 0},
        BadCase{"LineFromTheLowestDouble", Dxf().Line("A", -1.7976931348623157e308, 0, 0, 0).Text(),
                false, "no view can be formed", 0},
        // Far from the origin a drawing is drawn about a local origin of
        // its own (render_test.cpp, far_drawing_test.cpp), unless its own
        // extent is beyond single precision.
        BadCase{"ExtentBeyondSinglePrecisionFarFromTheOrigin",
                Dxf().Line("A", 1e300, 0, 1e300 + 1e290, 1).Text(), false, "no view can be formed",
                0}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Irregularities that real writers produce and dxflib reads correctly pass
// the pre-check and are drawn.
TEST(LenientInput, HarmlessIrregularitiesAreRead)
{
    const std::string dir = qvtest::TempDir("LenientInput");
    std::string strayEndsec = GoodDrawing();
    // Older dxflib writers close the header a second time after $HANDSEED.
    const std::string header = "9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    ASSERT_NE(strayEndsec.find(header), std::string::npos);
    strayEndsec.replace(strayEndsec.find(header), header.size(),
                        "9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFFF\n0\nENDSEC\n0\nENDSEC\n");
    std::string crlf;
    for (char c : GoodDrawing()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string many = Dxf().Layer("A", 1).Raw("999\n" + std::string(1022, 'c') + "\n").Text();
    {
        Dxf d;
        d.Layer("A", 1);
        // Well over one piece of the streamed file, joined end to end.
        for (int i = 0; i < 15000; ++i) d.Line("A", i, 0, i + 1, 0);
        d.Line("A", 15000, 0, 15000, 10);
        many = d.Text();
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* contents;
    };
    for (const Case& c :
         {Case{"stray_endsec", strayEndsec, "1 layers, 1 groups, 2 lines, 0 arcs"},
          Case{"crlf", crlf, "1 layers, 1 groups, 2 lines, 0 arcs"},
          Case{"longest_line",
               Dxf()
                   .Layer("A", 1)
                   .Raw("999\n" + std::string(1022, 'c') + "\n")
                   .Line("A", 0, 0, 1, 1)
                   .Text(),
               "1 layers, 1 groups, 1 lines, 0 arcs"},
          Case{"blank_last_line", GoodDrawing() + "\n", "1 layers, 1 groups, 2 lines, 0 arcs"},
          Case{"large_file", Padded(GoodDrawing()), "1 layers, 1 groups, 2 lines, 0 arcs"},
          Case{"many_lines", many, "1 layers, 1 groups, 15001 lines, 0 arcs"}}) {
        const std::string file = dir + "/" + c.name + ".dxf";
        qvtest::WriteFile(file, c.bytes);
        const qvtest::Run run =
            qvtest::Quillview({"render", file, "-o", dir + "/" + c.name + ".png"});
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find(c.contents), std::string::npos) << c.name << ": " << run.out;
    }
}

// Five levels of 10 x 10 arrays (10^10 block copies) stop at the expansion
// limit: one warning naming the file, what came before is drawn, the
// reference it stopped in and what follows are counted, status 0.
TEST(LimitedInput, ExpansionBeyondTheLimitWarnsAndDrawsWhatFits)
{
    std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nEMPTY\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nENDBLK\n8\n0\n";
    for (int level = 0; level < 5; ++level) {
        const std::string inner = level == 4 ? "EMPTY" : "L" + std::to_string(level + 1);
        blocks += "0\nBLOCK\n8\n0\n2\nL" + std::to_string(level) +
                  "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\n" + inner +
                  "\n10\n0\n20\n0\n30\n0\n70\n10\n71\n10\n44\n1\n45\n1\n0\nENDBLK\n8\n0\n";
    }
    blocks += "0\nENDSEC\n";
    std::string text = Dxf()
                           .Layer("A", 1)
                           .Line("A", 0, 0, 10, 0)
                           .Raw("0\nINSERT\n8\nA\n2\nL0\n10\n0\n20\n0\n30\n0\n")
                           .Line("A", 10, 0, 10, 10)
                           .Text();
    const std::string entities = "0\nSECTION\n2\nENTITIES\n";
    ASSERT_NE(text.find(entities), std::string::npos);
    text.insert(text.find(entities), blocks);

    const std::string dir = qvtest::TempDir("LimitedInput");
    const std::string file = dir + "/nested_arrays.dxf";
    qvtest::WriteFile(file, text);
    const qvtest::Run run = qvtest::Quillview({"render", file, "-o", dir + "/out.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "quillview: warning: " + file +
                           ": the drawing expands to more than 1000000 elements (or 4000000 "
                           "entities, pieces and block copies); drawing what fits, the rest is "
                           "counted as skipped\n");
    EXPECT_NE(run.out.find("1 layers, 1 groups, 1 lines, 0 arcs"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(entity beyond the element limit 2)"), std::string::npos) << run.out;
    EXPECT_TRUE(qvtest::FileExists(dir + "/out.png"));
}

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

// A device that fails while the image is written is the machine's fault
// (status 1), not the input's: the disk full (/dev/full, written in place
// as devices are) or the file-size limit reached (a regular file, written
// through a temporary). Either way no partial image is left, a previous
// image stays as it was, and a device stays a device.
TEST(BadOutput, FailingDeviceIsStatusOneAndLeavesNoPartialImage)
{
    const std::string dir = qvtest::TempDir("BadOutputDevice");
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, GoodDrawing());
    const std::string out = dir + "/out.png";
    qvtest::WriteFile(out, "the previous image");

    const qvtest::Run full = qvtest::Quillview({"render", file, "-o", "/dev/full"});
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_EQ(full.err, "quillview: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(full.out, "");
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // The shell ignores SIGXFSZ (kept across exec), so that a write beyond
    // the limit fails with EFBIG instead of ending the process.
    const qvtest::Run limited =
        qvtest::RunProgram("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$@\"", "sh",
                                       QUILLVIEW_EXE, "render", file, "-o", out});
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_EQ(limited.err, "quillview: cannot write " + out + ": File too large\n");
    EXPECT_EQ(limited.out, "");
    std::ifstream previous(out);
    std::string text;
    std::getline(previous, text);
    EXPECT_EQ(text, "the previous image");
    EXPECT_EQ(qvtest::ListDir(dir), (std::vector<std::string>{"drawing.dxf", "out.png"}));
}

// Where the image goes when the output path is a symbolic link: a link to
// a file stays a link and the file it names gets the image. A link to
// /dev/stdout (itself a link to the process's descriptor) stays too, and
// the image reaches whatever stdout is, here the file it was redirected to.
TEST(OutputPath, LinksStayLinks)
{
    const std::string dir = qvtest::TempDir("OutputPathLinks");
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, GoodDrawing());
    const std::string real = dir + "/real.png";
    qvtest::WriteFile(real, "the previous image");
    ASSERT_EQ(symlink("real.png", (dir + "/link.png").c_str()), 0);
    ASSERT_EQ(symlink("/dev/stdout", (dir + "/stdout.png").c_str()), 0);
    const auto isLink = [&](const char* name) {
        struct stat st;
        return lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    };

    const qvtest::Run run = qvtest::Quillview({"render", file, "-o", dir + "/link.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(isLink("link.png"));
    qvtest::Image image;
    EXPECT_TRUE(qvtest::ReadPng(real, &image));

    const qvtest::Run toStdout = qvtest::Quillview({"render", file, "-o", dir + "/stdout.png"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_TRUE(isLink("stdout.png"));
    EXPECT_EQ(toStdout.out.rfind("\x89PNG\r\n", 0), 0u);
    EXPECT_EQ(qvtest::ListDir(dir),
              (std::vector<std::string>{"drawing.dxf", "link.png", "real.png", "stdout.png"}));
}

// A fresh folder under /tmp that every user may enter, removed with what it
// holds when the test ends. The build tree may sit where another user cannot
// reach it (a home folder, a private temporary folder).
class PublicDir {
public:
    PublicDir()
    {
        char name[] = "/tmp/quillview-test-XXXXXX";
        if (mkdtemp(name) == nullptr || chmod(name, 0755) != 0) return;
        m_path = name;
    }
    ~PublicDir()
    {
        if (!m_path.empty()) RemoveAll(m_path);
    }
    PublicDir(const PublicDir&) = delete;
    PublicDir& operator=(const PublicDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    static void RemoveAll(const std::string& dir)
    {
        chmod(dir.c_str(), 0755);
        for (const std::string& name : qvtest::ListDir(dir)) {
            const std::string p = dir + "/" + name;
            struct stat st;
            if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                RemoveAll(p);
            else
                unlink(p.c_str());
        }
        rmdir(dir.c_str());
    }

    std::string m_path;
};

// Copies a file and gives the copy the mode, whatever the umask.
bool CopyFile(const std::string& from, const std::string& to, mode_t mode)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in && out && chmod(to.c_str(), mode) == 0;
}

// A sanitizer option string with its suppressions file, if it names one,
// copied into dir; the copy is named in its place.
std::string WithSuppressionsIn(const std::string& options, const std::string& dir,
                               const std::string& copyName)
{
    const std::string key = "suppressions=";
    std::size_t at = options.find(key);
    while (at != std::string::npos && at != 0 && options[at - 1] != ':' && options[at - 1] != ' ')
        at = options.find(key, at + 1);
    if (at == std::string::npos) return options;
    const std::size_t begin = at + key.size();
    const std::size_t end = std::min(options.find_first_of(": ", begin), options.size());
    const std::string copy = dir + "/" + copyName;
    if (!CopyFile(options.substr(begin, end - begin), copy, 0644)) return options;
    return options.substr(0, begin) + copy + options.substr(end);
}

// A folder the user may not write into. Root may write anywhere, so as root
// the program runs as the unprivileged user instead (setpriv, util-linux):
// from copies of the program, the framework library and the module in a
// folder that user may enter, with the drawing beside them.
TEST(BadOutput, FolderWithoutPermissionIsRefused)
{
    const bool root = geteuid() == 0;
    if (root && (access("/usr/bin/setpriv", X_OK) != 0 || access("/usr/bin/env", X_OK) != 0))
        GTEST_SKIP() << "root, and no setpriv or env";
    struct stat tmp;
    if (root && (stat("/tmp", &tmp) != 0 || (tmp.st_mode & S_IXOTH) == 0))
        GTEST_SKIP() << "root, and /tmp is closed to other users";
    const PublicDir publicDir;
    ASSERT_FALSE(publicDir.path().empty()) << "cannot make a folder under /tmp";
    const std::string dir = publicDir.path();
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, GoodDrawing());
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const std::string locked = dir + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    const std::vector<std::string> args = {"render", file, "-o", locked + "/out.png"};

    qvtest::Run run;
    if (root) {
        // The copy finds the framework library through the library path and
        // the module beside itself; a sanitizer's suppressions are copied too.
        const std::string exe = dir + "/quillview";
        ASSERT_TRUE(CopyFile(QUILLVIEW_EXE, exe, 0755));
        ASSERT_TRUE(CopyFile(QUILLVIEW_FRAMEWORK, dir + "/" QUILLVIEW_FRAMEWORK_NAME, 0755));
        ASSERT_TRUE(CopyFile(QUILLVIEW_MODULE, dir + "/" QUILLVIEW_MODULE_NAME, 0755));
        std::vector<std::string> asUser = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                           "/usr/bin/env"};
        const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
        asUser.push_back("LD_LIBRARY_PATH=" + dir +
                         (libraryPath != nullptr && *libraryPath != '\0'
                              ? ":" + std::string(libraryPath)
                              : std::string()));
        for (const char* var : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* value = std::getenv(var);
            if (value == nullptr) continue;
            const std::string name = var;
            asUser.push_back(name + "=" + WithSuppressionsIn(value, dir, name + ".supp"));
        }
        asUser.push_back(exe);
        asUser.insert(asUser.end(), args.begin(), args.end());
        run = qvtest::RunProgram("/usr/bin/setpriv", asUser);
    } else {
        run = qvtest::Quillview(args);
    }
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "quillview: cannot write " + locked + "/out.png: Permission denied\n");
    EXPECT_EQ(qvtest::ListDir(locked), std::vector<std::string>{});
}

TEST(BadModule, LoadFailureNamesThePathAndTheLoadersMessage)
{
    const std::string dir = qvtest::TempDir("BadModule");
    const std::string notElf = dir + "/libquillform.so";
    qvtest::WriteFile(notElf, std::string(4096, '#'));  // longer than an ELF header
    struct Case {
        std::string path;
        const char* loaderSays;
    };
    for (const Case& c : {Case{dir + "/missing/libquillform.so", "cannot open shared object file"},
                          Case{notElf, "invalid ELF header"}}) {
        const qvtest::Run run =
            qvtest::Quillview({"render", "-o", dir + "/out.png", "--module", c.path});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.err.rfind("quillview: cannot load module " + c.path + ": ", 0), 0u)
            << run.err;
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
    const std::vector<std::vector<std::string>> cases = {
        {"render", file},
        {"draw", file},
        {"render", file, "-o", out, "--size", "0x10"},
        {"render", file, "-o", out, "--size", "4097x10"},
        {"render", file, "-o", out, "--size", "10x16384"},
        {"show", file, "--size", "5000x5000"},
        {"render", file, "-o", out, "--size", "99999999999x10"},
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
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_FALSE(qvtest::FileExists(out)) << args.back();
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// quillview with the k-th of its allocations failing, for every k up to the
// number a whole run makes (a preload library replaces operator new; see
// failing_allocator.cpp). Each run either absorbs the failure and answers
// exactly as an undisturbed run does, or ends with the out-of-memory status,
// one line on stderr naming its step, nothing on stdout and no file
// written. In a sanitizer build the leak checker runs at every exit, and a
// leak fails the status check.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "quillview_test_support.h"

namespace {

constexpr int kOutOfMemory = 3;

struct Injected {
    qvtest::Run run;
    long counted = -1;    // allocations the library counted; -1 without a report
    bool failed = false;  // the k-th was reached and failed
};

// "quillview: out of memory while <step>\n", the step in lower-case words.
bool IsOutOfMemoryLine(const std::string& s)
{
    const std::string head = "quillview: out of memory while ";
    if (s.rfind(head, 0) != 0 || s.size() < head.size() + 2 || s.back() != '\n') return false;
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(head.size()), s.end() - 1,
                       [](char c) { return c == ' ' || (c >= 'a' && c <= 'z'); });
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs quillview with the library preloaded, failing allocation k (none for
// k = 0).
Injected RunFailing(long k, const std::vector<std::string>& args, const std::string& report)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan != nullptr ? asan : "";
    // The library must stand in front of the sanitizer's operator new, so
    // the sanitizer runtime is not first in the list; it works regardless.
    setenv("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").c_str(), 1);
    setenv("LD_PRELOAD", QUILLVIEW_FAILING_ALLOCATOR, 1);
    setenv("QUILLVIEW_FAIL_ALLOCATION", std::to_string(k).c_str(), 1);
    setenv("QUILLVIEW_ALLOCATION_REPORT", report.c_str(), 1);
    unlink(report.c_str());
    Injected result;
    result.run = qvtest::Quillview(args);
    unsetenv("LD_PRELOAD");
    unsetenv("QUILLVIEW_FAIL_ALLOCATION");
    unsetenv("QUILLVIEW_ALLOCATION_REPORT");
    setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    int failed = 0;
    std::istringstream(ReadText(report)) >> result.counted >> failed;
    result.failed = failed == 1;
    unlink(report.c_str());
    return result;
}

// The summary without the line of timings, which differ from run to run.
std::string WithoutTimes(const std::string& out)
{
    const std::size_t time = out.find("\ntime ");
    if (time == std::string::npos) return out;
    const std::size_t next = out.find('\n', time + 1);
    return out.substr(0, time) + (next == std::string::npos ? "" : out.substr(next));
}

// A command with the options that take their own steps, the file it
// writes, the steps it goes through and what the drawing holds beyond its
// lines and arcs.
struct Mode {
    const char* name;
    std::vector<std::string> options;  // the command first
    const char* output;
    std::vector<const char*> steps;
    std::string entities;  // more of the drawing, as code/value lines
};

// TEXT and MTEXT (wrapped, a paragraph, a stacked fraction), with
// characters the stroke font has and signs only the outline font has
// (degree, plus-minus, diameter, an accented letter): both fonts load and
// are read while memory fails.
const std::string kTextEntities =
    "0\nTEXT\n8\nA\n10\n0\n20\n-20\n30\n0\n40\n3\n1\nR5 %%d\\U+00B1\n"
    "0\nMTEXT\n8\nB\n10\n0\n20\n30\n30\n0\n40\n2\n41\n12\n71\n1\n"
    "1\n%%c8 caf\\U+00E9\\P\\S1/2;\n";

// Filled areas: a SOLID, a bow-tie SOLID whose edges cross (the
// tessellator makes a vertex of the crossing), and an LWPOLYLINE of
// tapering width with a bulge and a corner.
const std::string kFillEntities =
    "0\nSOLID\n8\nA\n10\n0\n20\n-10\n30\n0\n11\n4\n21\n-10\n31\n0\n"
    "12\n0\n22\n-6\n32\n0\n13\n4\n23\n-6\n33\n0\n"
    "0\nSOLID\n8\nB\n10\n6\n20\n-10\n30\n0\n11\n10\n21\n-10\n31\n0\n"
    "12\n10\n22\n-6\n32\n0\n13\n6\n23\n-6\n33\n0\n"
    "0\nLWPOLYLINE\n8\nB\n90\n3\n70\n0\n10\n0\n20\n12\n40\n1\n41\n2\n42\n0.5\n"
    "10\n8\n20\n12\n40\n2\n41\n0\n10\n8\n20\n18\n";

const std::vector<const char*> kRenderSteps = {
    "reading the options", "loading the module", "reading the drawing", "chaining the drawing",
    "building the scene",  "rendering",          "writing the summary", "writing the image"};
const std::vector<const char*> kConvertSteps = {
    "reading the options", "loading the module",     "reading the drawing", "chaining the drawing",
    "building the scene",  "converting the drawing", "writing the summary", "writing the file"};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class FaultInjection : public ::testing::TestWithParam<Mode> {};

TEST_P(FaultInjection, EveryFailedAllocationEndsInOutOfMemoryOrTheUndisturbedAnswer)
{
    const std::string dir = qvtest::TempDir(std::string("FaultInjection_") + GetParam().name);
    // A folder of a long name, so that the options' strings allocate too.
    const std::string outDir = dir + "/out_folder_with_a_name_longer_than_short_strings";
    mkdir(outDir.c_str(), 0755);
    const std::string drawing = dir + "/drawing.dxf";
    // Two layers; a line and an arc that chain, a circle of its own colour.
    qvtest::WriteFile(drawing, qvtest::Dxf()
                                   .Layer("A", 1)
                                   .Layer("B", 3)
                                   .Line("A", 0, 0, 10, 0)
                                   .Arc("A", 10, 5, 5, 270, 90)
                                   .Circle("B", 0, 5, 2, 256, 0xFF8000)
                                   .Raw(GetParam().entities)
                                   .Text());
    const std::string out = outDir + "/" + GetParam().output;
    const std::vector<std::string>& options = GetParam().options;
    std::vector<std::string> args = {options.front(), drawing, "-o", out};
    args.insert(args.end(), options.begin() + 1, options.end());
    const std::string report = dir + "/report";

    const Injected reference = RunFailing(0, args, report);
    ASSERT_EQ(reference.run.status, 0) << reference.run.err;
    ASSERT_EQ(reference.run.err, "");
    ASSERT_GT(reference.counted, 0) << "the library reported nothing: not preloaded?";
    ::testing::Test::RecordProperty("allocations", static_cast<int>(reference.counted));
    if (GetParam().entities == kTextEntities) {
        // Both texts drawn, every character from a font.
        EXPECT_NE(reference.run.out.find("\"text\": {\"entities\": 2,"), std::string::npos)
            << reference.run.out;
        EXPECT_NE(reference.run.out.find("\"missing\": 0}"), std::string::npos);
    }
    if (GetParam().entities == kFillEntities) {
        EXPECT_NE(reference.run.out.find("\"fills\": 3"), std::string::npos) << reference.run.out;
    }
    const std::string written = ReadText(out);
    ASSERT_FALSE(written.empty());
    unlink(out.c_str());

    std::set<std::string> steps;
    for (long k = 1; k <= reference.counted; ++k) {
        const Injected r = RunFailing(k, args, report);
        // Up to the k-th allocation the run is the reference run.
        EXPECT_TRUE(r.failed) << "k " << k << ": the allocation was not reached";
        if (r.run.status == kOutOfMemory) {
            EXPECT_TRUE(IsOutOfMemoryLine(r.run.err)) << "k " << k << ": " << r.run.err;
            EXPECT_EQ(r.run.out, "") << "k " << k;
            EXPECT_EQ(qvtest::ListDir(outDir), std::vector<std::string>{}) << "k " << k;
            steps.insert(r.run.err.substr(0, r.run.err.size() - 1));
        } else if (r.run.status == 0) {
            EXPECT_EQ(r.run.err, "") << "k " << k;
            EXPECT_EQ(WithoutTimes(r.run.out), WithoutTimes(reference.run.out)) << "k " << k;
            EXPECT_EQ(ReadText(out), written) << "k " << k;
        } else {
            ADD_FAILURE() << "k " << k << ": status " << r.run.status << ", " << r.run.err;
        }
        for (const std::string& name : qvtest::ListDir(outDir))
            unlink((outDir + "/" + name).c_str());
    }
    // Every step of the command met a failure and named itself.
    for (const char* step : GetParam().steps)
        EXPECT_EQ(steps.count(std::string("quillview: out of memory while ") + step), 1u) << step;
}

INSTANTIATE_TEST_SUITE_P(
    Summaries, FaultInjection,
    ::testing::Values(
        Mode{"Text", {"render", "--size", "64x48"}, "image.png", kRenderSteps, ""},
        Mode{"JsonTessellatedSelected",
             {"render", "--size", "64x48", "--json", "--tessellate", "0.5", "--select", "A"},
             "image.png",
             kRenderSteps,
             ""},
        Mode{"ConvertDxf", {"convert"}, "drawing.dxf", kConvertSteps, ""},
        Mode{"ConvertSvgJson", {"convert", "--json"}, "drawing.svg", kConvertSteps, ""},
        Mode{"DrawingWithText",
             {"render", "--size", "64x48", "--json"},
             "image.png",
             kRenderSteps,
             kTextEntities},
        Mode{"DrawingWithFills",
             {"render", "--size", "64x48", "--json"},
             "image.png",
             kRenderSteps,
             kFillEntities}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace

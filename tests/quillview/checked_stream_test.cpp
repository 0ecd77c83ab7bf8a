// SPDX-License-Identifier: MIT
// The checked stream the DXF library reads: it hands over exactly the text
// of the file, small files (checked whole first) and large ones (checked by
// a child process as they stream) alike, and a small file written to while
// it was read is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "read/dxf_check.h"

namespace {

std::string Drawing(int comments)
{
    std::string text;
    for (int i = 0; i < comments; ++i) text += "999\n" + std::string(900, 'a' + i % 26) + "\n";
    return text +
           "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF"
           "\n";
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFile(const char* name)
{
    return ::testing::TempDir() + "/checked_stream_" + name + "_" + std::to_string(getpid()) +
           ".dxf";
}

TEST(CheckedStream, HandsOverExactlyTheFileSmallOrLarge)
{
    // 0 and 20 comments: well under a megabyte; 2000: over it.
    for (int comments : {0, 20, 2000}) {
        const std::string path = TempFile("exact");
        const std::string text = Drawing(comments);
        std::ofstream(path, std::ios::binary) << text;
        quillview::CheckedDxfStream stream;
        std::string error;
        ASSERT_TRUE(stream.Open(path, &error)) << error;
        EXPECT_EQ(Slurp(stream.path()), text) << comments;
        EXPECT_TRUE(stream.Finish(&error)) << comments << ": " << error;
        std::remove(path.c_str());
    }
}

// A text value longer than the library reads as one line is handed on cut
// to its first 1022 bytes (no '\r'), the rest of the file as it is, small
// files (then handed on as large ones are) and large ones alike, with the
// line named in the notes.
TEST(CheckedStream, HandsOnLongTextCut)
{
    for (int comments : {0, 2000}) {
        const std::string path = TempFile("cut");
        const std::string head = "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\nA\n1\n";
        const std::string tail = "\n0\nENDSEC\n0\nEOF\n";
        std::string pad;
        for (int i = 0; i < comments; ++i) pad += "999\n" + std::string(900, 'p') + "\n";
        const std::string value = std::string(1022, 'v') + std::string(5000, 'w');
        std::ofstream(path, std::ios::binary) << pad + head + value + "\r" + tail;
        quillview::CheckedDxfStream stream;
        std::string error;
        ASSERT_TRUE(stream.Open(path, &error)) << error;
        EXPECT_EQ(Slurp(stream.path()), pad + head + std::string(1022, 'v') + tail) << comments;
        ASSERT_TRUE(stream.Finish(&error)) << comments << ": " << error;
        ASSERT_EQ(stream.notes().warnings.size(), 1u) << comments;
        EXPECT_EQ(stream.notes().warnings[0],
                  path + ": line " + std::to_string(2 * comments + 10) +
                      ": a text value of 6023 characters (group code 1) cut to its first 1022, "
                      "as many as the DXF library reads as one line");
        EXPECT_EQ(stream.notes().partial, "");
        std::remove(path.c_str());
    }
}

TEST(CheckedStream, SmallFileWrittenToWhileReadIsRefused)
{
    const std::string path = TempFile("changed");
    std::ofstream(path, std::ios::binary) << Drawing(1);
    quillview::CheckedDxfStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open(path, &error)) << error;
    std::ofstream(path, std::ios::binary | std::ios::app) << "999\nlate\n";
    EXPECT_FALSE(stream.Finish(&error));
    EXPECT_EQ(error, path + ": the file changed while it was read");
    std::remove(path.c_str());
}

// The check reads the common number forms itself and leaves the rest to
// the C library: both must agree with the C library's verdict on the whole
// value (a comma for the point, as the DXF library takes it).
bool FiniteByTheCLibrary(std::string v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(0, 1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    if (v.empty() || v.find_first_of("xX") != std::string::npos) return false;
    for (char& c : v)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    return end == v.c_str() + v.size() && std::isfinite(d);
}

TEST(CheckedStream, NumberFormsAsTheCLibraryReadsThem)
{
    const std::string path = TempFile("numbers");
    for (const char* value : {"0",
                              "-0",
                              "+1",
                              "1.",
                              ".5",
                              "-.5e-3",
                              "1,5",
                              " 2.25 ",
                              "1e300",
                              "1e308",
                              "1e309",
                              "9999e299",
                              "0.000001e305",
                              "1E+0300",
                              "1e-400",
                              "1e00001",
                              "12345678901234567890123",
                              "-",
                              "+",
                              ".",
                              "e5",
                              "1e",
                              "1e+",
                              "1.2.3",
                              "1,2,3",
                              "1e5.5",
                              "0x10",
                              "inf",
                              "nan",
                              "1 2",
                              "--1",
                              "1d5"}) {
        std::ofstream(path, std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n"
            << value << "\n21\n1\n0\nENDSEC\n0\nEOF\n";
        std::string error;
        EXPECT_EQ(quillview::CheckDxf(path, &error), FiniteByTheCLibrary(value))
            << "'" << value << "': " << error;
    }
    // Group codes in the forms strtol reads.
    for (const char* code : {"11", " 11", "+11", "0011", "11  ", "\t11"}) {
        std::ofstream(path, std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n"
            << code << "\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
        std::string error;
        EXPECT_TRUE(quillview::CheckDxf(path, &error)) << "'" << code << "': " << error;
    }
    std::remove(path.c_str());
}

// An int value (a colour, group 62) passes when strtol reads all of it and
// it fits an int; the common forms are decided without the C library, the
// others by it, and both must agree.
bool IntByTheCLibrary(std::string v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(0, 1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    if (v.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    return errno == 0 && end == v.c_str() + v.size() && n >= INT_MIN && n <= INT_MAX;
}

TEST(CheckedStream, IntegerFormsAsTheCLibraryReadsThem)
{
    const std::string path = TempFile("integers");
    for (const char* value : {"0",
                              "7",
                              "-1",
                              "+5",
                              " 256",
                              "256 ",
                              "\t3",
                              "123456789",
                              "-123456789",
                              "2147483647",
                              "-2147483648",
                              "2147483648",
                              "-2147483649",
                              "0000000000007",
                              "-",
                              "+",
                              "",
                              "1.0",
                              "1e2",
                              "--1",
                              "12a",
                              "9999999999999999999"}) {
        std::ofstream(path, std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n62\n"
            << value << "\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
        std::string error;
        EXPECT_EQ(quillview::CheckDxf(path, &error), IntByTheCLibrary(value))
            << "'" << value << "': " << error;
    }
    std::remove(path.c_str());
}

// Whatever reads a line's form quickly still refuses what the library cannot
// read as one line or as a code: padding that takes a code, a number or a
// name past the longest line, codes beyond the range, and line ends of
// either kind.
TEST(CheckedStream, LineFormsAtTheirLimits)
{
    const std::string path = TempFile("limits");
    const std::string longest(1022, ' ');
    struct Case {
        std::string code, value;
        bool passes;
    };
    const Case cases[] = {
        {"11", "1", true},
        {"  11", "1", true},
        {"11\r", "1\r", true},
        {longest.substr(2) + "11", "1", true},
        {longest + "11", "1", false},  // the code's line is too long
        {"11", "0." + std::string(1020, '0'), true},
        {"11", "0." + std::string(1021, '0'), false},  // the number's line is too long
        {"1", std::string(1022, 'x'), true},
        {"1", std::string(1023, 'x'), true},  // a text value: cut
        {"1071", "7", true},
        {"1072", "7", false},
        {"01071", "7", true},
        {"-5", "x", true},
        {"-6", "x", false},
        {"1 1", "1", false},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n"
            << c.code << "\n"
            << c.value << "\n21\n1\n0\nENDSEC\n0\nEOF\n";
        std::string error;
        EXPECT_EQ(quillview::CheckDxf(path, &error), c.passes)
            << "'" << c.code.substr(0, 8) << "' (" << c.code.size() << ") / '"
            << c.value.substr(0, 8) << "' (" << c.value.size() << "): " << error;
    }
    std::remove(path.c_str());
}

}  // namespace

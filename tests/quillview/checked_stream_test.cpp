// SPDX-License-Identifier: MIT
// The checked stream the DXF library reads: it hands over exactly the text
// of the file, small files (checked whole first) and large ones (checked by
// a child process as they stream) alike, and a small file written to while
// it was read is refused.
#include <gtest/gtest.h>

#include <unistd.h>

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
    return text + "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFile(const char* name)
{
    return ::testing::TempDir() + "/checked_stream_" + name + "_" + std::to_string(getpid()) + ".dxf";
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
    for (const char* value :
         {"0", "-0", "+1", "1.", ".5", "-.5e-3", "1,5", " 2.25 ", "1e300", "1e308", "1e309",
          "9999e299", "0.000001e305", "1E+0300", "1e-400", "1e00001", "12345678901234567890123",
          "-", "+", ".", "e5", "1e", "1e+", "1.2.3", "1,2,3", "1e5.5", "0x10", "inf", "nan",
          "1 2", "--1", "1d5"}) {
        std::ofstream(path, std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n" << value
            << "\n21\n1\n0\nENDSEC\n0\nEOF\n";
        std::string error;
        EXPECT_EQ(quillview::CheckDxf(path, &error), FiniteByTheCLibrary(value))
            << "'" << value << "': " << error;
    }
    // Group codes in the forms strtol reads.
    for (const char* code : {"11", " 11", "+11", "0011", "11  ", "\t11"}) {
        std::ofstream(path, std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n" << code
            << "\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
        std::string error;
        EXPECT_TRUE(quillview::CheckDxf(path, &error)) << "'" << code << "': " << error;
    }
    std::remove(path.c_str());
}

}  // namespace

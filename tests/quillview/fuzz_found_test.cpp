// SPDX-License-Identifier: MIT
// Drawings the DXF reader's fuzz target (tests/fuzz/fuzz_dxf_reader.cpp)
// found faults with, each read as the target reads it: refused with the
// reason, or read with what it draws. Their inputs are in the target's
// corpus as regression-*.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "entities/fitted_curves.h"
#include "read/dxf_reader.h"

namespace {

using namespace quillview;

struct FoundCase {
    const char* name;
    std::string text;
    bool read;             // read, or refused
    std::size_t elements;  // lines and arcs, when read
    const char* message;   // in the error, when refused
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

const std::string kHead = "0\nSECTION\n2\nENTITIES\n";
const std::string kEnd = "0\nENDSEC\n0\nEOF\n";
const std::string kLine = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";

class FuzzFound : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FuzzFound, ReadAsTheTargetReadsIt)
{
    const FoundCase& c = GetParam();
    const std::string path =
        ::testing::TempDir() + "fuzz_found_" + c.name + "_" + std::to_string(getpid()) + ".dxf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), f);
    std::fclose(f);
    Drawing d;
    std::string error;
    const bool read = ReadDxf(path, &d, &error);
    std::remove(path.c_str());
    ASSERT_EQ(read, c.read) << error;
    if (!read) {
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        return;
    }
    FitCurves(&d, DefaultTolerance(d));
    std::size_t elements = 0;
    for (const Layer& l : d.layers) elements += l.elements.size();
    EXPECT_EQ(elements, c.elements);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FuzzFound,
    ::testing::Values(
        // dxflib reads on past the EOF marker, to the end of the file: a
        // small file was read so (a large one ends at the marker), and
        // dxflib sized a SPLINE's arrays by counts the check never saw.
        // The drawing ends at its marker, whatever its size.
        FoundCase{"EntitiesAfterTheEof", kHead + kLine + kEnd + kHead + kLine + kLine + kEnd, true,
                  1, ""},
        FoundCase{"SplineCountAfterTheEof",
                  "0\nSECTION\n0\nENDSEC\n0\nEOF\n\nSPLINE\n74\n84438386\n", true, 0, ""},
        FoundCase{"OverflowingSplineCountAfterTheEof",
                  kHead + kLine + kEnd + "0\nSPLINE\n73\n1500000000\n", true, 1, ""}),
    [](const ::testing::TestParamInfo<FoundCase>& info) { return std::string(info.param.name); });

}  // namespace

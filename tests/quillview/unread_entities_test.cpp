// SPDX-License-Identifier: MIT
// Entities quillview does not draw leave what it draws unchanged. dxflib
// reads a member it never set while it takes in a HATCH (the edge type
// before the first edge) and an MTEXT with an angle (the version of the
// writing library); both decide only what it hands to callbacks, which
// quillview takes nothing from (the hatch's paths and the MTEXT are read
// from their groups; both stand on a layer that is off and are not
// drawn). Here a drawing with both, each in a colour of its own and set
// between the entities that are drawn, must draw and summarise exactly as
// the drawing without them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "quillview_test_support.h"

namespace {

using qvtest::Dxf;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A HATCH of one square boundary of line edges, with its own elevation
// point ahead of the edges.
const char* const kHatch =
    "0\nHATCH\n8\nT\n62\n5\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n"
    "91\n1\n92\n1\n93\n4\n"
    "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n"
    "72\n1\n10\n10\n20\n0\n11\n10\n21\n10\n"
    "72\n1\n10\n10\n20\n10\n11\n0\n21\n10\n"
    "72\n1\n10\n0\n20\n10\n11\n0\n21\n0\n"
    "97\n0\n75\n0\n76\n1\n98\n0\n";
const char* const kMText =
    "0\nMTEXT\n8\nT\n62\n2\n10\n3\n20\n4\n30\n0\n40\n2.5\n41\n10\n71\n1\n72\n1\n50\n30\n1\nhello\n";

TEST(UnreadEntities, HatchAndMTextChangeNothingDrawnOrReported)
{
    const std::string dir = qvtest::TempDir("UnreadEntities");
    const auto drawing = [](bool withUnread) {
        Dxf d;
        d.Layer("A", 1).Layer("T", -2).Line("A", 0, 0, 10, 0);
        if (withUnread) d.Raw(kHatch);
        d.Arc("A", 10, 5, 5, 270, 90);
        if (withUnread) d.Raw(kMText);
        d.Line("A", 10, 10, 0, 10, 3);
        return d.Text();
    };
    std::string json[2], image[2];
    for (int with = 0; with < 2; ++with) {
        const std::string file = dir + "/drawing" + std::to_string(with) + ".dxf";
        const std::string out = dir + "/image" + std::to_string(with) + ".png";
        qvtest::WriteFile(file, drawing(with == 1));
        const qvtest::Run run =
            qvtest::Quillview({"render", file, "-o", out, "--json", "--size", "200x150"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Neither is counted as not drawn: both are hidden.
        const std::size_t unsupported = run.out.find(", \"unsupported\": ");
        ASSERT_NE(unsupported, std::string::npos) << run.out;
        json[with] = run.out.substr(0, unsupported);
        EXPECT_EQ(run.out.substr(unsupported, 20), ", \"unsupported\": 0, ");
        image[with] = ReadBytes(out);
    }
    EXPECT_EQ(json[1], json[0]);
    EXPECT_FALSE(image[0].empty());
    EXPECT_EQ(image[1], image[0]);
}

}  // namespace

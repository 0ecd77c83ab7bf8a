// SPDX-License-Identifier: MIT
// Line weights (group 370) as read through dxflib and resolved by the block
// expansion as colours are: BYLAYER, BYBLOCK, the default, values out of
// range; and the header that says whether, and how wide, they are drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "entities/drawing.h"
#include "entities/fitted_curves.h"
#include "entities/line_weights.h"
#include "read/dxf_reader.h"

namespace {

using namespace quillview;

// One DXF group: the code on a line of its own, its value on the next. The builders below join
// these into a whole drawing, so the order of the calls is the order of the groups in the text.
std::string P(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// std::to_string writes six decimals, so 0.01 goes out as 0.010000; a coordinate finer than a
// millionth would be lost.
std::string P(int code, double value) { return P(code, std::to_string(value)); }

// A LINE from (0, y) to (1, y); no group 370 where weight is "".
std::string Line(const std::string& layer, double y, const std::string& weight)
{
    std::string s = P(0, "LINE") + P(8, layer);
    // Leaving the group out is a case apart from writing -1, though both are expected to mean
    // BYLAYER.
    if (!weight.empty()) s += P(370, weight);
    return s + P(10, 0.0) + P(20, y) + P(30, 0.0) + P(11, 1.0) + P(21, y) + P(31, 0.0);
}

std::string Insert(const std::string& block, const std::string& layer, double y,
                   const std::string& weight)
{
    std::string s = P(0, "INSERT") + P(8, layer) + P(2, block);
    if (!weight.empty()) s += P(370, weight);
    return s + P(10, 0.0) + P(20, y) + P(30, 0.0);
}

std::string LayerEntry(const std::string& name, const std::string& weight)
{
    std::string s = P(0, "LAYER") + P(2, name) + P(70, "0") + P(62, "7");
    if (!weight.empty()) s += P(370, weight);
    return s;
}

// An empty argument leaves its variable out of the header, which shows what the reader assumes by
// itself; "0" writes the variable with that value.
std::string Header(const std::string& display, const std::string& fallback)
{
    std::string s = P(0, "SECTION") + P(2, "HEADER") + P(9, "$ACADVER") + P(1, "AC1015");
    if (!display.empty()) s += P(9, "$LWDISPLAY") + P(290, display);
    if (!fallback.empty()) s += P(9, "$LWDEFAULT") + P(370, fallback);
    return s + P(0, "ENDSEC");
}

// Writes the text to disk, reads it back through ReadDxf and removes it. The path is the same for
// every call in a process, so calls must follow one another.
Drawing Read(const std::string& text)
{
    // One file a process: two runs at once do not share it.
    const std::string path =
        ::testing::TempDir() + "line_weights_" + std::to_string(::getpid()) + ".dxf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // EXPECT rather than ASSERT, which returns without a value and so cannot be used in a function
    // that returns a Drawing.
    EXPECT_NE(f, nullptr) << path;
    if (f != nullptr) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Drawing d;
    std::string error;
    EXPECT_TRUE(ReadDxf(path, &d, &error)) << error;
    std::remove(path.c_str());
    return d;
}

// Every element's kept weight by the y of its start (each line of the
// drawings below has a y of its own).
std::map<double, int> WeightsByY(const Drawing& d)
{
    // Elements that start at the same y overwrite one another, the last one winning. Looking up by
    // an exact double works because the y values looked up are whole numbers, which survive being
    // written, parsed and offset by a block reference.
    std::map<double, int> w;
    for (const Layer& l : d.layers)
        for (const Element& e : l.elements) w[e.start.y] = e.weight;
    return w;
}

constexpr int kDefault = kDefaultWeight;

// One drawing holds all the cases, told apart by y: 1 to 11 are lines placed directly, 100 to 110
// come from block B placed at y 0 with weight 100 on W50, and 1100 to 1110 from B placed at y 1000
// with no weight on layer 0.
TEST(LineWeights, ResolvedThroughLayersAndBlocksAsColoursAre)
{
    const std::string tables = P(0, "SECTION") + P(2, "TABLES") + P(0, "TABLE") + P(2, "LAYER") +
                               LayerEntry("0", "") + LayerEntry("W50", "50") +
                               LayerEntry("BYLAYER", "-1") + LayerEntry("HUGE", "500") +
                               P(0, "ENDTAB") + P(0, "ENDSEC");
    // Block B: its lines at y 100..103 of the block, then C nested by
    // BYBLOCK; C holds one line of weight BYBLOCK at y 110.
    const std::string blocks =
        P(0, "SECTION") + P(2, "BLOCKS") + P(0, "BLOCK") + P(8, "0") + P(2, "B") + P(70, "0") +
        P(10, 0.0) + P(20, 0.0) + P(30, 0.0) + Line("0", 100, "-2") + Line("0", 101, "-1") +
        Line("W50", 102, "-2") + Line("W50", 103, "") + Insert("C", "0", 0, "-2") + P(0, "ENDBLK") +
        P(8, "0") + P(0, "BLOCK") + P(8, "0") + P(2, "C") + P(70, "0") + P(10, 0.0) + P(20, 0.0) +
        P(30, 0.0) + Line("0", 110, "-2") + P(0, "ENDBLK") + P(8, "0") + P(0, "ENDSEC");
    // The ellipse runs from 0 to pi with a half height of 1, so it spans y 30 to 31. The image is
    // 100 x 100 pixels of 0.01 units, so its frame is a unit square from y 40 to 41.
    const std::string entities =
        P(0, "SECTION") + P(2, "ENTITIES") + Line("W50", 1, "") + Line("0", 2, "") +
        Line("W50", 3, "-3") + Line("W50", 4, "70") + Line("W50", 5, "-2") + Line("W50", 6, "999") +
        Line("W50", 7, "-7") + Line("BYLAYER", 8, "") + Line("HUGE", 9, "") + Line("W50", 10, "0") +
        Line("W50", 11, "211") + Insert("B", "W50", 0, "100") + Insert("B", "0", 1000, "") +
        // An LWPOLYLINE of weight 30 from (0, 20) and an ellipse of
        // weight 40 about (0, 30), on the way through the fitting.
        P(0, "LWPOLYLINE") + P(8, "0") + P(370, "30") + P(90, "2") + P(70, "0") + P(10, 0.0) +
        P(20, 20.0) + P(10, 1.0) + P(20, 20.0) + P(0, "ELLIPSE") + P(8, "W50") + P(370, "40") +
        P(10, 0.0) + P(20, 30.0) + P(30, 0.0) + P(11, 2.0) + P(21, 0.0) + P(31, 0.0) +
        P(40, "0.5") + P(41, "0") + P(42, "3.141592653589793") +
        // An IMAGE's frame of weight 70 from (0, 40), read from its groups.
        P(0, "IMAGE") + P(8, "W50") + P(370, "70") + P(10, 0.0) + P(20, 40.0) + P(30, 0.0) +
        P(11, 0.01) + P(21, 0.0) + P(31, 0.0) + P(12, 0.0) + P(22, 0.01) + P(32, 0.0) +
        P(13, 100.0) + P(23, 100.0) + P(0, "ENDSEC");
    // The header's default of 35 is kept beside the elements: those that resolve to the default
    // hold kDefaultWeight, not 35, and the number is put in only by WeightPixels and ShownWeight.
    Drawing d = Read(Header("1", "35") + tables + blocks + entities + P(0, "EOF"));
    EXPECT_TRUE(d.lineWeights.display);
    EXPECT_EQ(d.lineWeights.fallback, 35);
    FitCurves(&d, 1e-4);
    std::map<double, int> w = WeightsByY(d);

    const struct {
        double y;
        int weight;
        const char* what;
    } cases[] = {
        {1, 50, "BYLAYER (no 370) on a layer of 50"},
        {2, kDefault, "BYLAYER on a layer without a weight"},
        {3, kDefault, "the default"},
        {4, 70, "its own"},
        {5, kDefault, "BYBLOCK outside any block"},
        {6, 50, "above 211: BYLAYER"},
        {7, 50, "below -3: BYLAYER"},
        {8, kDefault, "on a layer whose weight is BYLAYER"},
        {9, kDefault, "on a layer whose weight is above 211"},
        {10, 0, "0, the thinnest"},
        {11, 211, "211, the widest"},
        {100, 100, "BYBLOCK in a block: the reference's"},
        {101, 50, "BYLAYER on layer 0 in a block: the reference's layer's"},
        {102, 100, "BYBLOCK on a layer of its own: the reference's"},
        {103, 50, "BYLAYER on a layer of its own: that layer's"},
        {110, 100, "BYBLOCK in a block placed BYBLOCK: the outer reference's"},
        {1100, kDefault, "BYBLOCK in a reference of BYLAYER on a layer without a weight"},
        {1101, kDefault, "BYLAYER on layer 0 in a reference on layer 0"},
        {1102, kDefault, "BYBLOCK on a layer of its own, reference of the default"},
        {1103, 50, "BYLAYER on a layer of its own, in the second copy"},
        {1110, kDefault, "nested BYBLOCK under a reference of the default"},
        {20, 30, "LWPOLYLINE"},
    };
    for (const auto& c : cases) {
        // Checked before the lookup, since operator[] would add a missing y with weight 0, and the
        // case at y 10, which expects 0, would then pass without its line.
        ASSERT_EQ(w.count(c.y), 1u) << c.what;
        EXPECT_EQ(w[c.y], c.weight) << c.what;
    }
    // The ellipse's fitted pieces carry its weight, the image's frame its.
    int fitted = 0, frame = 0;
    // Goes over the elements themselves, not the map, which keeps one weight per y: the frame's
    // four sides start at only two different heights.
    for (const Layer& l : d.layers)
        for (const Element& e : l.elements) {
            if (e.start.y >= 29.0 && e.start.y <= 31.0) {
                ++fitted;
                EXPECT_EQ(e.weight, 40);
            }
            if (e.start.y >= 39.0 && e.start.y <= 42.0) {
                ++frame;
                EXPECT_EQ(e.weight, 70);
            }
        }
    // How many pieces the ellipse takes is left to the fitting; this only makes sure that the
    // weight check above ran at least once.
    EXPECT_GT(fitted, 0);
    EXPECT_EQ(frame, 4);
}

TEST(LineWeights, HeaderSaysWhetherAndWhatTheDefaultIs)
{
    const std::string body =
        P(0, "SECTION") + P(2, "ENTITIES") + Line("0", 1, "") + P(0, "ENDSEC") + P(0, "EOF");
    // A display value other than 0 shows the weights, 2 as well as 1. A default of -3 or 212 is
    // out of range and gives 25, as a missing one does, while 0 is a weight and is kept.
    const struct {
        std::string display, fallback;
        bool shown;
        int expected;
    } cases[] = {
        {"", "", false, 25},   {"0", "", false, 25},   {"1", "", true, 25}, {"1", "50", true, 50},
        {"1", "-3", true, 25}, {"1", "212", true, 25}, {"2", "0", true, 0},
    };
    for (const auto& c : cases) {
        const Drawing d = Read(Header(c.display, c.fallback) + body);
        EXPECT_EQ(d.lineWeights.display, c.shown) << c.display << " " << c.fallback;
        EXPECT_EQ(d.lineWeights.fallback, c.expected) << c.display << " " << c.fallback;
    }
}

// Weights are hundredths of a millimetre and an inch is 2540 of them: 50 gives 50 * 96 / 2540,
// about 1.89 pixels, while 13 gives about 0.49 and is raised to 1. ShownWeight still answers 13
// there, as it keeps the weight and not the width; when weights are not shown it answers 0 for
// all.
TEST(LineWeights, PixelsAtNinetySixAnInchNeverBelowOneAndOneWhenNotShown)
{
    const LineWeights shown{true, 35}, hidden{false, 35};
    const struct {
        std::uint8_t kept;
        LineWeights weights;
        float pixels;
        int chained;
    } cases[] = {
        {50, shown, 50 * 96.0f / 2540.0f, 50},
        {100, shown, 100 * 96.0f / 2540.0f, 100},
        {211, shown, 211 * 96.0f / 2540.0f, 211},
        {13, shown, 1.0f, 13},
        {0, shown, 1.0f, 0},
        {kDefaultWeight, shown, 35 * 96.0f / 2540.0f, 35},
        {50, hidden, 1.0f, 0},
        {kDefaultWeight, hidden, 1.0f, 0},
    };
    for (const auto& c : cases) {
        // The weight is a std::uint8_t, which a stream would print as a character; int{} makes the
        // message show the number.
        EXPECT_FLOAT_EQ(WeightPixels(c.kept, c.weights), c.pixels) << int{c.kept};
        EXPECT_EQ(ShownWeight(c.kept, c.weights), c.chained) << int{c.kept};
    }
}

// The weight lives in the bytes alignment leaves free before the colour.
static_assert(sizeof(Element) == 104, "an element takes 104 bytes");

}  // namespace

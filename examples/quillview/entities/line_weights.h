// SPDX-License-Identifier: GPL-2.0-or-later
// DXF line weights (group 370, hundredths of a millimetre) and the header
// variables that say whether and how they are shown.
#pragma once

#include <cstdint>
#include <string>

namespace quillview {

// As written in group 370: BYLAYER, BYBLOCK, the drawing's default; 0 to
// 211 a weight in hundredths of a millimetre.
constexpr int kWeightByLayer = -1;
constexpr int kWeightByBlock = -2;
constexpr int kWeightDefault = -3;
constexpr int kLargestWeight = 211;

// A resolved weight as an element holds it: 0 to 211, or this for the
// drawing's default ($LWDEFAULT), which is known only once the header is.
constexpr std::uint8_t kDefaultWeight = 255;

// An entity's group 370 into range: a value outside -3..211 reads as
// BYLAYER, as a colour out of range does.
int EntityWeight(int written);

// A layer's group 370: a value outside 0..211 (BYLAYER and BYBLOCK mean
// nothing there) reads as the default.
int LayerWeight(int written);

// What a resolved weight (an entity's, its layer's or the block
// reference's, already followed) is kept as: 0..211 or kDefaultWeight.
std::uint8_t KeptWeight(int resolved);

// $LWDISPLAY and $LWDEFAULT as the header gives them.
struct LineWeights {
    bool display = false;  // $LWDISPLAY 1: lines drawn at their weights
    int fallback = 25;     // $LWDEFAULT, 0..211; 25 where not given or out of range
};

// Follows the header's pairs (group 9 names a variable, the next group
// gives its value) for $LWDISPLAY (290; any integer but 0 shows weights)
// and $LWDEFAULT (370, by LayerWeight's range; 25 outside it).
class LineWeightHeader {
public:
    void Pair(unsigned code, const std::string& value);
    const LineWeights& weights() const { return weights_; }

private:
    enum class Variable { kOther, kDisplay, kDefault } variable_ = Variable::kOther;
    LineWeights weights_;
};

// The width in pixels a kept weight is drawn with: one pixel unless the
// drawing shows weights; then the weight at 96 pixels an inch (0.50 mm is
// 1.89 pixels), never thinner than one pixel.
float WeightPixels(std::uint8_t kept, const LineWeights& weights);

// What chaining keys a kept weight on: all weights are one when the
// drawing does not show them, and the default is the weight it stands for.
std::uint8_t ShownWeight(std::uint8_t kept, const LineWeights& weights);

}  // namespace quillview

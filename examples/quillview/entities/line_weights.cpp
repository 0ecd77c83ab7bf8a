// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/line_weights.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace quillview {

namespace {

// Brings written DXF weights into range, packs them into a byte and turns them into stroke widths.
// The default stays a marker until drawing, when ShownWeight looks up the settings
// LineWeightHeader gathered.
constexpr double kPixelsPerHundredthMm = 96.0 / 2540.0;

// An integer group value; false when it is none (or beyond long).
bool Integer(const std::string& s, long* v)
{
    char* end = nullptr;
    // strtol sets errno only on failure, so a stale ERANGE would reject a good number.
    errno = 0;
    *v = std::strtol(s.c_str(), &end, 10);
    // Text without digits fails, but trailing text is accepted: "25x" reads as 25.
    return end != s.c_str() && errno == 0;
}

}  // namespace

void LineWeightHeader::Pair(unsigned code, const std::string& value)
{
    if (code == 9) {
        variable_ = value == "$LWDISPLAY"   ? Variable::kDisplay
                    : value == "$LWDEFAULT" ? Variable::kDefault
                                            : Variable::kOther;
        return;
    }
    long v = 0;
    if (variable_ == Variable::kDisplay && code == 290 && Integer(value, &v))
        weights_.display = v != 0;
    // An unreadable value leaves the earlier fallback in place; a readable one out of range, such
    // as -3, resets it to 25.
    if (variable_ == Variable::kDefault && code == 370 && Integer(value, &v))
        weights_.fallback = v >= 0 && v <= kLargestWeight ? static_cast<int>(v) : 25;
    // One value a variable; anything after it (a group 0 ending the
    // header) is not the variable's.
    variable_ = Variable::kOther;
}

int EntityWeight(int written)
{
    return written >= kWeightDefault && written <= kLargestWeight ? written : kWeightByLayer;
}

int LayerWeight(int written)
{
    return written >= 0 && written <= kLargestWeight ? written : kWeightDefault;
}

std::uint8_t KeptWeight(int resolved)
{
    // Negative values, kWeightDefault among them, become the marker 255, which no real weight
    // reaches.
    return resolved >= 0 && resolved <= kLargestWeight ? static_cast<std::uint8_t>(resolved)
                                                       : kDefaultWeight;
}

std::uint8_t ShownWeight(std::uint8_t kept, const LineWeights& weights)
{
    if (!weights.display) return 0;
    if (kept != kDefaultWeight) return kept;
    // The clamp keeps the fallback from turning into the marker again, so callers get 0 to 211.
    return KeptWeight(std::clamp(weights.fallback, 0, kLargestWeight));
}

float WeightPixels(std::uint8_t kept, const LineWeights& weights)
{
    const double pixels = ShownWeight(kept, weights) * kPixelsPerHundredthMm;
    // A weight of 25 gives 0.94 and is raised to 1; 211 gives about 7.97.
    return static_cast<float>(std::max(1.0, pixels));
}

}  // namespace quillview

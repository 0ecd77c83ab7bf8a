// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing's points shown as dots: OpenGL points of a few pixels, drawn
// over the lines. The library's point element draws nothing, so the host
// draws them itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillform/point.h"

namespace quillview {

class DotScene {
public:
    // A dot at p (in the scene's coordinates), in colour 0x00BBGGRR.
    void Add(const point& p, std::uint32_t color);

    // Every dot, kPixels across, in the order added, with glFinish after
    // each part of kDotsPerPart; no OpenGL call when there are none.
    void Draw() const;

    std::size_t Count() const { return colors_.size(); }

    static constexpr float kPixels = 3.0f;
    static constexpr std::size_t kDotsPerPart = 65536;

private:
    std::vector<float> vertices_;  // x, y, z of each dot, single precision as OpenGL takes them
    std::vector<std::uint32_t> colors_;
};

}  // namespace quillview

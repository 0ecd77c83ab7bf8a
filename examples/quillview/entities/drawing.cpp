// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/drawing.h"

namespace quillview {

// Works out the drawing's totals by walking its count maps and its layers afresh on each call; an
// empty container gives 0.
int Drawing::UnsupportedCount() const
{
    int n = 0;
    for (const auto& u : unsupported) n += u.second;
    return n;
}

int Drawing::DegenerateCount() const
{
    int n = 0;
    for (const auto& d : degenerate) n += d.second;
    return n;
}

std::size_t Drawing::ElementCount() const
{
    std::size_t n = 0;
    for (const Layer& l : layers) n += l.elements.size();
    return n;
}

}  // namespace quillview

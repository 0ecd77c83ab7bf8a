// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/source.h"

#include <algorithm>

namespace quillview {

namespace {

// ASCII letters folded to upper case, every other byte as it is: what DXF
// means by a name without regard to case, whatever the C locale.
unsigned char Folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

}  // namespace

bool NoCase::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Folded(x) < Folded(y); });
}

SourceDrawing::SourceDrawing() { LayerId("0"); }

int SourceDrawing::LayerId(const std::string& name)
{
    // Entities on one layer tend to follow each other: the name asked last
    // (as written) is answered without the search.
    if (!lastLayerName_.empty() && name == lastLayerName_) return lastLayerId_;
    const std::string n = name.empty() ? "0" : name;
    const auto it = layerIndex.find(n);
    int id;
    if (it != layerIndex.end()) {
        id = it->second;
    } else {
        id = static_cast<int>(layerNames.size());
        layerNames.push_back(n);
        layerIndex.emplace(n, id);
    }
    lastLayerName_ = name;
    lastLayerId_ = id;
    return id;
}

}  // namespace quillview

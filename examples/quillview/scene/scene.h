// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing as module objects: one composite curve per layer, one curve
// group per chain, one line or arc per element.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "entities/drawing.h"
#include "scene/dots.h"
#include "scene/fills.h"
#include "scene/module_api.h"

namespace quillview {

struct LayerObjects {
    std::string name;
    CCurveCmp* composite = nullptr;  // its entries are the layer's groups
    int lines = 0, arcs = 0;         // the members of its groups, by kind
    int fills = 0;                   // its filled areas

    int GroupCount() const { return composite == nullptr ? 0 : composite->m_list.GetCount(); }
};

// Calls f(group, index) for each of the layer's groups, head to tail.
template <typename F>
void ForEachGroup(const LayerObjects& layer, F f)
{
    if (layer.composite == nullptr) return;
    const CPtrList& list = layer.composite->m_list;
    std::size_t index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++index)
        f(static_cast<CCurveGroop*>(list.GetNext(pos)), index);
}

class Scene {
public:
    explicit Scene(const ModuleApi& api) : api_(api) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Chains each layer and builds its objects, releasing the layer's
    // elements once its objects exist: from then on the objects are the
    // drawing (its elements and its objects together would double its
    // memory). The layers' fills are tessellated into `fills` and released
    // the same way. Throws std::bad_alloc when an allocation fails (the module's
    // too); false with the reason in *error when the module makes objects
    // of another class than asked for.
    bool Build(Drawing& drawing, double chainTolerance, std::string* error);

    // Draws the fills, then every layer's composite, head to tail. A layer of more groups
    // than groupsPerPart, or of more members than membersPerPart, is drawn
    // a part at a time through a composite that borrows its groups (at most
    // groupsPerPart of them, and no more members than membersPerPart unless
    // one group alone is more), with glFinish after each part: the renderer
    // then holds one part's geometry instead of the layer's (about 120
    // bytes an element with Mesa's llvmpipe, more with its threads). A
    // group of more members than membersPerPart is drawn through a group
    // that borrows that many of its members at a time. The drawing calls
    // are those of the one composite draw, in the same order; 0 draws every
    // layer whole (membersPerPart 0: parts of groupsPerPart groups, however
    // many members). Throws std::bad_alloc when the borrowing composite,
    // group or their lists cannot be allocated.
    void Draw(std::size_t groupsPerPart = kGroupsPerPart,
              std::size_t membersPerPart = kMembersPerPart);
    void ClearSelection();

    // About 2 MB of the renderer's queue a part.
    static constexpr std::size_t kGroupsPerPart = 4096;
    static constexpr std::size_t kMembersPerPart = 16384;

    // The most members the last Draw handed to the renderer between two
    // glFinish calls.
    std::size_t largestPart = 0;

    // The scene holds the drawing's coordinates less this point (set before
    // Build; z is always 0), so that a drawing far from the origin for its
    // size keeps its detail in OpenGL's single precision. Whatever else is
    // drawn from the drawing (fills, dots) goes through Local; whatever is
    // reported in the drawing's own coordinates through World. Without an
    // origin both give p itself, bit for bit (-0 stays -0).
    point origin{0.0, 0.0, 0.0};
    bool HasOrigin() const { return origin.x != 0.0 || origin.y != 0.0; }
    point Local(const point& p) const
    {
        return HasOrigin() ? point{p.x - origin.x, p.y - origin.y, p.z} : p;
    }
    point World(const point& p) const
    {
        return HasOrigin() ? point{p.x + origin.x, p.y + origin.y, p.z} : p;
    }

    std::vector<LayerObjects> layers;
    FillScene fills;  // every layer's, drawn beneath the lines
    DotScene dots;    // every layer's points, drawn over the lines

private:
    void DrawInParts(const LayerObjects& layer, std::size_t groupsPerPart,
                     std::size_t membersPerPart);

    const ModuleApi& api_;
};

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// Block references and the expansion of the drawing as read into the lines
// and arcs the host draws: every INSERT (and DIMENSION) copies its block
// through the full transform, nested blocks included; layers, colours and
// visibility resolve as CAD programs resolve them.
#pragma once

#include <memory>
#include <string>

#include "entities/source.h"

namespace quillview {

struct ExpandLimits {
    int maxDepth = 32;                  // nested block levels
    std::size_t maxElements = 1000000;  // lines and arcs in the whole drawing
    // Entities, pieces (drawn or skipped) and block copies gone through: the
    // work, and with it every count, stays bounded where nothing is drawn.
    std::size_t maxVisits = 4000000;
};

// A block reference from an INSERT's values; left as a skip reason in *e
// when they cannot place a block (a scale of 0, a value not finite).
void InsertEntity(const InsertRef& ref, SourceEntity* e);

// The blocks that hold model space and the paper-space layouts
// (*Model_Space, *Paper_Space, *Paper_Space0, ...; any case): never
// expanded as blocks.
bool IsLayoutBlock(const std::string& name);

// Expands model-space entities into *out one at a time, in the order of
// the file, so that they need not all be held first. Each entity's layer
// style and the blocks it refers to must be final when it is added; the
// source is read as it stands at each Add.
class ModelExpander {
public:
    ModelExpander(const SourceDrawing& source, const ExpandLimits& limits, Drawing* out);
    ~ModelExpander();
    ModelExpander(const ModelExpander&) = delete;
    ModelExpander& operator=(const ModelExpander&) = delete;

    void Add(const SourceEntity& e);
    // After the last entity: the counts that come from the whole file.
    void Finish();

private:
    class Expander;
    std::unique_ptr<Expander> impl_;
};

// Expands model space into *out (layers, elements and every count). The
// element colours are those shown on a dark background.
void ExpandDrawing(const SourceDrawing& source, const ExpandLimits& limits, Drawing* out);

}  // namespace quillview

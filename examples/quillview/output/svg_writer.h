// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing as quillview holds it after chaining, written as SVG: a group
// of paths a layer, stroked in the layer's colour (for a light background,
// as on paper), one <path> a curve group with its lines as L and its arcs
// as exact A commands, closed groups closed. y is flipped, as SVG counts it
// downwards; the view box is the drawing's box with a margin, one drawing
// unit a millimetre.
#pragma once

#include <string>

#include "entities/drawing.h"
#include "output/group_path.h"
#include "output/view_fit.h"
#include "scene/scene.h"

namespace quillview {

// Composes the file into *text. An SVG arc is given by its ends, which
// cannot tell a full turn from none and place the centre poorly when they
// nearly meet: an arc of more than half a turn is written in two halves.
// extent: the drawing's box; closeTolerance: the chaining tolerance. False
// with the reason when the box is beyond double range. Throws
// std::bad_alloc when memory runs out.
bool ComposeSvg(const Drawing& drawing, const Scene& scene, const Extent& extent,
                double closeTolerance, std::string* text, Written* written, std::string* error);

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// The host's own distance from a point to the drawn geometry, for picking:
// the module's hit tests answer only whether a point lies exactly on an
// element.
#pragma once

#include "entities/drawing.h"
#include "scene/scene.h"

namespace quillview {

// Distance in x and y from (x, y) to the element.
double DistanceToElement(const Element& e, double x, double y);

struct Pick {
    LayerObjects* layer = nullptr;
    CCurveGroop* group = nullptr;
    std::size_t index = 0;  // the group's place in its layer, from 0
    double distance = 0.0;
};

// The group nearest (x, y) within maxDistance; layer null when none is.
// (x, y) is in the scene's coordinates, the drawing's less Scene::origin
// (as the view and the module's ScreenToWorld give them), where the detail
// of a drawing far from the origin is kept.
Pick NearestGroup(Scene& scene, double x, double y, double maxDistance);

}  // namespace quillview

// The host's own distance from a point to the drawn geometry, for picking:
// the module's hit tests answer only whether a point lies exactly on an
// element.
#pragma once

#include "drawing.h"
#include "scene.h"

namespace quillview {

// Distance in x and y from (x, y) to the element.
double DistanceToElement(const Element& e, double x, double y);

struct Pick {
    LayerObjects* layer = nullptr;
    std::size_t group = 0;
    double distance = 0.0;
};

// The group nearest (x, y) within maxDistance; layer null when none is.
Pick NearestGroup(Scene& scene, double x, double y, double maxDistance);

}  // namespace quillview

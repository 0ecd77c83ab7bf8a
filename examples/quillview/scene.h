// The drawing as module objects: one composite curve per layer, one curve
// group per chain, one line or arc per element.
#pragma once

#include <string>
#include <vector>

#include "drawing.h"
#include "module_api.h"

namespace quillview {

struct LayerObjects {
    std::string name;
    CCurveCmp* composite = nullptr;
    std::vector<CCurveGroop*> groups;
    // The host's own copy of each group's elements, for picking.
    std::vector<std::vector<const Element*>> groupElements;
    std::vector<CArc*> arcs;
    int lines = 0;
};

class Scene {
public:
    explicit Scene(const ModuleApi& api) : api_(api) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Builds the objects; drawing must outlive the scene. False with the
    // reason in *error when the module refuses an allocation.
    bool Build(const Drawing& drawing, double chainTolerance, std::string* error);

    void Draw();
    void ClearSelection();

    std::vector<LayerObjects> layers;

private:
    const ModuleApi& api_;
};

}  // namespace quillview

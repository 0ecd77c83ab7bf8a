// What render prints: the drawing's layers, groups, elements, lengths,
// boxes and end points, as text or as one JSON object.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "drawing.h"
#include "module_api.h"
#include "scene.h"

namespace quillview {

struct LayerSummary {
    std::string name;
    int groups = 0, lines = 0, arcs = 0;
    double length = 0.0;
    EncircleBox box{};  // the composite's box under the rendered view
    point first{}, end{};
};

struct Summary {
    std::string file, module, image;
    int width = 0, height = 0;
    std::vector<LayerSummary> layers;
    int unsupported = 0;  // entities not drawn: unsupported kinds and degenerate pieces
    std::string skippedLine;
    int tessellationPoints = -1;  // -1: no overlay
    double readMs = 0.0, buildMs = 0.0, drawMs = 0.0;
};

// Asks the module for every layer's numbers; the view must be current.
Summary Summarize(const Drawing& drawing, Scene& scene, const ModuleApi& api);

// The one-line report of what was not drawn, e.g.
// "skipped 3: 2 unsupported (TEXT 1, SPLINE 1), 1 degenerate (zero-length LINE 1)".
std::string SkippedLine(const Drawing& drawing);

void PrintText(const Summary& s, std::FILE* out);
void PrintJson(const Summary& s, std::FILE* out);

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// What render prints: the drawing's layers, groups, elements, lengths,
// boxes and end points, as text or as one JSON object.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "entities/drawing.h"
#include "scene/module_api.h"
#include "scene/scene.h"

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
    std::map<std::string, int> unsupportedTypes;  // the same by entity name
    std::map<std::string, int> skipped;           // the degenerate pieces by reason
    int inserts = 0;                              // block copies drawn
    int hidden = 0;                               // entities on layers that are off or frozen
    int paperSpace = 0;                           // entities of paper space
    FitTally fitted;                              // curves drawn as fitted arcs and lines
    TextTally text;                               // text drawn as strokes
    std::string skippedLine;
    int tessellationPoints = -1;  // -1: no overlay
    double readMs = 0.0, buildMs = 0.0, drawMs = 0.0;
};

// Asks the module for every layer's numbers; the view must be current.
Summary Summarize(const Drawing& drawing, Scene& scene, const ModuleApi& api);

// The one-line report of what was not drawn, e.g.
// "skipped 3: 2 unsupported (TEXT 1, SPLINE 1), 1 degenerate (zero-length LINE 1)".
std::string SkippedLine(const Drawing& drawing);

// The one-line report of the curve fitting, e.g. "fitted 2 curves (ELLIPSE 1,
// SPLINE 1) as 30 arcs and 2 lines within 0.01, largest deviation 0.0089".
std::string FittedLine(const FitTally& fitted);

// The one-line report of the text, e.g. "text      3 entities, 25 characters
// as 61 strokes, 1 missing glyph drawn as boxes".
std::string TextLine(const TextTally& text);

void PrintText(const Summary& s, std::FILE* out);
void PrintJson(const Summary& s, std::FILE* out);

}  // namespace quillview

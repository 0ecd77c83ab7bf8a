// SPDX-License-Identifier: GPL-2.0-or-later
// What render and convert print: the drawing's layers, groups, elements,
// lengths, boxes and end points, and what was written, as text or as one
// JSON object.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "entities/drawing.h"
#include "output/group_path.h"
#include "scene/module_api.h"
#include "scene/scene.h"

namespace quillview {

struct LayerSummary {
    std::string name;
    int groups = 0, lines = 0, arcs = 0;
    int fills = 0;  // filled areas drawn beneath the lines
    double length = 0.0;
    EncircleBox box{};  // the composite's box under the rendered view; converted, as written
    point first{}, end{};
};

struct Summary {
    std::string file, module;
    std::string image;  // render: the image written, and its size
    int width = 0, height = 0;
    std::string output;  // convert: the file written, and what it holds
    Written written;
    std::vector<LayerSummary> layers;
    int unsupported = 0;  // entities not drawn: unsupported kinds and degenerate pieces
    std::map<std::string, int> unsupportedTypes;  // the same by entity name
    std::map<std::string, int> skipped;           // the degenerate pieces by reason
    int inserts = 0;                              // block copies drawn
    int hidden = 0;                               // entities on layers that are off or frozen
    int paperSpace = 0;                           // entities of paper space
    FitTally fitted;                              // curves drawn as fitted arcs and lines
    TextTally text;                               // text drawn as strokes
    PointTally points;                            // POINT entities drawn
    int fills = 0;                                // filled areas drawn beneath the lines
    std::string skippedLine;
    // Why the picture is partial (the file ends without its EOF marker, text
    // values cut, the element limit), each reason once; empty when the
    // drawing is whole.
    std::vector<std::string> partial;
    int tessellationPoints = -1;                       // -1: no overlay
    double readMs = 0.0, buildMs = 0.0, drawMs = 0.0;  // converted: drawMs the conversion
};

// Asks the module for every layer's numbers. Each layer's box is the
// composite's under the current view (which must then be current), or
// boxes[i] where boxes are given.
Summary Summarize(const Drawing& drawing, Scene& scene, const ModuleApi& api,
                  const std::vector<EncircleBox>* boxes = nullptr);

// The one-line report of what was not drawn, e.g.
// "skipped 3: 2 unsupported (TEXT 1, SPLINE 1), 1 degenerate (zero-length LINE 1)".
std::string SkippedLine(const Drawing& drawing);

// The one-line report of the curve fitting, e.g. "fitted 2 curves (ELLIPSE 1,
// SPLINE 1) as 30 arcs and 2 lines within 0.01, largest deviation 0.0089".
std::string FittedLine(const FitTally& fitted);

// The one-line report of the text, e.g. "text      3 entities, 25 characters
// as 61 strokes, 1 missing glyph drawn as a box".
std::string TextLine(const TextTally& text);

// The one-line report of the points, e.g. "points    3 drawn: 0 as dots, 3 as
// symbols of PDMODE 35, size 0.5".
std::string PointsLine(const PointTally& points);

void PrintText(const Summary& s, std::FILE* out);
void PrintJson(const Summary& s, std::FILE* out);

// What PrintJson (json) or PrintText writes, as text: a summary is composed
// before the file is written, so that once the file is in place nothing is
// left that can fail. Throws std::bad_alloc when memory runs out.
std::string SummaryText(const Summary& s, bool json);

}  // namespace quillview

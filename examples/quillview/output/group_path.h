// SPDX-License-Identifier: GPL-2.0-or-later
// A curve group as a path to write out, for the files that take the
// drawing as lines and arcs. The library chains its members within a
// tolerance, so a member's start may stand a little off the last one's
// end: the path starts each step bitwise where the last one ended, and a
// closed group ends bitwise where it started. Arcs keep the library's own
// centre, radius, angles and direction.
#pragma once

#include <string>
#include <vector>

#include "quillform/quillform.h"

namespace quillview {

struct PathStep {
    const CLine* line = nullptr;  // one of the two
    const CArc* arc = nullptr;
    point start{}, end{};
};

struct GroupPath {
    std::vector<PathStep> steps;
    bool closed = false;
    int leftOut = 0;  // members that are neither a line nor an arc (points): not written
};

// The path of group; path's storage is reused. A group of more than one
// step, or of one arc, is closed when its end lies within closeTolerance of
// its start (the tolerance it was chained with).
void BuildGroupPath(const CCurveGroop& group, double closeTolerance, GroupPath* path);

// An arc whose start and end stand at one bearing: the library makes it a
// full turn.
bool IsFullTurn(const CArc& arc);

// Merges the exact box of the step into *box: a line's ends, an arc's ends
// and the points of its circle at the quarter turns its sweep passes.
void IncludeStep(const PathStep& step, EncircleBox* box);

// What a file took of the drawing.
struct Written {
    std::string format;  // "DXF" or "SVG"
    int groups = 0;      // the layers' groups, each written as one run of elements
    int lines = 0, arcs = 0;
    int split = 0;    // arcs written in two halves: full turns in DXF, more than a half turn in SVG
    int leftOut = 0;  // group members that are neither a line nor an arc
    std::vector<EncircleBox> boxes;  // each layer's exact box as written, in scene order
};

}  // namespace quillview

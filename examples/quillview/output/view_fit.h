// SPDX-License-Identifier: GPL-2.0-or-later
// The orthographic view: which world rectangle fills the image.
#pragma once

#include <string>

#include "entities/drawing.h"

namespace quillview {

// The drawing's extent as the host computes it from its own model: exact for
// arcs (end points and the quadrant points within the sweep).
struct Extent {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    bool empty = true;
};

Extent DrawingExtent(const Drawing& drawing);

struct View {
    double cx = 0.0, cy = 0.0;  // world centre
    double scale = 1.0;         // world units per pixel
    int width = 0, height = 0;  // pixels
    double zmin = -1.0, zmax = 1.0;
};

// Fits the extent into width x height pixels with a margin, aspect kept.
// An empty drawing gets a view of the unit square about the origin. No view
// is finer than the one in which single-precision vertices (as OpenGL takes
// them) land within a pixel of their place: a drawing too small for its
// distance from the origin is drawn about its centre in that view, smaller
// than the image, with the reason in *warning (when given). False with the
// reason in *error when no view can be formed: an extent beyond double
// range, or coordinates beyond single-precision range.
bool FitView(const Extent& extent, int width, int height, View* view, std::string* error,
             std::string* warning = nullptr);

// Zooms by factor about the current centre (then moves the centre, when
// given). False with the reason when the result is not a usable view.
bool ZoomView(View* view, double factor, std::string* error);

// Window pixel (origin bottom left) to world, by the view's own arithmetic.
void PixelToWorld(const View& view, double px, double py, double* wx, double* wy);

// Makes the view current: viewport, orthographic projection, identity
// model-view.
void ApplyView(const View& view);

}  // namespace quillview

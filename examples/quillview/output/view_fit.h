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

// What a view is fitted to: everything that is drawn, the lines and arcs
// (DrawingExtent) with the fills' outlines and the dots. What is left out
// (skipped, unsupported, hidden) takes no part.
Extent DrawnExtent(const Drawing& drawing);

// The centre is in the scene's coordinates, the world less the scene's
// origin (Scene::origin, kept in ox and oy), as OpenGL is given them: for a
// drawing without an origin the world's own.
struct View {
    double cx = 0.0, cy = 0.0;  // centre, less the origin
    double scale = 1.0;         // world units per pixel
    int width = 0, height = 0;  // pixels
    double zmin = -1.0, zmax = 1.0;
    double ox = 0.0, oy = 0.0;  // the origin
};

// The local origin a drawing is drawn about: (0, 0) when single precision
// resolves its x and y to a pixel of the fitted view zoomed by `zoom`, as
// it does for most drawings; otherwise (georeferenced drawings, far from
// the origin for their size) a point near the middle of its box, rounded to
// a power of two at least as large as the drawing's extent and the spacing
// of doubles at its coordinates, so that the coordinates less it are exact
// (within a rounding of their own small size where a box's axis crosses
// zero) and OpenGL's single precision resolves them. z is left alone.
point LocalOrigin(const Extent& extent, int width, int height, double zoom);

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

// The same for a scene drawn about `origin`: the limits of single precision
// apply to the coordinates less it, and the view's centre is less it too
// (computed so, it keeps the detail that the drawing's own coordinates
// would round away).
bool FitView(const Extent& extent, const point& origin, int width, int height, View* view,
             std::string* error, std::string* warning = nullptr);

// Zooms by factor about the current centre (then moves the centre, when
// given). False with the reason when the result is not a usable view.
bool ZoomView(View* view, double factor, std::string* error);

// Window pixel (origin bottom left) to the scene's coordinates (the world
// less the view's origin), by the view's own arithmetic.
void PixelToWorld(const View& view, double px, double py, double* wx, double* wy);

// Makes the view current: viewport, orthographic projection of the scene's
// coordinates, identity model-view.
void ApplyView(const View& view);

}  // namespace quillview

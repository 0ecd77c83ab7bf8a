// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "chain/chaining.h"
#include "cli/memory_watch.h"
#include "cli/paths.h"
#include "cli/step.h"
#include "commands/commands.h"
#include "entities/fitted_curves.h"
#include "output/view_fit.h"
#include "read/dxf_reader.h"

namespace quillview {

void Fail(const std::string& message)
{
    ThrowIfAllocationFailed();
    std::fprintf(stderr, "quillview: %s\n", message.c_str());
}

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// How far show's wheel may zoom into a drawing before single precision no
// longer resolves a pixel: 31 steps of the wheel.
constexpr double kShowZoomReach = 1024.0;

// render draws at its --zoom, show at any zoom the wheel reaches; convert
// draws nothing and writes the drawing's own numbers.
point SceneOrigin(const Options& options, const Extent& drawn)
{
    if (options.command == "convert") return point{0.0, 0.0, 0.0};
    const double zoom = options.command == "show" ? kShowZoomReach : options.zoom;
    return LocalOrigin(drawn, options.width, options.height, zoom);
}

}  // namespace

Session::~Session() { Close(); }

void Session::Close()
{
    scene.reset();
    UnloadModule(&api);
}

bool Session::Open(const Options& options, std::string* error)
{
    EnterStep("loading the module");
    std::string file = options.file;
    if (file.empty()) {
        file = FindSampleDrawing("bracket.dxf");
        if (file.empty()) {
            *error = "no drawing given and the bracket sample (bracket.dxf) is not installed";
            return false;
        }
    }
    // A step that fails after an allocation failed (the module registers
    // its classes only if it gets the memory) failed for want of memory.
    const bool loaded = LoadModule(FindModule(options.module), &api, error);
    ThrowIfAllocationFailed();
    if (!loaded) return false;

    EnterStep("reading the drawing");
    const double t0 = NowMs();
    const bool read = ReadDxf(file, &drawing, error);
    ThrowIfAllocationFailed();
    if (!read) return false;
    FitCurves(&drawing, options.tolerance > 0.0 ? options.tolerance : DefaultTolerance(drawing));
    const double t1 = NowMs();
    extent = DrawingExtent(drawing);
    const Extent& e = extent;
    const double size = e.empty ? 0.0 : std::max(e.xmax - e.xmin, e.ymax - e.ymin);
    chainTolerance = ChainTolerance(std::isfinite(size) ? size : 0.0);
    drawn = DrawnExtent(drawing);
    scene = std::make_unique<Scene>(api);
    scene->origin = SceneOrigin(options, drawn);
    const bool built = scene->Build(drawing, chainTolerance, error);
    ThrowIfAllocationFailed();
    if (!built) return false;
    readMs = t1 - t0;
    buildMs = NowMs() - t1;
    return true;
}

}  // namespace quillview

/*
 * Opens a drawing in a fixed order: choose the file, load the module, read the DXF, then build the
 * scene with a tolerance taken from the drawing's size. The first failing step ends Open, and the
 * destructor cleans up through Close.
 */
#include "session.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "chaining.h"
#include "dxf_reader.h"
#include "paths.h"
#include "view_fit.h"

namespace quillview {

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

Session::~Session()
{
    Close();
}

void Session::Close()
{
    scene.reset();
    UnloadModule(&api);
}

bool Session::Open(const Options& options, std::string* error)
{
    std::string file = options.file;
    if (file.empty()) {
        file = FindSampleDrawing("bracket.dxf");
        if (file.empty()) {
            *error = "no drawing given and the bracket sample (bracket.dxf) is not installed";
            return false;
        }
    }
    if (!LoadModule(FindModule(options.module), &api, error)) return false;

    const double t0 = NowMs();
    if (!ReadDxf(file, &drawing, error)) return false;
    const double t1 = NowMs();
    const Extent e = DrawingExtent(drawing);
    const double extent = e.empty ? 0.0 : std::max(e.xmax - e.xmin, e.ymax - e.ymin);
    // An empty drawing, or one whose size overflows to infinity, is passed on as size 0.
    chainTolerance = ChainTolerance(std::isfinite(extent) ? extent : 0.0);
    scene = std::make_unique<Scene>(api);
    if (!scene->Build(drawing, chainTolerance, error)) return false;
    // Both times are stored only when the whole of Open succeeds.
    readMs = t1 - t0;
    buildMs = NowMs() - t1;
    return true;
}

}  // namespace quillview

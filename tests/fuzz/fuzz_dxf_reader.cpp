// SPDX-License-Identifier: MIT
// The sample host's reading of any file as a DXF drawing, and all it does
// with the drawing before OpenGL: the pre-check, dxflib, the expansion of
// blocks and entities, the rays cut to the box, the curve fitting, the
// chaining of every layer, the fills tessellated (GLU's tessellator needs
// no context) and the view fitted about the local origin. A refusal is
// fine; what is read must hold together.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chain/chaining.h"
#include "entities/fitted_curves.h"
#include "entities/line_weights.h"
#include "output/view_fit.h"
#include "read/dxf_reader.h"
#include "scene/fills.h"

#define QF_CHECK(cond)                                                                    \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace {

// The file the input is read from: one memory file for the whole run,
// rewritten for each input.
int InputFile()
{
    static const int fd = memfd_create("fuzz_dxf_reader", 0);
    QF_CHECK(fd >= 0);
    return fd;
}

bool Rewrite(int fd, const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = InputFile();
    QF_CHECK(Rewrite(fd, data, size));
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    // The reader's own limits, lowered so that an input's work stays small
    // under the sanitizers: a 4 KB file can still reach them.
    quillview::ExpandLimits limits;
    limits.maxElements = 20000;
    limits.maxVisits = 80000;
    quillview::Drawing drawing;
    std::string error;
    if (!quillview::ReadDxf(path, &drawing, &error, limits)) {
        QF_CHECK(!error.empty());
        return 0;
    }

    quillview::FitCurves(&drawing, quillview::DefaultTolerance(drawing), limits.maxElements);
    const quillview::Extent extent = quillview::DrawingExtent(drawing);
    const double span =
        extent.empty ? 0.0 : std::fmax(extent.xmax - extent.xmin, extent.ymax - extent.ymin);
    const double tolerance = quillview::ChainTolerance(std::isfinite(span) ? span : 0.0);
    const quillview::Extent drawn = quillview::DrawnExtent(drawing);
    const point origin = quillview::LocalOrigin(drawn, 800, 600, 1.0);
    QF_CHECK(std::isfinite(origin.x) && std::isfinite(origin.y));

    // As the scene is built: each layer chained at its shown weights, its
    // fills tessellated about the origin.
    quillview::FillScene fills;
    for (quillview::Layer& layer : drawing.layers) {
        for (quillview::Element& e : layer.elements)
            e.weight = quillview::ShownWeight(e.weight, drawing.lineWeights);
        const std::vector<std::vector<std::size_t>> chains =
            quillview::ChainElements(layer.elements, tolerance);
        std::size_t members = 0;
        for (const std::vector<std::size_t>& chain : chains) {
            QF_CHECK(!chain.empty());
            for (std::size_t index : chain) QF_CHECK(index < layer.elements.size());
            members += chain.size();
        }
        QF_CHECK(members == layer.elements.size());
        for (const quillview::Fill& fill : layer.fills) fills.Add(fill, origin);
    }
    fills.Finish();
    QF_CHECK(fills.Indices().size() % 3 == 0);
    for (std::uint32_t index : fills.Indices()) QF_CHECK(index < fills.VertexCount());
    for (float v : fills.Vertices()) QF_CHECK(std::isfinite(v));

    quillview::View view;
    std::string warning;
    if (quillview::FitView(drawn, origin, 800, 600, &view, &error, &warning)) {
        QF_CHECK(std::isfinite(view.cx) && std::isfinite(view.cy));
        QF_CHECK(std::isfinite(view.scale) && view.scale > 0.0);
        quillview::ZoomView(&view, 4.0, &error);
    }
    return 0;
}

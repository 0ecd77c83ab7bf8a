// SPDX-License-Identifier: GPL-2.0-or-later
// quillview convert: the drawing as the library holds it after chaining,
// written as lines and arcs only (DXF R12 or SVG), for machines that take
// nothing else. No view is needed: nothing here draws.
#include <cstdio>
#include <cmath>
#include <string>

#include "cli/memory_watch.h"
#include "cli/step.h"
#include "commands/commands.h"
#include "commands/session.h"
#include "output/dxf_writer.h"
#include "output/safe_file.h"
#include "output/summary.h"
#include "output/svg_writer.h"

namespace quillview {

namespace {

// The sizes are checked as well as the corners: xmin = -1e308 and xmax = 1e308 are both finite,
// but their difference overflows to infinity. An empty extent passes with its corners unread.
bool Finite(const Extent& e)
{
    return e.empty || (std::isfinite(e.xmin) && std::isfinite(e.xmax) && std::isfinite(e.ymin) &&
                       std::isfinite(e.ymax) && std::isfinite(e.zmin) && std::isfinite(e.zmax) &&
                       std::isfinite(e.xmax - e.xmin) && std::isfinite(e.ymax - e.ymin) &&
                       std::isfinite(e.zmax - e.zmin));
}

}  // namespace

int RunConvert(const Options& options)
{
    std::string error;
    Session session;
    // A module that does not load also ends here, as refused input. Running out of memory leaves
    // by exception instead.
    if (!session.Open(options, &error)) {
        Fail(error);
        return kExitRefused;
    }
    EnterStep("converting the drawing");
    const double t0 = NowMs();
    if (!Finite(session.extent)) {
        Fail(session.drawing.file +
             ": coordinates so large that they cannot be written (the drawing's extent overflows)");
        return kExitRefused;
    }
    Written written;
    DxfFile dxf;
    std::string svg;
    // ParseOptions lets convert through only with "dxf" or "svg", so the else branch is SVG.
    if (options.format == "dxf") {
        switch (dxf.Compose(session.drawing, *session.scene, session.extent, session.chainTolerance,
                            &written, &error)) {
        case DxfFile::Composed::kDone: break;
        case DxfFile::Composed::kTooLarge:
            Fail(session.drawing.file + ": " + error);
            return kExitRefused;
        // Not the drawing's fault, so the status is the machine's and the message does not name
        // the drawing.
        case DxfFile::Composed::kNoMemoryFile: Fail(error); return kExitMachine;
        }
    } else if (!ComposeSvg(session.drawing, *session.scene, session.extent, session.chainTolerance,
                           &svg, &written, &error)) {
        Fail(session.drawing.file + ": " + error);
        return kExitRefused;
    }
    // Ends the run if composing absorbed a failed allocation, before an incomplete result can
    // reach the output path.
    ThrowIfAllocationFailed();
    const double convertMs = NowMs() - t0;

    EnterStep("writing the summary");
    Summary summary = Summarize(session.drawing, *session.scene, session.api, &written.boxes);
    summary.file = session.drawing.file;
    summary.module = session.api.path;
    summary.output = options.output;
    summary.written = written;
    summary.readMs = session.readMs;
    summary.buildMs = session.buildMs;
    summary.drawMs = convertMs;
    // Made before the file is written, so that running out of memory here leaves no output behind;
    // after the write only printing remains.
    const std::string text = SummaryText(summary, options.json);

    ThrowIfAllocationFailed();
    EnterStep("writing the file");
    BytesBody svgBody(svg.data(), svg.size());
    // The cast gives both branches the type FileBody, so body refers to dxf or svgBody itself. For
    // DXF, svg stayed empty and svgBody is not used.
    FileBody& body = options.format == "dxf" ? static_cast<FileBody&>(dxf) : svgBody;
    switch (WriteFileSafely(options.output, body, &error)) {
    case WriteOutcome::kWritten: break;
    case WriteOutcome::kPathRefused: Fail(error); return kExitRefused;
    case WriteOutcome::kFailed: Fail(error); return kExitMachine;
    }
    // Printed only once the file is written, so a run that fails prints no summary.
    std::fwrite(text.data(), 1, text.size(), stdout);
    // With --json the line about skipped entities goes to stderr, which keeps stdout to the
    // summary text alone.
    if (options.json && summary.unsupported > 0)
        std::fprintf(stderr, "quillview: %s\n", summary.skippedLine.c_str());
    return kExitDone;
}

}  // namespace quillview

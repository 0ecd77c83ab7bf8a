// SPDX-License-Identifier: GPL-2.0-or-later
// quillview render: the drawing into a PNG through an offscreen context.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "cli/memory_watch.h"
#include "cli/step.h"
#include "commands/commands.h"
#include "commands/session.h"
#include "output/offscreen_context.h"
#include "output/png_writer.h"
#include "output/summary.h"
#include "output/view_fit.h"

namespace quillview {

namespace {

// Marks the groups the options name; false with the reason when a layer or
// group does not exist.
bool MarkSelection(const Options& options, Scene& scene, std::string* error)
{
    for (const Selection& s : options.select) {
        LayerObjects* layer = nullptr;
        for (LayerObjects& l : scene.layers)
            if (l.name == s.layer) layer = &l;
        if (layer == nullptr) {
            *error = "--select: no layer '" + s.layer + "' with anything drawn on it";
            return false;
        }
        if (s.group > layer->GroupCount()) {
            *error = "--select: layer '" + s.layer + "' has " +
                     std::to_string(layer->GroupCount()) + " groups, not " +
                     std::to_string(s.group);
            return false;
        }
        ForEachGroup(*layer, [&](CCurveGroop* group, std::size_t g) {
            if (s.group == 0 || static_cast<int>(g) + 1 == s.group)
                group->m_bySelect = quillform::kSelectedMark;
        });
    }
    return true;
}

// One arc's tessellation within the tolerance, as vertices between glBegin
// and glEnd; *total counts them. An arc the tolerance is too fine for adds
// none.
void TessellateArc(const ModuleApi& api, const CArc* arc, double tolerance, int* total)
{
    int count = 0;
    point* pts = api.arcToPoints(arc, &count, tolerance);
    if (pts == nullptr) {
        // Null for want of memory, or for more points than the module makes.
        ThrowIfAllocationFailed();
        return;
    }
    for (int i = 0; i <= count; ++i) glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    *total += count + 1;
    ::operator delete(pts);
}

// Every arc's tessellation within the tolerance, drawn as points, in the
// order of the groups and their members. Returns how many points were
// drawn; arcs the tolerance is too fine for are left out.
int DrawTessellation(const ModuleApi& api, Scene& scene, double tolerance)
{
    int total = 0;
    glPointSize(3.0f);
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    for (const LayerObjects& l : scene.layers) {
        ForEachGroup(l, [&](const CCurveGroop* group, std::size_t) {
            for (POSITION pos = group->m_list.GetHeadPosition(); pos != nullptr;) {
                const auto* member = static_cast<const CBaseEl*>(group->m_list.GetNext(pos));
                if (member->m_nType == quillform::kArcType)
                    TessellateArc(api, static_cast<const CArc*>(member), tolerance, &total);
            }
        });
    }
    glEnd();
    return total;
}

}  // namespace

int RunRender(const Options& options)
{
    std::string error;
    Session session;
    if (!session.Open(options, &error)) {
        Fail(error);
        return kExitRefused;
    }
    EnterStep("rendering");
    View view;
    std::string warning;
    if (!FitView(session.drawn, session.scene->origin, options.width, options.height, &view, &error,
                 &warning)) {
        Fail(session.drawing.file + ": " + error);
        return kExitRefused;
    }
    if (!warning.empty()) {
        ThrowIfAllocationFailed();
        std::fprintf(stderr, "quillview: warning: %s: %s\n", session.drawing.file.c_str(),
                     warning.c_str());
    }
    if (options.hasCenter) {  // in the drawing's coordinates
        view.cx = options.centerX - view.ox;
        view.cy = options.centerY - view.oy;
    }
    if (!ZoomView(&view, options.zoom, &error)) {
        Fail(error);
        return kExitRefused;
    }
    if (!MarkSelection(options, *session.scene, &error)) {
        Fail(error);
        return kExitRefused;
    }

    OffscreenContext context;
    if (!context.Create(options.width, options.height, &error)) {
        Fail(error);
        return kExitMachine;
    }
    const double t0 = NowMs();
    ApplyView(view);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    session.scene->Draw();
    int points = -1;
    if (options.tessellate > 0.0)
        points = DrawTessellation(session.api, *session.scene, options.tessellate);
    context.Resolve();
    glFinish();
    const std::vector<std::uint8_t> pixels = ReadFramebuffer(options.width, options.height);
    const double drawMs = NowMs() - t0;

    EnterStep("writing the summary");
    Summary summary = Summarize(session.drawing, *session.scene, session.api);
    summary.file = session.drawing.file;
    summary.module = session.api.path;
    summary.image = options.output;
    summary.width = options.width;
    summary.height = options.height;
    summary.tessellationPoints = points;
    summary.readMs = session.readMs;
    summary.buildMs = session.buildMs;
    summary.drawMs = drawMs;
    const std::string text = SummaryText(summary, options.json);

    ThrowIfAllocationFailed();
    EnterStep("writing the image");
    switch (WritePng(options.output, options.width, options.height, pixels, &error)) {
    case WriteOutcome::kWritten: break;
    case WriteOutcome::kPathRefused: Fail(error); return kExitRefused;
    case WriteOutcome::kFailed: Fail(error); return kExitMachine;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (options.json && summary.unsupported > 0)
        std::fprintf(stderr, "quillview: %s\n", summary.skippedLine.c_str());
    return kExitDone;
}

}  // namespace quillview

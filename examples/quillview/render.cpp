// quillview render: the drawing into a PNG through an offscreen context.
#include <GL/gl.h>

#include <cstdio>
#include <new>

#include "commands.h"
#include "offscreen_context.h"
#include "png_writer.h"
#include "session.h"
#include "summary.h"
#include "view_fit.h"

namespace quillview {

namespace {

void Fail(const std::string& message)
{
    std::fprintf(stderr, "quillview: %s\n", message.c_str());
}

// Marks the groups the options name; false with the reason when a layer or
// group does not exist.
bool MarkSelection(const Options& options, Scene& scene, std::string* error)
{
    // Selections add up: marks set by earlier entries stay in place when a later entry fails, so
    // the caller has to give up on a false result.
    for (const Selection& s : options.select) {
        LayerObjects* layer = nullptr;
        for (LayerObjects& l : scene.layers)
            if (l.name == s.layer) layer = &l;
        if (layer == nullptr) {
            *error = "--select: no layer '" + s.layer + "' with anything drawn on it";
            return false;
        }
        if (s.group > static_cast<int>(layer->groups.size())) {
            *error = "--select: layer '" + s.layer + "' has " + std::to_string(layer->groups.size()) +
                     " groups, not " + std::to_string(s.group);
            return false;
        }
        // Groups are numbered from 1 and 0 stands for the whole layer: 2 marks index 1, 0 marks
        // each index.
        for (std::size_t g = 0; g < layer->groups.size(); ++g)
            if (s.group == 0 || static_cast<int>(g) + 1 == s.group)
                layer->groups[g]->m_bySelect = quillform::kSelectedMark;
    }
    return true;
}

// Every arc's tessellation within the tolerance, drawn as points. Returns
// how many points were drawn.
int DrawTessellation(const ModuleApi& api, Scene& scene, double tolerance)
{
    int total = 0;
    // Set ahead of glBegin because glPointSize is an error between glBegin and glEnd.
    glPointSize(3.0f);
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    for (LayerObjects& l : scene.layers) {
        for (CArc* arc : l.arcs) {
            int count = 0;
            // count comes back as the index of the last point, so 8 means 9 points to draw and to
            // add to total. The array is the caller's to free, as raw memory through ::operator
            // delete. A null result adds nothing.
            point* pts = api.arcToPoints(arc, &count, tolerance);
            if (pts == nullptr) continue;
            for (int i = 0; i <= count; ++i) glVertex3d(pts[i].x, pts[i].y, pts[i].z);
            total += count + 1;
            ::operator delete(pts);
        }
    }
    glEnd();
    return total;
}

}  // namespace

// Returns 0 once the image is written, 1 when the offscreen context cannot be made and 2 for the
// other failures. The session is declared before the context, so on return the context is
// destroyed first and the module is unloaded after it.
int RunRender(const Options& options)
{
    std::string error;
    Session session;
    if (!session.Open(options, &error)) {
        Fail(error);
        return 2;
    }
    View view;
    if (!FitView(DrawingExtent(session.drawing), options.width, options.height, &view, &error)) {
        Fail(session.drawing.file + ": " + error);
        return 2;
    }
    // Replaced before ZoomView so that its finite check covers a centre given in the options too.
    if (options.hasCenter) {
        view.cx = options.centerX;
        view.cy = options.centerY;
    }
    if (!ZoomView(&view, options.zoom, &error)) {
        Fail(error);
        return 2;
    }
    if (!MarkSelection(options, *session.scene, &error)) {
        Fail(error);
        return 2;
    }

    OffscreenContext context;
    if (!context.Create(options.width, options.height, &error)) {
        Fail(error);
        return 1;
    }
    const double t0 = NowMs();
    ApplyView(view);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    session.scene->Draw();
    int points = -1;
    if (options.tessellate > 0.0) points = DrawTessellation(session.api, *session.scene, options.tessellate);
    glFinish();
    const std::vector<std::uint8_t> pixels = ReadFramebuffer(options.width, options.height);
    const double drawMs = NowMs() - t0;

    // Has to follow ApplyView: the boxes the module reports depend on the current view, which here
    // is still the rendered one.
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

    // Written before anything is printed, so a failed image leaves no summary on stdout.
    if (!WritePng(options.output, options.width, options.height, pixels, &error)) {
        Fail(error);
        return 2;
    }
    if (options.json) {
        PrintJson(summary, stdout);
        // Sent to stderr so that the summary on stdout stays a single JSON object.
        if (summary.unsupported > 0) std::fprintf(stderr, "quillview: %s\n", summary.skippedLine.c_str());
    } else {
        PrintText(summary, stdout);
    }
    return 0;
}

}  // namespace quillview

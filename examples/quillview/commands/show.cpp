// SPDX-License-Identifier: GPL-2.0-or-later
// quillview show: the drawing in a freeglut window.
#include <GL/freeglut.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cli/memory_watch.h"
#include "cli/step.h"
#include "commands/commands.h"
#include "commands/session.h"
#include "output/multisample.h"
#include "output/png_writer.h"
#include "output/view_fit.h"
#include "output/window_x11.h"
#include "scene/picking.h"

namespace quillview {

namespace {

constexpr double kWheelStep = 1.25;
constexpr int kDragThreshold = 3;     // pixels before a press becomes a pan
constexpr double kPickPixels = 10.0;  // how far from a group a click may land

// freeglut's callbacks take no user pointer: the one window's state.
struct WindowState {
    Session* session = nullptr;
    const Options* options = nullptr;
    View view;
    int frames = 0;
    bool shotTaken = false;
    std::size_t nextKey = 0;
    bool pressed = false, dragging = false;
    int pressX = 0, pressY = 0, lastX = 0, lastY = 0;
    // Each frame is drawn multisampled at the window's size and averaged
    // into the back buffer, as render draws (a multisampled window visual
    // is not resolved by Mesa's software driver under every X server).
    MultisampleBuffer samples;
};

WindowState* g_state = nullptr;

// The point under window pixel (mx, my), in the scene's coordinates (the
// world less its origin), through the module's ScreenToWorld and the
// current matrices (window y grows downwards).
point CursorWorld(int mx, int my)
{
    ApplyView(g_state->view);
    const point win{static_cast<double>(mx), static_cast<double>(g_state->view.height - my), 0.0};
    point world{0.0, 0.0, 0.0};
    if (g_state->session->api.screenToWorld(&win, &world) == 0)
        PixelToWorld(g_state->view, win.x, win.y, &world.x, &world.y);
    return world;
}

void ZoomAbout(int mx, int my, double factor)
{
    const point w = CursorWorld(mx, my);
    View& v = g_state->view;
    const double s = v.scale / factor;
    if (!(s > 0.0) || !std::isfinite(s)) return;
    // Keep w under the cursor: the centre moves toward w by 1 - 1/factor.
    v.cx = w.x + (v.cx - w.x) / factor;
    v.cy = w.y + (v.cy - w.y) / factor;
    v.scale = s;
    glutPostRedisplay();
}

// The Mesa DRI drivers loaded (libraries named *_dri.so), found by
// dl_iterate_phdr; the names stay valid while the libraries are loaded.
struct Drivers {
    const char* names[8] = {};
    int count = 0;
};

int FindDriver(dl_phdr_info* info, std::size_t, void* data)
{
    static const char kSuffix[] = "_dri.so";
    auto* drivers = static_cast<Drivers*>(data);
    const char* name = info->dlpi_name;
    const std::size_t n = name != nullptr ? std::strlen(name) : 0;
    const std::size_t k = sizeof kSuffix - 1;
    if (n > k && std::strcmp(name + n - k, kSuffix) == 0 && drivers->count < 8)
        drivers->names[drivers->count++] = name;
    return 0;
}

// Marks Mesa's driver never to be unloaded. freeglut closes the X display in
// an exit handler and Mesa then unloads its driver; the allocations the
// driver holds until exit would reach the leak checker without their
// library's name, which its suppressions match by. The reference that
// RTLD_NOLOAD takes is kept.
void KeepDriverMapped()
{
    Drivers drivers;
    dl_iterate_phdr(FindDriver, &drivers);
    for (int i = 0; i < drivers.count; ++i)
        dlopen(drivers.names[i], RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Ends the process from inside the main loop, after freeing the drawing and
// unloading the module.
[[noreturn]] void Quit(int status)
{
    StopWatching();
    std::fflush(stdout);
    g_state->session->Close();
    std::exit(status);
}

// freeglut calls back from C, which an exception must not unwind through:
// each callback ends the run itself when memory runs out.
template <auto Callback, typename... A>
void Guarded(A... a) noexcept
{
    try {
        Callback(a...);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "quillview: out of memory while %s\n", CurrentStep());
        Quit(kExitOutOfMemory);
    }
}

void Keyboard(unsigned char key, int, int)
{
    EnterStep("handling a key");
    switch (key) {
    case 27:
        g_state->session->scene->ClearSelection();
        glutPostRedisplay();
        break;
    case '+':
    case '=': ZoomAbout(g_state->view.width / 2, g_state->view.height / 2, kWheelStep); break;
    case '-': ZoomAbout(g_state->view.width / 2, g_state->view.height / 2, 1.0 / kWheelStep); break;
    case 'q':
    case 'Q': Quit(0); break;
    default: break;
    }
}

// Another client destroyed the window (XDestroyWindow): the run ends, with
// status 0 as for a close from the window manager.
void WindowDestroyed(int) { Quit(0); }

void OnWindowDestroyed() { glutTimerFunc(0, Guarded<WindowDestroyed>, 0); }

void FeedScriptedKey(int)
{
    const std::string& keys = g_state->options->keys;
    if (g_state->nextKey >= keys.size()) return;
    Keyboard(static_cast<unsigned char>(keys[g_state->nextKey++]), 0, 0);
    if (g_state->nextKey < keys.size()) glutTimerFunc(50, Guarded<FeedScriptedKey>, 0);
}

void Display()
{
    EnterStep("drawing the window");
    g_state->samples.Begin(glutGetProcAddress, g_state->view.width, g_state->view.height);
    ApplyView(g_state->view);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    g_state->session->scene->Draw();
    g_state->samples.Resolve();
    glFinish();
    ++g_state->frames;

    if (!g_state->shotTaken) {
        g_state->shotTaken = true;
        const Options& o = *g_state->options;
        if (!o.screenshot.empty()) {
            ThrowIfAllocationFailed();
            EnterStep("writing the screenshot");
            glReadBuffer(GL_BACK);
            std::string error;
            const WriteOutcome written =
                WritePng(o.screenshot, g_state->view.width, g_state->view.height,
                         ReadFramebuffer(g_state->view.width, g_state->view.height), &error);
            if (written != WriteOutcome::kWritten) {
                std::fprintf(stderr, "quillview: %s\n", error.c_str());
                Quit(written == WriteOutcome::kPathRefused ? kExitRefused : kExitMachine);
            }
            EnterStep("drawing the window");
        }
        if (!o.keys.empty()) glutTimerFunc(50, Guarded<FeedScriptedKey>, 0);
    }
    glutSwapBuffers();
    const int limit = g_state->options->exitAfterFrames;
    if (limit > 0 && g_state->frames >= limit)
        Quit(0);
    else if (limit > 0)
        glutPostRedisplay();
}

void Reshape(int w, int h)
{
    if (w < 1 || h < 1) return;
    // Keep the world scale; the centre stays in the middle.
    g_state->view.width = w;
    g_state->view.height = h;
    glutPostRedisplay();
}

void Mouse(int button, int state, int x, int y)
{
    EnterStep("handling the mouse");
    if (button == 3 || button == 4) {  // wheel steps arrive as buttons 3 and 4
        if (state == GLUT_DOWN) ZoomAbout(x, y, button == 3 ? kWheelStep : 1.0 / kWheelStep);
        return;
    }
    if (button != GLUT_LEFT_BUTTON) return;
    if (state == GLUT_DOWN) {
        g_state->pressed = true;
        g_state->dragging = false;
        g_state->pressX = g_state->lastX = x;
        g_state->pressY = g_state->lastY = y;
        return;
    }
    if (!g_state->pressed) return;
    g_state->pressed = false;
    if (g_state->dragging) return;
    const point w = CursorWorld(x, y);
    const Pick pick =
        NearestGroup(*g_state->session->scene, w.x, w.y, kPickPixels * g_state->view.scale);
    if (pick.layer != nullptr) {
        pick.group->m_bySelect = quillform::kSelectedMark;
        std::printf("selected layer %s group %zu\n", pick.layer->name.c_str(), pick.index + 1);
        std::fflush(stdout);
        glutPostRedisplay();
    }
}

void Motion(int x, int y)
{
    if (!g_state->pressed) return;
    if (!g_state->dragging &&
        std::abs(x - g_state->pressX) + std::abs(y - g_state->pressY) < kDragThreshold)
        return;
    g_state->dragging = true;
    View& v = g_state->view;
    v.cx -= (x - g_state->lastX) * v.scale;
    v.cy += (y - g_state->lastY) * v.scale;
    g_state->lastX = x;
    g_state->lastY = y;
    glutPostRedisplay();
}

}  // namespace

int RunShow(const Options& options)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "quillview: show needs an X display (DISPLAY is not set)\n");
        return kExitMachine;
    }
    std::string error;
    Session session;
    if (!session.Open(options, &error)) {
        ThrowIfAllocationFailed();
        std::fprintf(stderr, "quillview: %s\n", error.c_str());
        return kExitRefused;
    }
    EnterStep("opening the window");
    WindowState state;
    state.session = &session;
    state.options = &options;
    std::string warning;
    if (!FitView(session.drawn, session.scene->origin, options.width, options.height, &state.view,
                 &error, &warning)) {
        std::fprintf(stderr, "quillview: %s: %s\n", session.drawing.file.c_str(), error.c_str());
        return kExitRefused;
    }
    if (!warning.empty()) {
        ThrowIfAllocationFailed();
        std::fprintf(stderr, "quillview: warning: %s: %s\n", session.drawing.file.c_str(),
                     warning.c_str());
    }
    g_state = &state;

    int argc = 1;
    char name[] = "quillview";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(options.width, options.height);
    glutCreateWindow(("quillview - " + session.drawing.file).c_str());
    // The driver is loaded by now, for the display and the window's context.
    KeepDriverMapped();
    WatchForDestruction(OnWindowDestroyed);
    // freeglut calls this before it destroys the window itself.
    glutCloseFunc(StopWatching);
    glutDisplayFunc(Guarded<Display>);
    glutReshapeFunc(Guarded<Reshape>);
    glutKeyboardFunc(Guarded<Keyboard>);
    glutMouseFunc(Guarded<Mouse>);
    glutMotionFunc(Guarded<Motion>);
    glutMainLoop();
    // Only a closed window gets here.
    g_state = nullptr;
    return 0;
}

}  // namespace quillview

// SPDX-License-Identifier: MIT
#include "gl_context.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif
#include <GL/gl.h>

#include <string>

namespace qftest {

#ifdef _WIN32

namespace {

// Windows: a hidden 800 x 600 window and a WGL context on it (wine's
// opengl32 passes it on to the X server's GLX).
struct Context {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    // An empty string stands for success. MakeGlContextCurrent tests this and not the handles, so
    // a step that fails has to fill it before returning.
    std::string error;
};

Context Create()
{
    Context c;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // CS_OWNDC gives the window one device context for its whole life, so the handle kept in
    // Context stays usable without a release after each use.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "QuillformTestGl";
    if (RegisterClassA(&wc) == 0) {
        c.error = "RegisterClass failed";
        return c;
    }
    RECT rect{0, 0, 800, 600};
    // The 800 x 600 is the client area that OpenGL draws into. This call grows the rectangle by
    // the frame and caption, moving left and top below zero, so the window size is taken as
    // differences: left -8 and right 808 would give a width of 816.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    // No WS_VISIBLE: the window is never shown.
    c.window = CreateWindowA("QuillformTestGl", "QuillformTestGl", WS_OVERLAPPEDWINDOW, 0, 0,
                             rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                             instance, nullptr);
    if (c.window == nullptr) {
        c.error = "CreateWindow failed";
        return c;
    }
    c.dc = GetDC(c.window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(c.dc, &pfd);
    // The pixel format has to be set before wglCreateContext, which builds the context for the
    // format the device context has at that moment.
    if (format == 0 || !SetPixelFormat(c.dc, format, &pfd)) {
        c.error = "no OpenGL pixel format for the window";
        return c;
    }
    c.context = wglCreateContext(c.dc);
    if (c.context == nullptr) c.error = "wglCreateContext failed";
    return c;
}

}  // namespace

bool MakeGlContextCurrent(std::string* why)
{
    // Create runs on the first call only and its result is kept, a failure included, so later
    // calls report the same reason without trying again.
    static Context c = Create();
    if (c.error.empty() && !wglMakeCurrent(c.dc, c.context)) c.error = "wglMakeCurrent failed";
    if (!c.error.empty() && why != nullptr) *why = c.error;
    return c.error.empty();
}

#else

namespace {

struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    std::string error;
};

Context Create()
{
    Context c;
    // An extension function, so its address is asked for at run time instead of being linked.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        c.error = "eglGetPlatformDisplayEXT is missing";
        return c;
    }
    c.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor)) {
        c.error = "no surfaceless EGL display";
        return c;
    }
    // An attribute and its value a line.
    // clang-format off
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed with no match, so the count is checked as well as the return
    // value. With room for one config, the first match is taken.
    if (!eglChooseConfig(c.display, configAttribs, &config, 1, &configs) || configs < 1) {
        c.error = "no EGL config with desktop OpenGL and pbuffers";
        return c;
    }
    // EGL starts with OpenGL ES as the current API, so desktop OpenGL must be bound before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        c.error = "eglBindAPI(EGL_OPENGL_API) failed";
        return c;
    }
    // No version requested: a compatibility-profile context.
    c.context = eglCreateContext(c.display, config, EGL_NO_CONTEXT, nullptr);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, 800, EGL_HEIGHT, 600, EGL_NONE};
    c.surface = eglCreatePbufferSurface(c.display, config, surfaceAttribs);
    if (c.context == EGL_NO_CONTEXT || c.surface == EGL_NO_SURFACE) c.error = "no EGL context";
    return c;
}

}  // namespace

bool MakeGlContextCurrent(std::string* why)
{
    static Context c = Create();
    // Unlike Create, this runs on every call while no error is stored. A failure here is stored in
    // the static Context, so every later call returns false too.
    if (c.error.empty() && !eglMakeCurrent(c.display, c.surface, c.surface, c.context))
        c.error = "eglMakeCurrent failed";
    if (!c.error.empty() && why != nullptr) *why = c.error;
    return c.error.empty();
}

#endif

void ResetGlState()
{
    // Needs a current context. The projection spans the same 800 x 600 as the viewport, so one
    // world unit is one pixel and x = 20 lies 20 pixels from the left edge.
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -1.0, 1.0);
    // Model-view is selected last, so matrix calls a test makes afterwards act on it and leave the
    // projection alone.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
}

void GlTest::SetUp()
{
    std::string why;
    // On failure ASSERT_TRUE returns from SetUp, so no OpenGL call is made without a context, and
    // GoogleTest skips the test body.
    ASSERT_TRUE(MakeGlContextCurrent(&why)) << why;
    ResetGlState();
}

}  // namespace qftest

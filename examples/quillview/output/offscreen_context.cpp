// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/offscreen_context.h"

#include <EGL/eglext.h>

namespace quillview {

// Sets up an EGL display, context and pbuffer, then a multisampled buffer inside that context, and
// takes them down in reverse. Create leaves whatever it made in the members when a later step
// fails, and the destructor checks each handle, so a half-built object is cleaned up too. The
// buffer's objects are released first, while their context is still current; the context is then
// detached before the surface and context are destroyed.
OffscreenContext::~OffscreenContext()
{
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_) samples_.Release();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display is left initialised: the process ends soon after, and
    // eglTerminate would unmap Mesa's driver, whose allocations it holds to
    // the end would then reach the leak checker without their library's name.
}

bool OffscreenContext::Create(int width, int height, std::string* error)
{
    // An extension function, so it is looked up at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "no offscreen OpenGL: eglGetPlatformDisplayEXT is missing";
        return false;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
        // Tells the destructor that there is no initialised display to work on.
        display_ = EGL_NO_DISPLAY;
        *error = "no offscreen OpenGL: no surfaceless EGL display";
        return false;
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
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &configs) || configs < 1) {
        *error = "no offscreen OpenGL: no EGL config with desktop OpenGL and pbuffers";
        return false;
    }
    EGLint maxW = 0, maxH = 0;
    eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_WIDTH, &maxW);
    eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_HEIGHT, &maxH);
    // A limit left at 0 counts as unknown and is not enforced. With a limit of 16384, a width of
    // 20000 is refused here with both sizes in the message.
    if ((maxW > 0 && width > maxW) || (maxH > 0 && height > maxH)) {
        *error = "image size " + std::to_string(width) + "x" + std::to_string(height) +
                 " exceeds the largest offscreen surface " + std::to_string(maxW) + "x" +
                 std::to_string(maxH);
        return false;
    }
    // Must come before eglCreateContext, which makes a context for the bound API; EGL starts out
    // with OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = "no offscreen OpenGL: eglBindAPI(EGL_OPENGL_API) failed";
        return false;
    }
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    // The context is made current only if both handles exist.
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE ||
        !eglMakeCurrent(display_, surface_, surface_, context_)) {
        *error = "no offscreen OpenGL: cannot create a " + std::to_string(width) + "x" +
                 std::to_string(height) + " EGL pbuffer context";
        return false;
    }
    // Needs the current context. The result is not checked, since on failure drawing goes to the
    // pbuffer itself and Samples() tells 1.
    samples_.Begin(eglGetProcAddress, width, height);
    return true;
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/offscreen_context.h"

#include <EGL/eglext.h>
#include <GL/glext.h>

#include <algorithm>
#include <type_traits>

namespace quillview {

namespace {

// The framebuffer functions (OpenGL 3.0), as the context's driver gives them.
struct FramebufferApi {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLGETRENDERBUFFERPARAMETERIVPROC getRenderbufferParameteriv = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool Load()
    {
        const auto get = [](auto* f, const char* name) {
            *f = reinterpret_cast<std::remove_pointer_t<decltype(f)>>(eglGetProcAddress(name));
            return *f != nullptr;
        };
        return get(&genFramebuffers, "glGenFramebuffers") &&
               get(&deleteFramebuffers, "glDeleteFramebuffers") &&
               get(&bindFramebuffer, "glBindFramebuffer") &&
               get(&genRenderbuffers, "glGenRenderbuffers") &&
               get(&deleteRenderbuffers, "glDeleteRenderbuffers") &&
               get(&bindRenderbuffer, "glBindRenderbuffer") &&
               get(&renderbufferStorageMultisample, "glRenderbufferStorageMultisample") &&
               get(&getRenderbufferParameteriv, "glGetRenderbufferParameteriv") &&
               get(&framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               get(&checkFramebufferStatus, "glCheckFramebufferStatus") &&
               get(&blitFramebuffer, "glBlitFramebuffer");
    }
};

FramebufferApi g_fb;

}  // namespace

OffscreenContext::~OffscreenContext()
{
    if (display_ == EGL_NO_DISPLAY) return;
    if (framebuffer_ != 0) g_fb.deleteFramebuffers(1, &framebuffer_);
    if (colorbuffer_ != 0) g_fb.deleteRenderbuffers(1, &colorbuffer_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display is left initialised: the process ends soon after, and
    // eglTerminate would unmap Mesa's driver, whose allocations it holds to
    // the end would then reach the leak checker without their library's name.
}

bool OffscreenContext::Create(int width, int height, std::string* error)
{
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "no offscreen OpenGL: eglGetPlatformDisplayEXT is missing";
        return false;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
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
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &configs) || configs < 1) {
        *error = "no offscreen OpenGL: no EGL config with desktop OpenGL and pbuffers";
        return false;
    }
    EGLint maxW = 0, maxH = 0;
    eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_WIDTH, &maxW);
    eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_HEIGHT, &maxH);
    if ((maxW > 0 && width > maxW) || (maxH > 0 && height > maxH)) {
        *error = "image size " + std::to_string(width) + "x" + std::to_string(height) +
                 " exceeds the largest offscreen surface " + std::to_string(maxW) + "x" +
                 std::to_string(maxH);
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = "no offscreen OpenGL: eglBindAPI(EGL_OPENGL_API) failed";
        return false;
    }
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE ||
        !eglMakeCurrent(display_, surface_, surface_, context_)) {
        *error = "no offscreen OpenGL: cannot create a " + std::to_string(width) + "x" +
                 std::to_string(height) + " EGL pbuffer context";
        return false;
    }
    width_ = width;
    height_ = height;
    if (!Multisample()) {
        // Drawn as before, one sample a pixel, into the pbuffer.
        if (framebuffer_ != 0) g_fb.deleteFramebuffers(1, &framebuffer_);
        if (colorbuffer_ != 0) g_fb.deleteRenderbuffers(1, &colorbuffer_);
        framebuffer_ = colorbuffer_ = 0;
        samples_ = 1;
        if (g_fb.bindFramebuffer != nullptr) g_fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_MULTISAMPLE);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    return true;
}

bool OffscreenContext::Multisample()
{
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!g_fb.Load()) return false;
    GLint maxSamples = 0, maxSize = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (maxSamples < 2 || width_ > maxSize || height_ > maxSize) return false;
    const GLint asked = std::min<GLint>(kSamples, maxSamples);
    g_fb.genRenderbuffers(1, &colorbuffer_);
    g_fb.bindRenderbuffer(GL_RENDERBUFFER, colorbuffer_);
    g_fb.renderbufferStorageMultisample(GL_RENDERBUFFER, asked, GL_RGBA8, width_, height_);
    GLint got = 0;
    g_fb.getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    g_fb.genFramebuffers(1, &framebuffer_);
    g_fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g_fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 colorbuffer_);
    // GL_OUT_OF_MEMORY when the samples do not fit.
    if (glGetError() != GL_NO_ERROR || got < 2 ||
        g_fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    samples_ = got;
    glEnable(GL_MULTISAMPLE);
    return true;
}

void OffscreenContext::Resolve()
{
    if (framebuffer_ == 0) return;
    g_fb.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    g_fb.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_fb.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    g_fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace quillview

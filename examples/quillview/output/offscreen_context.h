// SPDX-License-Identifier: GPL-2.0-or-later
// An OpenGL context with no display: Mesa through EGL on the surfaceless
// platform, compatibility profile, drawing into a pbuffer, through a
// multisampled framebuffer of the same size where the driver makes one.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>

#include <string>

namespace quillview {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates a width x height pbuffer and makes the context current. False
    // with the reason in *error. Drawing then goes to a framebuffer of
    // kSamples samples a pixel (fewer if the driver offers fewer) with
    // GL_MULTISAMPLE on, at the pbuffer's size: the viewport, and so the
    // pixel size the library's arcs are divided by, is the image's. Where
    // the driver makes no multisampled framebuffer of that size it draws
    // into the pbuffer, one sample a pixel.
    bool Create(int width, int height, std::string* error);

    // Averages the samples into the pbuffer (glBlitFramebuffer), which is
    // then bound for reading and drawing. Nothing to do with one sample.
    void Resolve();

    // Samples a pixel of what is drawn: 1 without multisampling.
    int Samples() const { return samples_; }

    static constexpr int kSamples = 8;

private:
    bool Multisample();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int width_ = 0, height_ = 0;
    int samples_ = 1;
    GLuint framebuffer_ = 0, colorbuffer_ = 0;
};

}  // namespace quillview

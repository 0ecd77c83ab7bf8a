// SPDX-License-Identifier: GPL-2.0-or-later
// An OpenGL context with no display: Mesa through EGL on the surfaceless
// platform, compatibility profile, drawing into a pbuffer through a
// multisampled buffer of the same size where the driver makes one.
#pragma once

#include <EGL/egl.h>

#include <string>

#include "output/multisample.h"

namespace quillview {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates a width x height pbuffer and makes the context current. False
    // with the reason in *error. Drawing then goes to a multisampled buffer
    // of the pbuffer's size (MultisampleBuffer: the viewport, and so the
    // pixel size the library divides arcs by, is the image's), or, where
    // the driver makes none, into the pbuffer at one sample a pixel.
    bool Create(int width, int height, std::string* error);

    // Averages the samples into the pbuffer, which is then bound for
    // reading: call it once everything is drawn, before reading pixels.
    // Drawing stays multisampled.
    void Resolve() { samples_.Resolve(); }

    // Samples a pixel of what is drawn: 1 without multisampling.
    int Samples() const { return samples_.Samples(); }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    MultisampleBuffer samples_;
};

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// An OpenGL context with no display: Mesa through EGL on the surfaceless
// platform, compatibility profile, drawing into a pbuffer.
#pragma once

#include <EGL/egl.h>

#include <string>

namespace quillview {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates a width x height pbuffer and makes the context current. False
    // with the reason in *error.
    bool Create(int width, int height, std::string* error);

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace quillview

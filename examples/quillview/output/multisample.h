// SPDX-License-Identifier: GPL-2.0-or-later
// A multisampled colour buffer the picture is drawn into and then averaged
// into the surface's own framebuffer: edges anti-aliased at the surface's
// size, so that the viewport, and the pixel size the library divides its
// arcs by, stay the image's.
#pragma once

#include <GL/gl.h>

namespace quillview {

class MultisampleBuffer {
public:
    // How the context's functions are found (eglGetProcAddress,
    // glutGetProcAddress).
    using Loader = void (*(*)(const char*))();

    // The largest number of samples asked for; the driver may give fewer.
    static constexpr int kSamples = 8;

    MultisampleBuffer() = default;
    // Releases the buffer in the current context: the one it was made in,
    // or none (the window's, destroyed as it closes), where the calls do
    // nothing.
    ~MultisampleBuffer();
    MultisampleBuffer(const MultisampleBuffer&) = delete;
    MultisampleBuffer& operator=(const MultisampleBuffer&) = delete;

    // Makes the buffer for a width x height surface (again, when the size
    // changed) and binds it for drawing, with GL_MULTISAMPLE on. False, with
    // the surface's own framebuffer bound and one sample a pixel, where the
    // driver has no framebuffer objects, no multisampling, or no
    // multisampled buffer of that size (GL_MAX_RENDERBUFFER_SIZE, memory).
    bool Begin(Loader load, int width, int height);

    // Averages the samples into the surface's framebuffer
    // (glBlitFramebuffer) and binds that for reading; what is drawn next is
    // drawn multisampled again. Nothing to do without the buffer.
    void Resolve();

    // Samples a pixel of what is drawn: 1 without the buffer.
    int Samples() const { return samples_; }

    // Deletes the buffer's objects (the context must be current); the next
    // Begin makes them again.
    void Release();

private:
    bool Make(Loader load);

    int width_ = 0, height_ = 0;
    int samples_ = 1;
    bool failed_ = false;  // no buffer of this size: not tried again until it changes
    GLuint framebuffer_ = 0, colorbuffer_ = 0;
};

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/multisample.h"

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

    bool Load(MultisampleBuffer::Loader load)
    {
        // The blit function is looked up last, so a non-null pointer here means that all the
        // others were found too.
        if (blitFramebuffer != nullptr) return true;
        const auto get = [load](auto* f, const char* name) {
            *f = reinterpret_cast<std::remove_pointer_t<decltype(f)>>(load(name));
            return *f != nullptr;
        };
        // Stops at the first name not found. The pointers found before it stay set, so a single
        // non-null pointer does not prove that the whole set was loaded.
        const bool all = get(&genFramebuffers, "glGenFramebuffers") &&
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
        if (!all) blitFramebuffer = nullptr;
        return all;
    }
};

// One process draws through one driver.
FramebufferApi g_fb;

// glGetError hands back one recorded error a call, so it is called until none is left.
void ClearErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

MultisampleBuffer::~MultisampleBuffer() { Release(); }

// Names are non-zero only after Load has succeeded, so the delete functions are there whenever
// they are called. Zeroing the names makes a second call harmless. The size is kept, but failed_
// is cleared, so the next Begin tries again even at the same size.
void MultisampleBuffer::Release()
{
    if (framebuffer_ != 0) g_fb.deleteFramebuffers(1, &framebuffer_);
    if (colorbuffer_ != 0) g_fb.deleteRenderbuffers(1, &colorbuffer_);
    framebuffer_ = colorbuffer_ = 0;
    samples_ = 1;
    failed_ = false;
}

bool MultisampleBuffer::Begin(Loader load, int width, int height)
{
    // The old buffer goes before the new size is stored, as its storage fits the old size only.
    if (width != width_ || height != height_) {
        Release();
        width_ = width;
        height_ = height;
    }
    // Make may stop with one or both objects created, so Release deletes what there is. failed_
    // must be set after Release, which clears it; otherwise each Begin at this size would repeat
    // the failed attempt.
    if (framebuffer_ == 0 && !failed_ && !Make(load)) {
        Release();
        failed_ = true;
    }
    if (framebuffer_ == 0) {
        // Load may have failed before finding this function, or after it.
        if (g_fb.bindFramebuffer != nullptr) g_fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
        // Errors left by the failed attempt would otherwise show up in a later, unrelated
        // glGetError.
        ClearErrors();
        return false;
    }
    g_fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glEnable(GL_MULTISAMPLE);
    return true;
}

bool MultisampleBuffer::Make(Loader load)
{
    // The error check at the end must see only what the calls below cause.
    ClearErrors();
    if (!g_fb.Load(load)) return false;
    GLint maxSamples = 0, maxSize = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Both limits stay 0 when the driver does not know the query, which also ends here, before any
    // object is created.
    if (maxSamples < 2 || width_ > maxSize || height_ > maxSize) return false;
    g_fb.genRenderbuffers(1, &colorbuffer_);
    g_fb.bindRenderbuffer(GL_RENDERBUFFER, colorbuffer_);
    // With a driver limit of 4 this asks for 4 samples, with 16 for kSamples, 8.
    g_fb.renderbufferStorageMultisample(GL_RENDERBUFFER, std::min<GLint>(kSamples, maxSamples),
                                        GL_RGBA8, width_, height_);
    // The driver chooses the actual count, so it is read back; below 2 there would be nothing to
    // average.
    GLint got = 0;
    g_fb.getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    g_fb.bindRenderbuffer(GL_RENDERBUFFER, 0);
    g_fb.genFramebuffers(1, &framebuffer_);
    g_fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g_fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 colorbuffer_);
    // GL_OUT_OF_MEMORY where the samples do not fit.
    if (glGetError() != GL_NO_ERROR || got < 2 ||
        g_fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    // Set only once the buffer is complete, so Samples() stays 1 after a failure.
    samples_ = got;
    return true;
}

void MultisampleBuffer::Resolve()
{
    if (framebuffer_ == 0) return;
    g_fb.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    g_fb.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target rectangles are the same size because a multisampled blit cannot scale.
    g_fb.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    // glReadPixels cannot read a multisampled framebuffer, so reading moves to the surface's own
    // while drawing returns to the buffer.
    g_fb.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_fb.bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
}

}  // namespace quillview

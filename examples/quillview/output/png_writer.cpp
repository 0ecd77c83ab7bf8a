// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/png_writer.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace quillview {

namespace {

// What libpng's callbacks learn; plain data, as the callbacks leave by
// longjmp.
struct EncodeState {
    std::FILE* file = nullptr;
    bool outOfMemory = false;
    int writeErrno = 0;  // errno of the failed write, 0 if none failed
    char message[128] = {};
};

EncodeState* StateOf(png_structp png) { return static_cast<EncodeState*>(png_get_error_ptr(png)); }

// libpng's and zlib's memory through the global allocator, so that its
// failure is seen (and can be injected in tests) like any other.
png_voidp Allocate(png_structp png, png_alloc_size_t size)
{
    void* p = ::operator new(size, std::nothrow);
    if (p == nullptr) static_cast<EncodeState*>(png_get_mem_ptr(png))->outOfMemory = true;
    return p;
}

void Release(png_structp, png_voidp p) { ::operator delete(p); }

// Records the message instead of printing it (the run reports one line of
// its own), then leaves through libpng's jump.
[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    EncodeState* state = StateOf(png);
    std::strncpy(state->message, message != nullptr ? message : "", sizeof state->message - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void WriteData(png_structp png, png_bytep data, png_size_t size)
{
    EncodeState* state = StateOf(png);
    if (std::fwrite(data, 1, size, state->file) != size) {
        state->writeErrno = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

void FlushData(png_structp png)
{
    EncodeState* state = StateOf(png);
    if (std::fflush(state->file) != 0) {
        state->writeErrno = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

// Everything libpng touches between setjmp and a longjmp lives outside this
// function's frame, so unwinding by longjmp skips no destructor. False when
// encoding failed; *state says why.
bool Encode(EncodeState* state, int width, int height, png_bytep* rows)
{
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, state, OnError, OnWarning,
                                                state, Allocate, Release);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, state, WriteData, FlushData);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The image as a file's contents: encoded straight into the file.
class PngBody : public FileBody {
public:
    PngBody(int width, int height, png_bytep* rows) : width_(width), height_(height), rows_(rows) {}

    BodyResult Write(std::FILE* file) noexcept override
    {
        BodyResult r;
        EncodeState state;
        state.file = file;
        if (!Encode(&state, width_, height_, rows_)) {
            r.outOfMemory = state.outOfMemory;
            r.error = state.writeErrno;
            if (!r.outOfMemory && r.error == 0)
                std::snprintf(r.reason, sizeof r.reason, "PNG encoding failed (%s)",
                              state.message[0] != '\0' ? state.message : "unknown libpng error");
        }
        return r;
    }

private:
    int width_, height_;
    png_bytep* rows_;
};

}  // namespace

WriteOutcome WritePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgb, std::string* error)
{
    // The rows are allocated before the file exists.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    PngBody body(width, height, rows.data());
    return WriteFileSafely(path, body, error);
}

std::vector<std::uint8_t> ReadFramebuffer(int width, int height)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + static_cast<std::size_t>(y) * stride,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    return topDown;
}

}  // namespace quillview

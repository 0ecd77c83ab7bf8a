/*
 * Moves pixels from OpenGL to a PNG file. ReadFramebuffer returns tightly packed RGB rows, top row
 * first, which is the layout WritePng expects. WritePng encodes into a temporary file and renames
 * it over the target only when everything has been written, so a failed run leaves an existing
 * image as it was.
 */
#include "png_writer.h"

#include <GL/gl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillview {

namespace {

// Everything libpng touches between setjmp and a longjmp lives outside this
// function's frame, so unwinding by longjmp skips no destructor.
bool Encode(std::FILE* file, int width, int height, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here, where setjmp then returns nonzero; the file
    // stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// rgb must hold width * height * 3 bytes; the row pointers are computed from the sizes without a
// check.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error)
{
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);

    // Kept in the target's folder because rename cannot cross file systems.
    std::string temp = path + ".tmp.XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    temp = name.data();
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        // The descriptor is still ours here; once fdopen succeeds, fclose closes it.
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    const bool encoded = Encode(file, width, height, rows.data());
    // fflush hands the buffered bytes to the kernel and fsync pushes them to the disk, both before
    // the rename makes the file visible under its final name.
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        *error = "cannot write " + path + ": " +
                 (encoded ? std::strerror(savedErrno) : "PNG encoding failed");
        unlink(temp.c_str());
        return false;
    }
    // mkstemp makes the file 0600; give it the usual mode under the umask.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old one is put back at once. A mask of 022
    // gives the file mode 0644.
    umask(mask);
    chmod(temp.c_str(), 0666 & ~mask);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> ReadFramebuffer(int width, int height)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(height));
    // The default alignment of 4 would pad rows: at width 801 a row is 2403 bytes but would take
    // 2404, overrunning the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // OpenGL's first row is the bottom one, so at height 600 output row 0 comes from row 599.
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + static_cast<std::size_t>(y) * stride,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    return topDown;
}

}  // namespace quillview

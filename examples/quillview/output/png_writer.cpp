// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/png_writer.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <png.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Errors of the path itself, which the user chose; the rest are the
// device's.
bool IsPathError(int e)
{
    return e == ENOENT || e == ENOTDIR || e == EACCES || e == EPERM || e == EISDIR || e == EROFS ||
           e == ENAMETOOLONG || e == ELOOP;
}

struct Failure {
    int error = 0;  // errno
    bool outOfMemory = false;
    char encoding[128] = {};  // libpng's message when encoding failed otherwise

    bool Failed() const { return error != 0 || outOfMemory || encoding[0] != '\0'; }
};

// Writes the image into fd and closes it; sync: make it durable before the
// rename that publishes it.
Failure WriteToDescriptor(int fd, bool sync, int width, int height, png_bytep* rows)
{
    Failure f;
    EncodeState state;
    state.file = fdopen(fd, "wb");
    if (state.file == nullptr) {
        f.error = errno;
        close(fd);
        return f;
    }
    if (!Encode(&state, width, height, rows)) {
        f.outOfMemory = state.outOfMemory;
        f.error = state.writeErrno;
        if (!f.outOfMemory && f.error == 0)
            std::snprintf(f.encoding, sizeof f.encoding, "%s",
                          state.message[0] != '\0' ? state.message : "unknown libpng error");
    } else if (std::fflush(state.file) != 0 || (sync && fsync(fd) != 0)) {
        f.error = errno;
    }
    if (std::fclose(state.file) != 0 && !f.Failed()) f.error = errno;
    return f;
}

// Gives the unnamed file fd the name path: through /proc, which any user
// may, else by AT_EMPTY_PATH, which needs a privilege. 0 or the errno.
int LinkAs(int fd, const char* path)
{
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, proc, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    if (linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

// The last six characters of name (a pattern's XXXXXX) made up anew.
void NewSuffix(char* name, std::size_t length, unsigned attempt)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned long long bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        bits = static_cast<unsigned long long>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
               static_cast<unsigned long long>(getpid()) << 32 ^ attempt;
    }
    for (std::size_t i = length - 6; i < length; ++i, bits /= sizeof kLetters - 1)
        name[i] = kLetters[bits % (sizeof kLetters - 1)];
}

constexpr int kCannotLink = -1;

// Puts the complete unnamed file fd in place as target: linked as target
// where none exists, else linked under a temporary name (pattern, its
// XXXXXX replaced) and renamed over target, as a link cannot replace a
// file. 0, the errno of the rename, or kCannotLink where this file system
// or process cannot link it.
int Publish(int fd, const std::string& target, std::vector<char>* pattern)
{
    int e = LinkAs(fd, target.c_str());
    if (e != EEXIST) return e == 0 ? 0 : kCannotLink;
    char* name = pattern->data();
    const std::size_t length = pattern->size() - 1;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        NewSuffix(name, length, attempt);
        e = LinkAs(fd, name);
        if (e == EEXIST) continue;
        if (e != 0) return kCannotLink;
        if (std::rename(name, target.c_str()) == 0) return 0;
        e = errno;
        unlink(name);
        return e;
    }
    return EEXIST;
}

// Writes the image into an unnamed file in folder (O_TMPFILE), which gets a
// name only once complete, so that a run killed on the way leaves nothing,
// and puts it in place. False, with nothing left behind, where the file
// system makes no unnamed files or cannot link one: the caller then writes
// through a named temporary file.
bool WriteUnnamed(const std::string& folder, const std::string& target, std::vector<char>* pattern,
                  int width, int height, png_bytep* rows, Failure* f)
{
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        f->error = errno;
        return true;
    }
    // The stream closes what it writes through; fd stays open to be linked.
    const int writer = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (writer < 0) {
        f->error = errno;
        close(fd);
        return true;
    }
    *f = WriteToDescriptor(writer, true, width, height, rows);
    bool handled = true;
    if (!f->Failed()) {
        const int e = Publish(fd, target, pattern);
        if (e == kCannotLink)
            handled = false;
        else
            f->error = e;
    }
    close(fd);
    return handled;
}

}  // namespace

WriteOutcome WritePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgb, std::string* error)
{
    // Whatever allocates on the heap comes before the file exists, or after
    // a failed file is gone.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    // The file to replace: the path, or the file a symbolic link names (so
    // that the link stays a link, and /dev/stdout is never replaced); none,
    // and the path written in place, when that is not a regular file.
    std::string target = path;
    struct stat st;
    bool inPlace = false;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr && errno == ENOMEM) throw std::bad_alloc();
        if (resolved != nullptr) {
            const std::unique_ptr<char, decltype(&std::free)> owned(resolved, &std::free);
            target = resolved;
        }
        inPlace = resolved == nullptr || (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode));
    } else {
        inPlace = stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    }
    const std::string pattern = target + ".tmp.XXXXXX";
    std::vector<char> temp(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
    std::vector<char> linkName(temp);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : target.substr(0, slash);

    Failure f;
    if (inPlace) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            f.error = errno;
        else
            f = WriteToDescriptor(fd, false, width, height, rows.data());
    } else if (!WriteUnnamed(folder, target, &linkName, width, height, rows.data(), &f)) {
        const int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            f.error = errno;
        } else {
            // mkstemp makes the file 0600; give it the usual mode under the
            // umask.
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
            f = WriteToDescriptor(fd, true, width, height, rows.data());
            if (!f.Failed() && std::rename(temp.data(), target.c_str()) != 0) f.error = errno;
            if (f.Failed()) unlink(temp.data());
        }
    }
    if (!f.Failed()) return WriteOutcome::kWritten;
    if (f.outOfMemory || f.error == ENOMEM) throw std::bad_alloc();
    if (f.error == 0) {
        *error = "cannot write " + path + ": PNG encoding failed (" + f.encoding + ")";
        return WriteOutcome::kFailed;
    }
    *error = "cannot write " + path + ": " + std::strerror(f.error);
    return IsPathError(f.error) ? WriteOutcome::kPathRefused : WriteOutcome::kFailed;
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

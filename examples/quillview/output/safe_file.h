// SPDX-License-Identifier: GPL-2.0-or-later
// A file put in place only when complete. It is written to an unnamed
// temporary file in the target's folder (for a symbolic link, the file it
// names) and linked in at the end, so a failed write, or a run killed while
// it writes, leaves no file and nothing half written. Where the file system
// makes no unnamed files, a named temporary file beside the target is
// renamed over it instead (a killed run may leave that one). A target that
// exists and is not a regular file (a device, a pipe) is written in place.
#pragma once

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace quillview {

enum class WriteOutcome {
    kWritten,
    kPathRefused,  // the path cannot be written: no such folder, no permission, a folder
    kFailed,       // the device failed: disk full, file too large, input/output error
};

// How writing a file's contents went.
struct BodyResult {
    int error = 0;             // errno of a write that failed, 0 if none did
    bool outOfMemory = false;  // memory ran out on the way
    char reason[160] = {};     // why it failed otherwise (an encoder's message), else empty

    bool Failed() const { return error != 0 || outOfMemory || reason[0] != '\0'; }
};

// The contents of a file, written into the stream it is given. It runs
// once the file exists, so it reports running out of memory instead of
// throwing; whatever failure it reports removes the file.
class FileBody {
public:
    virtual ~FileBody() = default;
    virtual BodyResult Write(std::FILE* file) noexcept = 0;
};

// Writes body to path. Anything but kWritten comes with a one-line reason
// naming the path in *error. Throws std::bad_alloc when memory runs out,
// the body's included, after removing the temporary file.
inline WriteOutcome WriteFileSafely(const std::string& path, FileBody& body, std::string* error);

// A body of bytes already composed.
class BytesBody : public FileBody {
public:
    BytesBody(const char* data, std::size_t size) : data_(data), size_(size) {}
    BodyResult Write(std::FILE* file) noexcept override;

private:
    const char* data_;
    std::size_t size_;
};

// Defined in this header: every program that writes a PNG needs it, and
// some are built from output/png_writer.cpp without the rest of output/.
namespace safe_file_detail {

// Errors of the path itself, which the user chose; the rest are the
// device's.
inline bool IsPathError(int e)
{
    return e == ENOENT || e == ENOTDIR || e == EACCES || e == EPERM || e == EISDIR || e == EROFS ||
           e == ENAMETOOLONG || e == ELOOP;
}

// Writes the body into fd and closes it; sync: make it durable before the
// rename that publishes it.
inline BodyResult WriteToDescriptor(int fd, bool sync, FileBody& body)
{
    BodyResult f;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        f.error = errno;
        close(fd);
        return f;
    }
    f = body.Write(file);
    if (!f.Failed() && (std::fflush(file) != 0 || (sync && fsync(fd) != 0))) f.error = errno;
    if (std::fclose(file) != 0 && !f.Failed()) f.error = errno;
    return f;
}

// Gives the unnamed file fd the name path: through /proc, which any user
// may, else by AT_EMPTY_PATH, which needs a privilege. 0 or the errno.
inline int LinkAs(int fd, const char* path)
{
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, proc, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    if (linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

// The last six characters of name (a pattern's XXXXXX) made up anew.
inline void NewSuffix(char* name, std::size_t length, unsigned attempt)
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
inline int Publish(int fd, const std::string& target, std::vector<char>* pattern)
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

// Writes the body into an unnamed file in folder (O_TMPFILE), which gets a
// name only once complete, so that a run killed on the way leaves nothing,
// and puts it in place. False, with nothing left behind, where the file
// system makes no unnamed files or cannot link one: the caller then writes
// through a named temporary file.
inline bool WriteUnnamed(const std::string& folder, const std::string& target,
                         std::vector<char>* pattern, FileBody& body, BodyResult* f)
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
    *f = WriteToDescriptor(writer, true, body);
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

}  // namespace safe_file_detail

inline BodyResult BytesBody::Write(std::FILE* file) noexcept
{
    BodyResult r;
    if (size_ > 0 && std::fwrite(data_, 1, size_, file) != size_)
        r.error = errno != 0 ? errno : EIO;
    return r;
}

inline WriteOutcome WriteFileSafely(const std::string& path, FileBody& body, std::string* error)
{
    using namespace safe_file_detail;
    // Whatever allocates on the heap comes before the file exists, or after
    // a failed file is gone.
    //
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

    BodyResult f;
    if (inPlace) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            f.error = errno;
        else
            f = WriteToDescriptor(fd, false, body);
    } else if (!WriteUnnamed(folder, target, &linkName, body, &f)) {
        const int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            f.error = errno;
        } else {
            // mkstemp makes the file 0600; give it the usual mode under the
            // umask.
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
            f = WriteToDescriptor(fd, true, body);
            if (!f.Failed() && std::rename(temp.data(), target.c_str()) != 0) f.error = errno;
            if (f.Failed()) unlink(temp.data());
        }
    }
    if (!f.Failed()) return WriteOutcome::kWritten;
    if (f.outOfMemory || f.error == ENOMEM) throw std::bad_alloc();
    if (f.error == 0) {
        *error = "cannot write " + path + ": " + f.reason;
        return WriteOutcome::kFailed;
    }
    *error = "cannot write " + path + ": " + std::strerror(f.error);
    return IsPathError(f.error) ? WriteOutcome::kPathRefused : WriteOutcome::kFailed;
}

}  // namespace quillview

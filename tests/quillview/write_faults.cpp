// SPDX-License-Identifier: MIT
// A preload library for quillview's image-file tests: stops the program at
// the moment its image is complete but not yet in place, or makes the file
// system refuse unnamed files.
//
//   QUILLVIEW_KILL_AT_FSYNC=F   the first fsync writes the path of the file
//                               it was called for (as /proc shows it; an
//                               unnamed file ends in " (deleted)") to F and
//                               raises SIGKILL
//   QUILLVIEW_NO_TMPFILE=1      open with O_TMPFILE fails with EOPNOTSUPP, as
//                               on a file system without unnamed files
//   QUILLVIEW_NO_LINKAT=1       linkat fails with ENOENT, as without /proc
//                               and the privilege AT_EMPTY_PATH needs
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool Set(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr && std::strcmp(v, "1") == 0;
}

bool Refused(int flags) { return (flags & O_TMPFILE) == O_TMPFILE && Set("QUILLVIEW_NO_TMPFILE"); }

// The mode argument, present when the flags ask for one.
mode_t ModeOf(int flags, va_list args)
{
    if ((flags & O_CREAT) == 0 && (flags & O_TMPFILE) != O_TMPFILE) return 0;
    return static_cast<mode_t>(va_arg(args, int));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (Refused(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (Refused(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    if (Set("QUILLVIEW_NO_LINKAT")) {
        errno = ENOENT;
        return -1;
    }
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(fromDir, from, toDir, to, flags);
}

int fsync(int fd)
{
    const char* report = std::getenv("QUILLVIEW_KILL_AT_FSYNC");
    if (report != nullptr && *report != '\0') {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof target - 1);
        target[n > 0 ? n : 0] = '\0';
        if (std::FILE* f = std::fopen(report, "w")) {
            std::fputs(target, f);
            std::fclose(f);
        }
        raise(SIGKILL);
    }
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

}  // extern "C"

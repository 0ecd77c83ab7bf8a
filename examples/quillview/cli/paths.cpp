// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/paths.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace quillview {

std::string ExecutableDir()
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length. A
    // failure (-1) gives the empty answer.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    // "/opt/qv/bin/quillview" gives "/opt/qv/bin", without the slash, so a caller adds its own.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string FindSampleDrawing(const std::string& name)
{
    const std::string exeDir = ExecutableDir();
    if (exeDir.empty()) return {};
    const std::string path = exeDir + "/" QUILLVIEW_DRAWINGS_FROM_BINDIR "/" + name;
    // A sample that exists but cannot be read counts as not there.
    if (access(path.c_str(), R_OK) != 0) return {};
    // The summary names the drawing: without the "bin/../share" detour.
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace quillview

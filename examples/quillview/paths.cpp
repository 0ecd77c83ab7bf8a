/*
 * Finds files relative to the running executable, so an install tree can be moved as a whole; the
 * sample lookup returns the first readable candidate.
 */
#include "paths.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace quillview {

std::string ExecutableDir()
{
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    // "/opt/bin/quillview" then yields "/opt/bin".
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string FindSampleDrawing(const std::string& name)
{
    std::vector<std::string> dirs;
    const std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) dirs.push_back(exeDir + "/../" QUILLVIEW_INSTALL_DATADIR "/quillform/drawings");
#ifdef QUILLVIEW_SOURCE_DRAWINGS
    dirs.push_back(QUILLVIEW_SOURCE_DRAWINGS);
#endif
    for (const std::string& d : dirs) {
        const std::string path = d + "/" + name;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
}

}  // namespace quillview

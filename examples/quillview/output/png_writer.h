// SPDX-License-Identifier: GPL-2.0-or-later
// PNG output through libpng. A file is written to an unnamed temporary file
// in the target's folder (for a symbolic link, the file it names) and put in
// place only when complete, so a failed write, or a run killed while it
// writes, leaves no file and no partial image. Where the file system makes
// no unnamed files, a named temporary file beside the target is renamed over
// it instead (a killed run may leave that one). A target that exists and is
// not a regular file (a device, a pipe) is written in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillview {

enum class WriteOutcome {
    kWritten,
    kPathRefused,  // the path cannot be written: no such folder, no permission, a folder
    kFailed,       // the device failed: disk full, file too large, input/output error
};

// rgb: width * height * 3 bytes, top row first. Anything but kWritten comes
// with a one-line reason naming the path in *error. Throws std::bad_alloc
// when memory runs out (libpng's and zlib's allocations included), after
// removing the temporary file.
WriteOutcome WritePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgb, std::string* error);

// The current framebuffer (or read buffer) as rgb rows, top row first.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

}  // namespace quillview

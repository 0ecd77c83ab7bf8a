// SPDX-License-Identifier: GPL-2.0-or-later
// PNG output through libpng, put in place as output/safe_file.h puts every
// file: only when complete, so a failed write, or a run killed while it
// writes, leaves no partial image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/safe_file.h"

namespace quillview {

// rgb: width * height * 3 bytes, top row first. Anything but kWritten comes
// with a one-line reason naming the path in *error. Throws std::bad_alloc
// when memory runs out (libpng's and zlib's allocations included), after
// removing the temporary file.
WriteOutcome WritePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgb, std::string* error);

// The current framebuffer (or read buffer) as rgb rows, top row first.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

}  // namespace quillview

// PNG output through libpng, written to a temporary file beside the target
// and renamed over it only when complete: a failed write leaves no file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillview {

// rgb: width * height * 3 bytes, top row first. False with the reason in
// *error (naming the path).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error);

// The current framebuffer (or read buffer) as rgb rows, top row first.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

}  // namespace quillview

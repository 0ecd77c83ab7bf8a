// SPDX-License-Identifier: MIT
// How an element's colour word becomes the current OpenGL colour.
#pragma once

#include <cstdint>

namespace quillform {

// glColor3f of the word's red, green and blue bytes (0x00BBGGRR), each byte
// times the double nearest 1/255 and passed on as a float.
void ApplyElementColor(std::uint32_t color);

}  // namespace quillform

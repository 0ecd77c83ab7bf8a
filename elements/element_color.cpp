// SPDX-License-Identifier: MIT
#include "elements/element_color.h"

#include <GL/gl.h>

#include "geom/constants.h"

namespace quillform {

void ApplyElementColor(std::uint32_t color)
{
    constexpr double k = kColorByteScale;
    // The top byte of a colour word is zero, so blue needs no mask.
    glColor3f(static_cast<GLfloat>((color & 0xFFu) * k),
              static_cast<GLfloat>(((color >> 8) & 0xFFu) * k),
              static_cast<GLfloat>((color >> 16) * k));
}

}  // namespace quillform

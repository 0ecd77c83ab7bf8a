#include "elements/element_color.h"

#include <GL/gl.h>

namespace quillform {

void ApplyElementColor(std::uint32_t color)
{
    constexpr double k = 0.00392156862745098;
    // The top byte of a colour word is zero, so blue needs no mask.
    glColor3f(static_cast<GLfloat>((color & 0xFFu) * k),
              static_cast<GLfloat>(((color >> 8) & 0xFFu) * k),
              static_cast<GLfloat>((color >> 16) * k));
}

}  // namespace quillform

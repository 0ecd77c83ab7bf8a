// SPDX-License-Identifier: GPL-2.0-or-later
#include "scene/dots.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>

namespace quillview {

namespace {

// In single precision, clamped to its range (the view refuses drawings
// beyond it; the conversion itself must stay within it).
float Single(double v)
{
    return static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX}));
}

}  // namespace

void DotScene::Add(const point& p, std::uint32_t color)
{
    vertices_.push_back(Single(p.x));
    vertices_.push_back(Single(p.y));
    vertices_.push_back(Single(p.z));
    colors_.push_back(color);
}

void DotScene::Draw() const
{
    if (colors_.empty()) return;
    glPointSize(kPixels);
    for (std::size_t first = 0; first < colors_.size(); first += kDotsPerPart) {
        const std::size_t last = std::min(colors_.size(), first + kDotsPerPart);
        glBegin(GL_POINTS);
        for (std::size_t i = first; i < last; ++i) {
            const std::uint32_t c = colors_[i];
            glColor3ub(static_cast<GLubyte>(c & 0xFF), static_cast<GLubyte>((c >> 8) & 0xFF),
                       static_cast<GLubyte>((c >> 16) & 0xFF));
            glVertex3fv(&vertices_[3 * i]);
        }
        glEnd();
        glFinish();
    }
    glPointSize(1.0f);
}

}  // namespace quillview

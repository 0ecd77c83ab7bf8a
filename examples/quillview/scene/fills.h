// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing's filled areas as triangles, drawn beneath the library's
// lines. Each fill is tessellated once, when the scene is built, by GLU's
// tessellator (holes and crossings through the fill's winding rule); what
// is kept is single-precision vertices, as OpenGL takes them, and the
// triangles' vertex indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "entities/drawing.h"

namespace quillview {

class FillScene {
public:
    FillScene() = default;
    ~FillScene();
    FillScene(const FillScene&) = delete;
    FillScene& operator=(const FillScene&) = delete;

    // Tessellates one fill, its loops in the drawing's coordinates; the
    // scene holds them less origin, as it holds the lines. Throws std::bad_alloc when memory runs
    // out (the tessellator's included); a fill the tessellator refuses (a coordinate beyond what
    // single precision holds) adds no triangles. Returns the triangles added.
    std::size_t Add(const Fill& fill, const point& origin = point{0.0, 0.0, 0.0});

    // Frees the tessellator once the last fill is in.
    void Finish();

    // Draws every triangle in its fill's colour, background fills in the
    // background colour (black), in the order the fills were added, with
    // glFinish after each part of kTrianglesPerPart so that the renderer
    // holds one part's geometry at a time. Draws nothing (no OpenGL call)
    // when there are no triangles.
    void Draw() const;

    std::size_t TriangleCount() const { return indices_.size() / 3; }
    std::size_t VertexCount() const { return vertices_.size() / 3; }
    // x, y, z of each vertex, and three vertex indices a triangle.
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

    static constexpr std::size_t kTrianglesPerPart = 65536;

private:
    // The triangles of consecutive fills of one colour.
    struct Run {
        std::uint32_t color = 0;  // 0x00BBGGRR
        std::size_t first = 0;    // index of its first vertex index
        std::size_t count = 0;    // vertex indices
    };

    // The one place a point of the drawing becomes a vertex: less the
    // origin, in single precision clamped to its range. Returns its index.
    std::uint32_t Vertex(const point& p, const point& origin);

    friend struct FillTessellation;

    std::vector<float> vertices_;         // x, y, z of each vertex
    std::vector<std::uint32_t> indices_;  // three a triangle
    std::vector<Run> runs_;
    void* tess_ = nullptr;  // the GLU tessellator, made on first use
};

}  // namespace quillview

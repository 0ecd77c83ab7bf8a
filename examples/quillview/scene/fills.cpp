// SPDX-License-Identifier: GPL-2.0-or-later
#include "scene/fills.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace quillview {

// What the tessellator's callbacks add to, for one fill. They are called
// from C: nothing may unwind through them, so a failed allocation is noted
// and thrown once the tessellator has returned.
struct FillTessellation {
    FillScene* scene = nullptr;
    bool outOfMemory = false;
    bool failed = false;  // any other error: the fill is left out

    static void Begin(GLenum, void*) {}
    // Present so that the tessellator hands over separate triangles only
    // (no fans or strips).
    static void EdgeFlag(GLboolean, void*) {}
    static void End(void*) {}

    static void Vertex(void* vertex, void* data)
    {
        auto* t = static_cast<FillTessellation*>(data);
        if (t->outOfMemory || t->failed) return;
        try {
            t->scene->indices_.push_back(Decode(vertex));
        } catch (const std::bad_alloc&) {
            t->outOfMemory = true;
        }
    }

    // A crossing of two edges becomes a vertex of its own.
    static void Combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
    {
        auto* t = static_cast<FillTessellation*>(data);
        *out = Encode(0);
        if (t->outOfMemory || t->failed) return;
        try {
            // The tessellator works less the origin already.
            *out = Encode(
                t->scene->Vertex(point{coords[0], coords[1], coords[2]}, point{0.0, 0.0, 0.0}));
        } catch (const std::bad_alloc&) {
            t->outOfMemory = true;
        }
    }

    static void Error(GLenum error, void* data)
    {
        auto* t = static_cast<FillTessellation*>(data);
        if (error == GLU_OUT_OF_MEMORY)
            t->outOfMemory = true;
        else
            t->failed = true;
    }

    // Vertex indices travel through the tessellator as its vertex data,
    // one above the index so that none is null.
    static void* Encode(std::uint32_t index)
    {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index) + 1u);
    }
    static std::uint32_t Decode(void* data)
    {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data) - 1u);
    }
};

namespace {

GLUtesselator* Tess(void* p) { return static_cast<GLUtesselator*>(p); }

template <typename F>
_GLUfuncptr Callback(F* f)
{
    return reinterpret_cast<_GLUfuncptr>(f);
}

// Beyond this the vertex is not held in single precision (and GLU refuses
// coordinates above 1e150).
bool Drawable(const point& p)
{
    const double limit = FLT_MAX;
    return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit && std::fabs(p.z) <= limit;
}

float Single(double v)
{
    // Converting a double beyond float range is undefined; NaN does not
    // reach here (fills are finite).
    return static_cast<float>(
        std::max(-static_cast<double>(FLT_MAX), std::min(static_cast<double>(FLT_MAX), v)));
}

// Room for n elements, growing by doubling as push_back would: reserving
// each fill's exact size would copy the whole store at every fill.
template <typename T>
void Reserve(std::vector<T>* v, std::size_t n)
{
    if (n > v->capacity()) v->reserve(std::max(n, 2 * v->capacity()));
}

}  // namespace

FillScene::~FillScene() { Finish(); }

void FillScene::Finish()
{
    if (tess_ != nullptr) gluDeleteTess(Tess(tess_));
    tess_ = nullptr;
}

std::uint32_t FillScene::Vertex(const point& p, const point& origin)
{
    if (vertices_.size() / 3 >= std::numeric_limits<std::uint32_t>::max() - 1u)
        throw std::bad_alloc();
    vertices_.push_back(Single(p.x - origin.x));
    vertices_.push_back(Single(p.y - origin.y));
    vertices_.push_back(Single(p.z - origin.z));
    return static_cast<std::uint32_t>(vertices_.size() / 3 - 1);
}

std::size_t FillScene::Add(const Fill& fill, const point& origin)
{
    std::size_t points = 0;
    for (const std::vector<point>& loop : fill.loops) {
        for (const point& p : loop)
            if (!Drawable(point{p.x - origin.x, p.y - origin.y, p.z - origin.z})) return 0;
        points += loop.size();
    }
    if (points < 3) return 0;
    if (tess_ == nullptr) {
        tess_ = gluNewTess();
        if (tess_ == nullptr) throw std::bad_alloc();
        GLUtesselator* t = Tess(tess_);
        gluTessCallback(t, GLU_TESS_BEGIN_DATA, Callback(&FillTessellation::Begin));
        gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, Callback(&FillTessellation::EdgeFlag));
        gluTessCallback(t, GLU_TESS_VERTEX_DATA, Callback(&FillTessellation::Vertex));
        gluTessCallback(t, GLU_TESS_COMBINE_DATA, Callback(&FillTessellation::Combine));
        gluTessCallback(t, GLU_TESS_END_DATA, Callback(&FillTessellation::End));
        gluTessCallback(t, GLU_TESS_ERROR_DATA, Callback(&FillTessellation::Error));
        // Seen from above, as the view shows the drawing.
        gluTessNormal(t, 0.0, 0.0, 1.0);
    }
    GLUtesselator* t = Tess(tess_);
    gluTessProperty(t, GLU_TESS_WINDING_RULE,
                    fill.nonzero ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);

    // Everything this code allocates for the fill is allocated before the
    // tessellator starts, so that nothing throws while it holds a polygon:
    // the input vertices, and room for the triangles of a fill without
    // crossings (a loop of n points gives n - 2, each hole two more).
    const std::size_t vertexStart = vertices_.size(), indexStart = indices_.size();
    const std::uint32_t firstVertex = static_cast<std::uint32_t>(vertexStart / 3);
    Reserve(&vertices_, vertexStart + 3 * points);
    for (const std::vector<point>& loop : fill.loops)
        for (const point& p : loop) Vertex(p, origin);
    Reserve(&indices_, indexStart + 3 * (points + 2 * fill.loops.size()));

    FillTessellation state;
    state.scene = this;
    std::uint32_t index = firstVertex;
    gluTessBeginPolygon(t, &state);
    for (const std::vector<point>& loop : fill.loops) {
        gluTessBeginContour(t);
        for (const point& p : loop) {
            GLdouble xyz[3] = {p.x - origin.x, p.y - origin.y, p.z - origin.z};
            gluTessVertex(t, xyz, FillTessellation::Encode(index++));
        }
        gluTessEndContour(t);
    }
    gluTessEndPolygon(t);

    if (state.outOfMemory || state.failed || (indices_.size() - indexStart) % 3 != 0) {
        indices_.resize(indexStart);
        vertices_.resize(vertexStart);
        if (state.outOfMemory) throw std::bad_alloc();
        return 0;
    }
    const std::size_t added = indices_.size() - indexStart;
    if (added == 0) {
        vertices_.resize(vertexStart);
        return 0;
    }
    const std::uint32_t color = fill.background ? 0u : fill.color;
    if (!runs_.empty() && runs_.back().color == color &&
        runs_.back().first + runs_.back().count == indexStart)
        runs_.back().count += added;
    else
        runs_.push_back(Run{color, indexStart, added});
    return added / 3;
}

void FillScene::Draw() const
{
    if (indices_.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
    constexpr std::size_t kPart = 3 * kTrianglesPerPart;
    for (const Run& run : runs_) {
        glColor3ub(static_cast<GLubyte>(run.color & 0xFFu),
                   static_cast<GLubyte>((run.color >> 8) & 0xFFu),
                   static_cast<GLubyte>((run.color >> 16) & 0xFFu));
        for (std::size_t done = 0; done < run.count; done += kPart) {
            const std::size_t n = std::min(kPart, run.count - done);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_INT,
                           indices_.data() + run.first + done);
            if (n == kPart) glFinish();
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
}

}  // namespace quillview

// SPDX-License-Identifier: MIT
// The composite curve's draw and box paths against their references in the
// same run.
//
//   BM_CompositeDraw/<groups>/<visible>           CCurveCmp::draw of <groups> groups of
//                                                 ten mixed lines and arcs;
//   BM_CompositeDrawReference/<groups>/<visible>  the identical call stream (glColor3f,
//                                                 glLineWidth, glBegin, the same vertices,
//                                                 glEnd) worked out in advance;
//   visible 1: the drawing fills the 800 x 600 view; 0: it lies outside the
//   view, so rasterisation drops out and the CPU side of the path remains.
//   BM_CompositeDrawVbo/<groups>/<visible>        the same vertices, with their colours,
//                                                 drawn as line pairs by one glDrawArrays
//                                                 from a vertex buffer uploaded in
//                                                 advance (what retained geometry costs).
//   BM_CompositeBox/<groups>                      CCurveCmp::GetBox;
//   BM_CompositeBoxReference/<groups>             the same vertices by the turn rule with
//                                                 their extremes taken inline and the view
//                                                 read once for the whole drawing, from
//                                                 flat arrays of the elements' fields;
//   BM_CompositeBoxWalkReference/<groups>         the same, reading the fields from the
//                                                 composite's own groups and members in
//                                                 their lists: what the members' layout
//                                                 costs, apart from the library's walk.
// The ratio of each pair's medians is the library's overhead.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench_context.h"
#include "elements/arc_segment_count.h"
#include "elements/arc_strip.h"
#include "geom/crmath.h"
#include "gl_reference.h"
#include "quillform/quillform.h"

namespace {

// The test view, moved far off the drawing when it is to be invisible. A
// translation leaves the world size of a pixel, and so every chord count,
// as it is.
void SetView(bool visible)
{
    qfbench::UseTestView();
    if (!visible) glTranslated(1.0e5, 1.0e5, 0.0);
}

// A composite of `groups` groups on a grid that fills the view, each of five
// lines and five arcs alternating; every seventh group selected, every other
// line in its group's colour.
CCurveCmp* MakeDrawing(int groups)
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(groups * 4.0 / 3.0)));
    const double pitch = 760.0 / columns;
    CCurveCmp* cmp = new CCurveCmp;
    for (int g = 0; g < groups; ++g) {
        CCurveGroop* group = new CCurveGroop;
        group->m_color = static_cast<std::uint32_t>(g * 2654435761u) & 0x00FFFFFFu;
        group->m_bySelect = g % 7 == 0 ? quillform::kSelectedMark : 0;
        const double ox = 20.0 + (g % columns) * pitch;
        const double oy = 20.0 + (g / columns) * pitch;
        for (int e = 0; e < 10; ++e) {
            if (e % 2 == 0) {
                CLine* line = new CLine;
                line->m_nType = quillform::kLineType;
                line->m_bGroupColor = e % 4 == 0 ? 1 : 0;
                line->m_ptStart = point{ox + e, oy, 0.0};
                line->m_ptEnd = point{ox + e + 1.0, oy + 3.0, 0.0};
                group->AddTail(line);
            } else {
                CArc* arc = new CArc;
                arc->m_nType = quillform::kArcType;
                arc->m_dRadius = 2.0 + e;
                arc->m_ptCenter = point{ox, oy, 0.0};
                arc->m_ptStart = point{ox + arc->m_dRadius, oy, 0.0};
                const double a = 0.6 * e;
                arc->m_ptEnd = point{ox + arc->m_dRadius * std::cos(a),
                                     oy + arc->m_dRadius * std::sin(a), 0.0};
                arc->m_cArcDir = static_cast<std::int8_t>(e % 3 == 0 ? 2 : 3);
                arc->GetAngle();
                group->AddTail(arc);
            }
        }
        cmp->AddTail(group);
    }
    return cmp;
}

// One primitive of the call stream, worked out ahead.
struct Primitive {
    std::array<float, 3> rgb;  // glColor3f's arguments by the element colour rule
    float width;
    GLenum mode;
    std::size_t first;
    std::size_t count;
};

struct Stream {
    std::vector<Primitive> prims;
    std::vector<double> xyz;
};

template <typename Fn>
void ForEachElement(const CCurveCmp& cmp, Fn fn)
{
    for (POSITION gp = cmp.m_list.GetHeadPosition(); gp != nullptr;) {
        const CCurveGroop* group = static_cast<const CCurveGroop*>(cmp.m_list.GetNext(gp));
        const std::uint32_t color = group->m_bySelect == quillform::kSelectedMark
                                        ? quillform::kSelectionColor
                                        : group->m_color;
        for (POSITION ep = group->m_list.GetHeadPosition(); ep != nullptr;)
            fn(static_cast<const CBaseEl*>(group->m_list.GetNext(ep)), color);
    }
}

Stream Precompute(const CCurveCmp& cmp)
{
    Stream s;
    ForEachElement(cmp, [&](const CBaseEl* el, std::uint32_t color) {
        Primitive p{};
        p.width = el->m_fWidth;
        p.first = s.xyz.size() / 3;
        if (el->m_nType == quillform::kLineType) {
            const CLine* line = static_cast<const CLine*>(el);
            p.rgb = qftest::ExpectedRgb(line->m_bGroupColor ? color : line->m_color);
            p.mode = GL_LINES;
            s.xyz.insert(s.xyz.end(), {line->m_ptStart.x, line->m_ptStart.y, line->m_ptStart.z,
                                       line->m_ptEnd.x, line->m_ptEnd.y, line->m_ptEnd.z});
        } else {
            const CArc* arc = static_cast<const CArc*>(el);
            p.rgb = qftest::ExpectedRgb(color);
            p.mode = GL_LINE_STRIP;
            const int count = quillform::ArcSegmentCount(arc->m_dRadius, arc->m_dSweep);
            quillform::ArcStrip strip(*arc, count);
            s.xyz.insert(s.xyz.end(), {arc->m_ptStart.x, arc->m_ptStart.y, arc->m_ptStart.z});
            for (int i = 0; i < count; ++i) {
                strip.Next();
                s.xyz.insert(s.xyz.end(), {strip.x(), strip.y(), arc->m_ptCenter.z});
            }
        }
        p.count = s.xyz.size() / 3 - p.first;
        s.prims.push_back(p);
    });
    return s;
}

void Issue(const Stream& s)
{
    for (const Primitive& p : s.prims) {
        glColor3f(p.rgb[0], p.rgb[1], p.rgb[2]);
        glLineWidth(p.width);
        glBegin(p.mode);
        const double* v = &s.xyz[3 * p.first];
        for (std::size_t i = 0; i < p.count; ++i, v += 3) glVertex3d(v[0], v[1], v[2]);
        glEnd();
    }
}

void SetCounters(benchmark::State& state, const Stream& s)
{
    state.counters["elements"] = static_cast<double>(s.prims.size());
    state.counters["vertices"] = static_cast<double>(s.xyz.size() / 3);
}

void BM_CompositeDraw(benchmark::State& state)
{
    SetView(state.range(1) != 0);
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    SetCounters(state, Precompute(*cmp));
    for (auto _ : state) {
        cmp->draw();
        glFinish();
    }
    delete cmp;
}

void BM_CompositeDrawReference(benchmark::State& state)
{
    SetView(state.range(1) != 0);
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    const Stream s = Precompute(*cmp);
    delete cmp;
    SetCounters(state, s);
    for (auto _ : state) {
        Issue(s);
        glFinish();
    }
}

void BM_CompositeDrawVbo(benchmark::State& state)
{
    SetView(state.range(1) != 0);
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    const Stream s = Precompute(*cmp);
    delete cmp;
    SetCounters(state, s);
    // Every primitive as line pairs: a strip of k vertices is k - 1 pairs.
    std::vector<float> xyz, rgb;
    for (const Primitive& p : s.prims) {
        const double* v = &s.xyz[3 * p.first];
        const std::size_t pairs = p.mode == GL_LINES ? p.count / 2 : p.count - 1;
        for (std::size_t i = 0; i < pairs; ++i) {
            const std::size_t a = p.mode == GL_LINES ? 2 * i : i;
            for (std::size_t k : {a, a + 1}) {
                for (int j = 0; j < 3; ++j) {
                    xyz.push_back(static_cast<float>(v[3 * k + j]));
                    rgb.push_back(p.rgb[j]);
                }
            }
        }
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(xyz.size() * sizeof(float)), xyz.data(),
                 GL_STATIC_DRAW);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rgb.size() * sizeof(float)), rgb.data(),
                 GL_STATIC_DRAW);
    glColorPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (auto _ : state) {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(xyz.size() / 3));
        glFinish();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
}

// The arcs and lines of a drawing as plain records, for the inline box.
struct FlatArc {
    double cx, cy, sx, sy, sz, ez, cz, radius, sweep;
};

struct FlatLine {
    point s, e;
};

struct FlatDrawing {
    std::vector<FlatArc> arcs;
    std::vector<FlatLine> lines;
};

FlatDrawing Flatten(const CCurveCmp& cmp)
{
    FlatDrawing f;
    ForEachElement(cmp, [&](const CBaseEl* el, std::uint32_t) {
        if (el->m_nType == quillform::kLineType) {
            const CLine* line = static_cast<const CLine*>(el);
            f.lines.push_back(FlatLine{line->m_ptStart, line->m_ptEnd});
        } else {
            const CArc* a = static_cast<const CArc*>(el);
            f.arcs.push_back(FlatArc{a->m_ptCenter.x, a->m_ptCenter.y, a->m_ptStart.x,
                                     a->m_ptStart.y, a->m_ptStart.z, a->m_ptEnd.z, a->m_ptCenter.z,
                                     a->m_dRadius, a->m_dSweep});
        }
    });
    return f;
}

EncircleBox InlineLineBox(const FlatLine& l)
{
    return EncircleBox{l.s.x > l.e.x ? l.s.x : l.e.x, l.s.x < l.e.x ? l.s.x : l.e.x,
                       l.s.y > l.e.y ? l.s.y : l.e.y, l.s.y < l.e.y ? l.s.y : l.e.y,
                       l.s.z > l.e.z ? l.s.z : l.e.z, l.s.z < l.e.z ? l.s.z : l.e.z};
}

// One arc's box by the turn rule, its extremes compared inline.
EncircleBox InlineArcBox(const FlatArc& a, double width20)
{
    const int count = quillform::ArcSegmentCountForWidth(a.radius, a.sweep, width20);
    const double step = a.sweep / count;
    const double c = quillform::CrCos(step);
    const double s = quillform::CrSin(step);
    double x = a.sx, y = a.sy;
    EncircleBox b{x, x, y, y, a.sz, a.sz};
    if (a.ez > b.zmax) b.zmax = a.ez;
    if (a.cz > b.zmax) b.zmax = a.cz;
    if (a.ez < b.zmin) b.zmin = a.ez;
    if (a.cz < b.zmin) b.zmin = a.cz;
    for (int i = 0; i < count; ++i) {
        const double dx = x - a.cx;
        const double dy = y - a.cy;
        x = a.cx + dx * c - dy * s;
        y = a.cy + dx * s + dy * c;
        if (x < b.xmin)
            b.xmin = x;
        else if (x > b.xmax)
            b.xmax = x;
        if (y < b.ymin)
            b.ymin = y;
        else if (y > b.ymax)
            b.ymax = y;
    }
    return b;
}

// The same box walking the composite's own objects, in list order.
EncircleBox WalkBox(const CCurveCmp& cmp)
{
    const double width20 = quillform::TwentyPixelWorldWidth();
    EncircleBox box = quillform::EmptyBox();
    ForEachElement(cmp, [&](const CBaseEl* el, std::uint32_t) {
        if (el->m_nType == quillform::kLineType) {
            const CLine* line = static_cast<const CLine*>(el);
            quillform::MergeBox(box, InlineLineBox(FlatLine{line->m_ptStart, line->m_ptEnd}));
        } else {
            const CArc* a = static_cast<const CArc*>(el);
            quillform::MergeBox(
                box, InlineArcBox(FlatArc{a->m_ptCenter.x, a->m_ptCenter.y, a->m_ptStart.x,
                                          a->m_ptStart.y, a->m_ptStart.z, a->m_ptEnd.z,
                                          a->m_ptCenter.z, a->m_dRadius, a->m_dSweep},
                                  width20));
        }
    });
    return box;
}

// The drawing's box with the view read once and every arc's vertices turned
// and compared inline.
EncircleBox InlineBox(const FlatDrawing& f)
{
    const double width20 = quillform::TwentyPixelWorldWidth();
    EncircleBox box = quillform::EmptyBox();
    for (const FlatLine& l : f.lines) quillform::MergeBox(box, InlineLineBox(l));
    for (const FlatArc& a : f.arcs) quillform::MergeBox(box, InlineArcBox(a, width20));
    return box;
}

void BM_CompositeBox(benchmark::State& state)
{
    SetView(true);
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(cmp->GetBox()->xmax);
    delete cmp;
}

void BM_CompositeBoxReference(benchmark::State& state)
{
    SetView(true);
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    const FlatDrawing flat = Flatten(*cmp);
    // The reference must find the library's box, bit for bit.
    const EncircleBox expected = *cmp->GetBox();
    const EncircleBox got = InlineBox(flat);
    delete cmp;
    if (std::memcmp(&expected, &got, sizeof got) != 0) {
        state.SkipWithError("the inline box differs from CCurveCmp::GetBox");
        return;
    }
    for (auto _ : state) {
        EncircleBox box = InlineBox(flat);
        benchmark::DoNotOptimize(box.xmax);
    }
}

void BM_CompositeBoxWalkReference(benchmark::State& state)
{
    SetView(true);
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    const EncircleBox expected = *cmp->GetBox();
    const EncircleBox got = WalkBox(*cmp);
    if (std::memcmp(&expected, &got, sizeof got) != 0) {
        state.SkipWithError("the walking box differs from CCurveCmp::GetBox");
        delete cmp;
        return;
    }
    for (auto _ : state) {
        EncircleBox box = WalkBox(*cmp);
        benchmark::DoNotOptimize(box.xmax);
    }
    delete cmp;
}

void DrawSizes(benchmark::internal::Benchmark* b)
{
    for (int groups : {10, 100, 1000, 10000, 100000})
        for (int visible : {1, 0}) b->Args({groups, visible});
}

BENCHMARK(BM_CompositeDraw)->Apply(DrawSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeDrawReference)->Apply(DrawSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeDrawVbo)->Args({10000, 1})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeBox)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeBoxReference)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeBoxWalkReference)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The renderer goes into the report's context, beside the machine.
    qfbench::UseTestView();
    benchmark::AddCustomContext("gl_renderer",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::AddCustomContext("gl_version",
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

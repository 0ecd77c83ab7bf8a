// SPDX-License-Identifier: MIT
// Drawing cost of the elements against the bare GL calls they stand for.
//
// A fixed scene of 10,000 arcs and 10,000 lines in the 800 x 600 test view
// is drawn three ways, each iteration ending in glFinish:
//   BM_DrawElements      CLine::draw and CArc::draw on every element;
//   BM_DrawDirectStream  the same calls (glColor3f, glLineWidth, glBegin,
//                        glVertex3d, glEnd) with the vertices worked out in
//                        advance, so no view query and no arithmetic;
//   BM_DrawElementsOverDirect  both in every iteration, timed separately;
//                        its time is the elements' and the counter "ratio"
//                        is elements / direct over the whole run.
//
// Run: cmake --build <build> --target draw_bench && <build>/bench/draw_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench_context.h"
#include "elements/arc_segment_count.h"
#include "elements/arc_strip.h"
#include "gl_reference.h"
#include "quillform/arc.h"
#include "quillform/line.h"

namespace {

constexpr int kArcs = 10000;
constexpr int kLines = 10000;

// One primitive as the elements emit it.
struct Primitive {
    std::array<float, 3> color;  // glColor3f's arguments by the element colour rule
    float width;
    GLenum mode;
    std::size_t first, count;  // range in Scene::vertices
};

struct Scene {
    std::vector<std::unique_ptr<CArc>> arcs;
    std::vector<std::unique_ptr<CLine>> lines;
    std::vector<Primitive> stream;  // arcs then lines, in drawing order
    std::vector<double> vertices;   // x, y, z per vertex
};

// Deterministic geometry spread over the view: radii from 2 to 200 units
// (3 to 63 chords in this view), sweeps of every size and both directions.
Scene BuildScene()
{
    Scene s;
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) * (1.0 / 16777216.0);  // [0, 1)
    };
    for (int i = 0; i < kArcs; ++i) {
        auto a = std::make_unique<CArc>();
        const double cx = 800.0 * next(), cy = 600.0 * next();
        const double r = 2.0 + 198.0 * next();
        const double b0 = 6.283185307179586 * next(), b1 = 6.283185307179586 * next();
        a->m_nType = 102;
        a->m_ptCenter = point{cx, cy, 0.0};
        a->m_dRadius = r;
        a->m_ptStart = point{cx + r * std::cos(b0), cy + r * std::sin(b0), 0.0};
        a->m_ptEnd = point{cx + r * std::cos(b1), cy + r * std::sin(b1), 0.0};
        a->m_cArcDir = static_cast<std::int8_t>(next() < 0.5 ? 2 : 3);
        a->m_color = static_cast<std::uint32_t>(next() * 16777216.0);
        a->m_fWidth = next() < 0.5 ? 1.0f : 2.0f;
        a->GetAngle();
        s.arcs.push_back(std::move(a));
    }
    for (int i = 0; i < kLines; ++i) {
        auto l = std::make_unique<CLine>();
        l->m_nType = 101;
        l->m_ptStart = point{800.0 * next(), 600.0 * next(), 0.0};
        l->m_ptEnd = point{800.0 * next(), 600.0 * next(), 0.0};
        l->m_color = static_cast<std::uint32_t>(next() * 16777216.0);
        l->m_fWidth = next() < 0.5 ? 1.0f : 2.0f;
        s.lines.push_back(std::move(l));
    }

    // The stream the elements emit, worked out once in the current view.
    for (const auto& a : s.arcs) {
        const int count = quillform::ArcSegmentCount(a->m_dRadius, a->m_dSweep);
        Primitive p{qftest::ExpectedRgb(a->m_color), a->m_fWidth, GL_LINE_STRIP,
                    s.vertices.size() / 3, static_cast<std::size_t>(count) + 1};
        s.vertices.insert(s.vertices.end(), {a->m_ptStart.x, a->m_ptStart.y, a->m_ptStart.z});
        quillform::ArcStrip strip(*a, count);
        for (int i = 0; i < count; ++i) {
            strip.Next();
            s.vertices.insert(s.vertices.end(), {strip.x(), strip.y(), a->m_ptCenter.z});
        }
        s.stream.push_back(p);
    }
    for (const auto& l : s.lines) {
        Primitive p{qftest::ExpectedRgb(l->m_color), l->m_fWidth, GL_LINES, s.vertices.size() / 3,
                    2};
        s.vertices.insert(s.vertices.end(), {l->m_ptStart.x, l->m_ptStart.y, l->m_ptStart.z,
                                             l->m_ptEnd.x, l->m_ptEnd.y, l->m_ptEnd.z});
        s.stream.push_back(p);
    }
    return s;
}

// The scene, made once in the test view.
const Scene& TheScene()
{
    static const std::unique_ptr<const Scene> scene = [] {
        qfbench::UseTestView();
        return std::make_unique<const Scene>(BuildScene());
    }();
    return *scene;
}

void DrawElements(const Scene& s)
{
    for (const auto& a : s.arcs) a->draw();
    for (const auto& l : s.lines) l->draw();
    glFinish();
}

void DrawDirect(const Scene& s)
{
    const double* v = s.vertices.data();
    for (const Primitive& p : s.stream) {
        glColor3f(p.color[0], p.color[1], p.color[2]);
        glLineWidth(p.width);
        glBegin(p.mode);
        for (std::size_t i = p.first; i < p.first + p.count; ++i)
            glVertex3d(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
        glEnd();
    }
    glFinish();
}

// The scene, with the context current in the test view.
const Scene& Prepare()
{
    const Scene& s = TheScene();
    qfbench::UseTestView();
    return s;
}

void SetCounters(benchmark::State& state, const Scene& s)
{
    state.counters["elements"] = static_cast<double>(s.arcs.size() + s.lines.size());
    state.counters["vertices"] = static_cast<double>(s.vertices.size() / 3);
}

void BM_DrawElements(benchmark::State& state)
{
    const Scene& s = Prepare();
    for (auto _ : state) DrawElements(s);
    SetCounters(state, s);
}

void BM_DrawDirectStream(benchmark::State& state)
{
    const Scene& s = Prepare();
    for (auto _ : state) DrawDirect(s);
    SetCounters(state, s);
}

void BM_DrawElementsOverDirect(benchmark::State& state)
{
    const Scene& s = Prepare();
    using Clock = std::chrono::steady_clock;
    double elements = 0.0, direct = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DrawElements(s);
        const auto t1 = Clock::now();
        DrawDirect(s);
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        elements += e;
        direct += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    SetCounters(state, s);
    state.counters["direct_ms"] =
        benchmark::Counter(direct * 1e3 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = direct > 0.0 ? elements / direct : 0.0;
}

BENCHMARK(BM_DrawElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDirectStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawElementsOverDirect)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The composite curve's draw path against the identical call stream issued
// directly: 1,000 groups of 10 mixed lines and arcs in an 800 x 600 view.
// The ratio of the two medians is the library's overhead.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "elements/arc_segment_count.h"
#include "elements/arc_strip.h"
#include "gl_context.h"
#include "quillform/quillform.h"

namespace {

void EnsureContext()
{
    static const bool ready = [] {
        std::string why;
        if (!qftest::MakeGlContextCurrent(&why)) {
            std::fprintf(stderr, "no OpenGL context: %s\n", why.c_str());
            std::exit(1);
        }
        qftest::ResetGlState();
        return true;
    }();
    (void)ready;
}

// A composite of `groups` groups, each of five lines and five arcs
// alternating, laid out on a grid inside the view.
CCurveCmp* MakeDrawing(int groups)
{
    CCurveCmp* cmp = new CCurveCmp;
    for (int g = 0; g < groups; ++g) {
        CCurveGroop* group = new CCurveGroop;
        group->m_color = 0x00000000u + static_cast<std::uint32_t>(g * 2654435761u) % 0x00FFFFFFu;
        group->m_bySelect = g % 7 == 0 ? quillform::kSelectedMark : 0;
        const double ox = 20.0 + (g % 40) * 19.0;
        const double oy = 20.0 + (g / 40) * 22.0;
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
                const double a = 0.3 * e;
                arc->m_ptEnd = point{ox + arc->m_dRadius * std::cos(a), oy + arc->m_dRadius * std::sin(a), 0.0};
                arc->m_cArcDir = 3;
                arc->GetAngle();
                group->AddTail(arc);
            }
        }
        cmp->AddTail(group);
    }
    return cmp;
}

// The calls the composite makes, worked out ahead: one primitive per element.
struct Primitive {
    float rgb[3];
    float width;
    GLenum mode;
    std::size_t first;
    std::size_t count;
};

struct Stream {
    std::vector<Primitive> prims;
    std::vector<double> xyz;
};

void AddColour(Primitive& p, std::uint32_t c)
{
    const double k = 0.00392156862745098;
    p.rgb[0] = static_cast<float>((c & 0xFFu) * k);
    p.rgb[1] = static_cast<float>(((c >> 8) & 0xFFu) * k);
    p.rgb[2] = static_cast<float>((c >> 16) * k);
}

Stream Precompute(const CCurveCmp& cmp)
{
    Stream s;
    for (POSITION gp = cmp.m_list.GetHeadPosition(); gp != nullptr;) {
        const CCurveGroop* group = static_cast<const CCurveGroop*>(cmp.m_list.GetNext(gp));
        const std::uint32_t groupColour =
            group->m_bySelect == quillform::kSelectedMark ? quillform::kSelectionColor : group->m_color;
        for (POSITION ep = group->m_list.GetHeadPosition(); ep != nullptr;) {
            const CBaseEl* el = static_cast<const CBaseEl*>(group->m_list.GetNext(ep));
            Primitive p{};
            p.width = el->m_fWidth;
            p.first = s.xyz.size() / 3;
            if (el->m_nType == quillform::kLineType) {
                const CLine* line = static_cast<const CLine*>(el);
                AddColour(p, line->m_bGroupColor ? groupColour : line->m_color);
                p.mode = GL_LINES;
                s.xyz.insert(s.xyz.end(), {line->m_ptStart.x, line->m_ptStart.y, line->m_ptStart.z,
                                           line->m_ptEnd.x, line->m_ptEnd.y, line->m_ptEnd.z});
            } else {
                const CArc* arc = static_cast<const CArc*>(el);
                AddColour(p, groupColour);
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
        }
    }
    return s;
}

void BM_CompositeDraw(benchmark::State& state)
{
    EnsureContext();
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cmp->draw();
        glFinish();
    }
    delete cmp;
}

void BM_CompositeDrawReference(benchmark::State& state)
{
    EnsureContext();
    CCurveCmp* cmp = MakeDrawing(static_cast<int>(state.range(0)));
    const Stream s = Precompute(*cmp);
    delete cmp;
    for (auto _ : state) {
        for (const Primitive& p : s.prims) {
            glColor3f(p.rgb[0], p.rgb[1], p.rgb[2]);
            glLineWidth(p.width);
            glBegin(p.mode);
            const double* v = &s.xyz[3 * p.first];
            for (std::size_t i = 0; i < p.count; ++i, v += 3) glVertex3d(v[0], v[1], v[2]);
            glEnd();
        }
        glFinish();
    }
}

BENCHMARK(BM_CompositeDraw)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeDrawReference)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

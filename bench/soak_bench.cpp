// Soak: a composite of 10,000 lines and arcs is built, drawn, bounded and
// destroyed a thousand times in the EGL context. Resident memory is read
// after the first rounds, when the allocator and the driver have settled,
// and at the end; the run fails when it grew by more than a small margin.
// Resident memory only shows leaks that outgrow the holes the freed
// composites leave (about 20 lines a round here); smaller ones are the
// business of memcheck and the leak sanitizer.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl_context.h"
#include "quillform/quillform.h"

namespace {

constexpr int kGroups = 100;
constexpr int kElementsPerGroup = 100;  // 10,000 elements per composite
constexpr int kRounds = 1000;
constexpr int kSettleRounds = 20;
// Growth allowed between the settled reading and the end: a few pages of
// allocator and driver noise, against about 1.5 MB held by one composite.
constexpr long kMarginKb = 256;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuarantinedFrees = true;  // freed blocks are held back on purpose
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kQuarantinedFrees = true;
#else
constexpr bool kQuarantinedFrees = false;
#endif
#else
constexpr bool kQuarantinedFrees = false;
#endif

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

// Resident set size in KiB, from the second field of /proc/self/statm.
long ResidentKb()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long size = 0, resident = -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 100 groups of 50 lines and 50 arcs, alternating, spread over the view;
// every seventh group selected.
CCurveCmp* BuildComposite()
{
    CCurveCmp* cmp = new CCurveCmp;
    for (int g = 0; g < kGroups; ++g) {
        CCurveGroop* group = new CCurveGroop;
        group->m_bySelect = g % 7 == 0 ? quillform::kSelectedMark : 0;
        const double ox = 40.0 + (g % 10) * 75.0;
        const double oy = 40.0 + (g / 10) * 55.0;
        for (int e = 0; e < kElementsPerGroup; ++e) {
            if (e % 2 == 0) {
                CLine* line = new CLine;
                line->m_nType = quillform::kLineType;
                line->m_bGroupColor = e % 4 == 0 ? 1 : 0;
                line->m_ptStart = point{ox + e * 0.3, oy, 0.0};
                line->m_ptEnd = point{ox + e * 0.3 + 2.0, oy + 5.0, 0.0};
                group->AddTail(line);
            } else {
                CArc* arc = new CArc;
                arc->m_nType = quillform::kArcType;
                arc->m_cArcDir = e % 3 == 0 ? 2 : 3;
                arc->m_dRadius = 3.0 + (e % 10);
                arc->m_ptCenter = point{ox, oy, 0.0};
                arc->m_ptStart = point{ox + arc->m_dRadius, oy, 0.0};
                const double a = 0.05 * e;
                arc->m_ptEnd = point{ox + arc->m_dRadius * std::cos(a),
                                     oy + arc->m_dRadius * std::sin(a), 0.0};
                arc->GetAngle();
                group->AddTail(arc);
            }
        }
        cmp->AddTail(group);
    }
    return cmp;
}

void BM_SoakBuildDrawDestroy(benchmark::State& state)
{
    EnsureContext();
    long settled = -1, end = -1;
    double length = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            CCurveCmp* cmp = BuildComposite();
            cmp->draw();
            benchmark::DoNotOptimize(cmp->GetBox());
            length += cmp->GetLength();
            delete cmp;
            glFinish();
            if (round + 1 == kSettleRounds) settled = ResidentKb();
        }
        end = ResidentKb();
    }
    benchmark::DoNotOptimize(length);

    state.counters["rounds"] = kRounds;
    state.counters["elements"] = kGroups * kElementsPerGroup;
    state.counters["rss_settled_kb"] = static_cast<double>(settled);
    state.counters["rss_end_kb"] = static_cast<double>(end);
    state.counters["rss_growth_kb"] = static_cast<double>(end - settled);
    if (settled < 0 || end < 0) {
        state.SkipWithError("resident memory could not be read from /proc/self/statm");
    } else if (kQuarantinedFrees) {
        state.SetLabel("AddressSanitizer holds freed memory back: growth not checked");
    } else if (end - settled > kMarginKb) {
        state.SkipWithError("resident memory grew over the rounds");
    }
}

BENCHMARK(BM_SoakBuildDrawDestroy)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: MIT
// The resident memory of a drawing of 100,000 elements against the sum of
// its objects' sizes plus one list node per entry.
//
//   BM_DrawingMemory  builds one composite of 10,000 groups of five lines and
//                     five arcs, reads the resident set before and after, and
//                     reports resident_bytes, object_bytes (every object's
//                     sizeof plus three pointers of list node per entry) and
//                     their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <malloc.h>

#include "quillform/quillform.h"

namespace {

constexpr int kGroups = 10000;
constexpr int kPerGroup = 10;

long ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return n == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

CCurveCmp* Build(double* objectBytes)
{
    const double node = 3 * sizeof(void*);
    CCurveCmp* cmp = new CCurveCmp;
    double bytes = sizeof(CCurveCmp);
    for (int g = 0; g < kGroups; ++g) {
        CCurveGroop* group = new CCurveGroop;
        bytes += sizeof(CCurveGroop) + node;
        for (int e = 0; e < kPerGroup; ++e) {
            if (e % 2 == 0) {
                CLine* line = new CLine;
                line->m_nType = quillform::kLineType;
                line->m_ptEnd = point{1.0 * e, 1.0 * g, 0.0};
                group->AddTail(line);
                bytes += sizeof(CLine) + node;
            } else {
                CArc* arc = new CArc;
                arc->m_nType = quillform::kArcType;
                arc->m_dRadius = 1.0;
                arc->m_ptStart = point{1.0, 0.0, 0.0};
                arc->m_ptEnd = point{0.0, 1.0, 0.0};
                arc->m_cArcDir = 3;
                arc->GetAngle();
                group->AddTail(arc);
                bytes += sizeof(CArc) + node;
            }
        }
        cmp->AddTail(group);
    }
    *objectBytes = bytes;
    return cmp;
}

void BM_DrawingMemory(benchmark::State& state)
{
    double resident = 0, objects = 0;
    for (auto _ : state) {
        // Start each round from a heap with nothing cached in it.
        malloc_trim(0);
        const long before = ResidentBytes();
        CCurveCmp* cmp = Build(&objects);
        const long after = ResidentBytes();
        resident = static_cast<double>(after - before);
        state.PauseTiming();
        delete cmp;
        state.ResumeTiming();
    }
    if (resident <= 0) {
        state.SkipWithError("resident memory not readable");
        return;
    }
    state.counters["resident_bytes"] = resident;
    state.counters["object_bytes"] = objects;
    state.counters["ratio"] = resident / objects;
}

BENCHMARK(BM_DrawingMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

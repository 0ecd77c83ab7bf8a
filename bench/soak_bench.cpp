// SPDX-License-Identifier: MIT
// Soak: a composite of 10,000 lines and arcs is built, drawn, bounded and
// destroyed a thousand times in the EGL context (tests/support/soak_rounds.h
// tells the rounds and the resident-memory check). The benchmark times the
// run and reports the readings; the program exits with status 1 when
// resident memory grew beyond the margin, so the benchmark command fails
// too. The soak test checks the same in the test suite.
#include <benchmark/benchmark.h>

#include "bench_context.h"
#include "soak_rounds.h"

namespace {

bool g_grew = false;

void BM_SoakBuildDrawDestroy(benchmark::State& state)
{
    qfbench::UseTestView();
    qftest::SoakResult r;
    for (auto _ : state) r = qftest::RunSoak();
    benchmark::DoNotOptimize(r.length);

    state.counters["rounds"] = qftest::kSoakRounds;
    state.counters["elements"] = qftest::kSoakGroups * qftest::kSoakElementsPerGroup;
    state.counters["rss_settled_kb"] = static_cast<double>(r.settledKb);
    state.counters["rss_end_kb"] = static_cast<double>(r.endKb);
    state.counters["rss_growth_kb"] = static_cast<double>(r.endKb - r.settledKb);
    if (r.settledKb < 0 || r.endKb < 0) {
        g_grew = true;
        state.SkipWithError("resident memory could not be read from /proc/self/statm");
    } else if (qftest::kQuarantinedFrees) {
        state.SetLabel("AddressSanitizer holds freed memory back: growth not checked");
    } else if (r.endKb - r.settledKb > qftest::kSoakMarginKb) {
        g_grew = true;
        state.SkipWithError("resident memory grew over the rounds");
    }
}

BENCHMARK(BM_SoakBuildDrawDestroy)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_grew ? 1 : 0;
}

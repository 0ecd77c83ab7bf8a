// SPDX-License-Identifier: MIT
// The library's sine, cosine, arc cosine and arc tangent against the C
// runtime's (glibc) on the same random arguments, per call:
//   sin/library/<range>   vs sin/glibc/<range>
//   cos/library/<range>   vs cos/glibc/<range>
//   sincos/library        vs sincos/glibc  (both of one angle, |x| < 10)
//   acos/library          vs acos/glibc
//   atan2/library         vs atan2/glibc
// Ranges for sine and cosine: "small" |x| < 10 (an arc's bearings and
// steps), "large" |x| < 1e6, "huge" any finite double (exact reduction).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geom/crmath.h"

namespace {

constexpr int kArgs = 4096;

struct Rng {
    std::uint64_t s = 12345;
    double Unit()
    {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
    }
};

std::vector<double> Uniform(double lo, double hi, std::uint64_t seed)
{
    Rng g{seed};
    std::vector<double> v(kArgs);
    for (double& x : v) x = lo + (hi - lo) * g.Unit();
    return v;
}

// Finite doubles with every exponent equally likely.
std::vector<double> AnyFinite()
{
    Rng g{77};
    std::vector<double> v(kArgs);
    for (double& x : v) x = std::ldexp(1.0 + g.Unit(), static_cast<int>(g.Unit() * 2046.0) - 1022);
    return v;
}

const std::vector<double>& Args(int range)
{
    static const std::vector<double> small = Uniform(-10.0, 10.0, 1);
    static const std::vector<double> large = Uniform(-1e6, 1e6, 2);
    static const std::vector<double> huge = AnyFinite();
    return range == 0 ? small : range == 1 ? large : huge;
}

template <double (*F)(double)>
void Unary(benchmark::State& state, const std::vector<double>& args)
{
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : args) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kArgs);
}

double GlibcSin(double x) { return std::sin(x); }
double GlibcCos(double x) { return std::cos(x); }
double GlibcAcos(double x) { return std::acos(x); }

template <double (*F)(double)>
void BM_Trig(benchmark::State& state)
{
    Unary<F>(state, Args(static_cast<int>(state.range(0))));
}

void BM_AcosLibrary(benchmark::State& state)
{
    Unary<quillform::CrAcos>(state, Uniform(-1.0, 1.0, 3));
}
void BM_AcosGlibc(benchmark::State& state) { Unary<GlibcAcos>(state, Uniform(-1.0, 1.0, 3)); }

template <double (*F)(double, double)>
void Binary(benchmark::State& state)
{
    const std::vector<double> y = Uniform(-1000.0, 1000.0, 4);
    const std::vector<double> x = Uniform(-1000.0, 1000.0, 5);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kArgs; ++i) sum += F(y[i], x[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kArgs);
}

double GlibcAtan2(double y, double x) { return std::atan2(y, x); }

// Both of one angle: the library's pair, and glibc's sin and cos of one
// argument, which the compiler makes one sincos call.
void BM_SinCosLibrary(benchmark::State& state)
{
    const std::vector<double>& args = Args(0);
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : args) {
            double s, c;
            quillform::CrSinCos(x, s, c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kArgs);
}

void BM_SinCosGlibc(benchmark::State& state)
{
    const std::vector<double>& args = Args(0);
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : args) sum += std::sin(x) + std::cos(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kArgs);
}

void Ranges(benchmark::internal::Benchmark* b)
{
    b->ArgName("range");
    for (int r = 0; r < 3; ++r) b->Arg(r);
}

}  // namespace

BENCHMARK(BM_Trig<quillform::CrSin>)->Name("sin/library")->Apply(Ranges);
BENCHMARK(BM_Trig<GlibcSin>)->Name("sin/glibc")->Apply(Ranges);
BENCHMARK(BM_Trig<quillform::CrCos>)->Name("cos/library")->Apply(Ranges);
BENCHMARK(BM_Trig<GlibcCos>)->Name("cos/glibc")->Apply(Ranges);
BENCHMARK(BM_SinCosLibrary)->Name("sincos/library");
BENCHMARK(BM_SinCosGlibc)->Name("sincos/glibc");
BENCHMARK(BM_AcosLibrary)->Name("acos/library");
BENCHMARK(BM_AcosGlibc)->Name("acos/glibc");
BENCHMARK(Binary<quillform::CrAtan2>)->Name("atan2/library");
BENCHMARK(Binary<GlibcAtan2>)->Name("atan2/glibc");

BENCHMARK_MAIN();

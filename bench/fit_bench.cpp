// SPDX-License-Identifier: MIT
// The sample host's curve fitting at scale: a drawing of 50,000 ellipses and
// 50,000 cubic splines, fitted into arcs and lines, beside dxflib's parse of
// the same file. Counters: time per curve and per piece made.
#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fit/fit.h"
#include "read/curve_entities.h"

namespace {

// The grid has 400 x 250 = 100,000 cells with one curve in each. Both counts are even, so the
// alternation gives exactly 50,000 of each kind.
constexpr int kColumns = 400, kRows = 250;  // cells 10 units apart
constexpr double kCell = 10.0;

// Appends one DXF group, the code on one line and the value on the next. Seventeen significant
// digits let a double survive the trip through text unchanged.
void Pair(std::string* s, int code, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d\n%.17g\n", code, v);
    *s += buf;
}

// Ellipses (full and partial, ratio 0.2 to 1, any rotation) and clamped
// cubic splines of eight control points, alternating over the grid.
std::string DrawingText()
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    unsigned seed = 12345;
    // The unsigned product wraps modulo 2^32, so the fixed seed gives the same drawing on every
    // run. Sixteen of the bits divided by 65535 give 0 to 1, both ends included.
    const auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const double x = c * kCell, y = r * kCell;
            if ((r + c) % 2 == 0) {
                const double a = 6.283185307179586 * next();
                s += "0\nELLIPSE\n8\nCURVES\n";
                Pair(&s, 10, x + 5);
                Pair(&s, 20, y + 5);
                Pair(&s, 30, 0);
                // Codes 11 and 21 hold the major axis end relative to the centre. With length 4
                // about a centre 5 units in, the ellipse keeps within its 10-unit cell.
                Pair(&s, 11, 4 * std::cos(a));
                Pair(&s, 21, 4 * std::sin(a));
                Pair(&s, 31, 0);
                Pair(&s, 40, 0.2 + 0.8 * next());
                const bool partial = next() < 0.5;
                // Start and end parameters are separate draws, so the end of a partial ellipse can
                // come out below its start.
                Pair(&s, 41, partial ? 6.0 * next() : 0.0);
                Pair(&s, 42, partial ? 6.0 * next() : 6.283185307179586);
            } else {
                // The counts here must match the loops below: degree 3 with 8 control points needs
                // 8 + 3 + 1 = 12 knots.
                s += "0\nSPLINE\n8\nCURVES\n70\n8\n71\n3\n72\n12\n73\n8\n74\n0\n";
                for (double k : {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}) Pair(&s, 40, k);
                for (int i = 0; i < 8; ++i) {
                    Pair(&s, 10, x + 1 + i);
                    Pair(&s, 20, y + 1 + 8 * next());
                    Pair(&s, 30, 0);
                }
            }
        }
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// Writes the drawing on the first call and returns the same path afterwards, so the benchmarks all
// read one file. Calling it ahead of a timed loop keeps the generation out of the measurement.
const std::string& DrawingPath()
{
    static const std::string path = [] {
        // mkstemp replaces the X's in place, so this has to be a writable array.
        char name[] = "/tmp/quillview-fit-bench-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        const std::string text = DrawingText();
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

// The host's reading of the curves: every group through its curve records.
class Collector : public DL_CreationAdapter {
public:
    void processCodeValuePair(unsigned int code, const std::string& value) override
    {
        if (code == 0)
            curves_.NextEntity();
        else
            curves_.Pair(code, value);
    }
    void addEllipse(const DL_EllipseData& d) override
    {
        const double* n = getExtrusion()->getDirection();
        curves_.Ellipse(d, quillfit::Vec3{n[0], n[1], n[2]});
        records.push_back(curves_.Take());
    }
    void addSpline(const DL_SplineData& d) override
    {
        // A spline arrives over several callbacks, unlike an ellipse, which is taken at once. One
        // still open must be stored before the next begins.
        Finish();
        open_ = true;
        curves_.BeginSpline(d);
    }
    void addControlPoint(const DL_ControlPointData& d) override { curves_.ControlPoint(d); }
    void addKnot(const DL_KnotData& d) override { curves_.Knot(d); }
    void endEntity() override { Finish(); }
    // Stores the pending spline, if there is one. The flag makes repeated calls harmless and keeps
    // endEntity from adding a second record after an ellipse.
    void Finish()
    {
        if (open_) records.push_back(curves_.Take());
        open_ = false;
    }

    std::vector<quillview::CurveRecord> records;

private:
    quillview::CurveEntities curves_;
    bool open_ = false;
};

// The baseline: the adapter's callbacks do nothing, so the extra time in BM_ReadCurves is the cost
// of collecting the records.
void BM_DxflibParse(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        DL_CreationAdapter nothing;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &nothing));
    }
    // The inverted rate is time per curve: an iteration of 200 ms over 100,000 curves reports 2
    // microseconds.
    state.counters["per_curve"] =
        benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_DxflibParse)->Unit(benchmark::kMillisecond);

void BM_ReadCurves(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        Collector c;
        DL_Dxf dxf;
        dxf.in(path, &c);
        c.Finish();
        if (c.records.size() != static_cast<std::size_t>(kRows * kColumns))
            state.SkipWithError("curves lost");
    }
    state.counters["per_curve"] =
        benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadCurves)->Unit(benchmark::kMillisecond);

// Argument: the tolerance in thousandths of a drawing unit. 470 is the
// host's default for this drawing (1e-4 of its diagonal), 8 a thousandth of
// a curve's size.
void BM_FitCurves(benchmark::State& state)
{
    // The curves are read once, before the loop, so only the fitting is timed.
    Collector c;
    DL_Dxf dxf;
    dxf.in(DrawingPath(), &c);
    c.Finish();
    const double tolerance = state.range(0) * 1e-3;
    double pieces = 0.0;
    for (auto _ : state) {
        // Counted afresh in each iteration, because the invariant rate below already multiplies by
        // the number of iterations.
        std::size_t made = 0;
        for (const quillview::CurveRecord& r : c.records) {
            const quillfit::FitResult f = r.isConic ? quillfit::FitConic(r.conic, tolerance)
                                                    : quillfit::FitSpline(r.spline, tolerance);
            if (!f.ok()) state.SkipWithError(quillfit::ReasonText(f.reason));
            made += f.pieces.size();
        }
        pieces = static_cast<double>(made);
    }
    const auto perItem =
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_curve"] =
        benchmark::Counter(static_cast<double>(c.records.size()), perItem);
    state.counters["per_piece"] = benchmark::Counter(pieces, perItem);
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_FitCurves)->Arg(470)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

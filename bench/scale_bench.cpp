// SPDX-License-Identifier: MIT
// quillview at scale: each phase of `quillview render` on generated drawings
// of 10^3 to 10^6 elements, beside dxflib parsing the same file and counting
// its entities. The drawings are written once into the build tree.
//
// Rows (n elements, layout 0 staggered rows, 1 rows sharing x values, 2
// copies of one square at one place, in Build and Wall only: chaining is
// what they are about; 3 the aligned slots as a lean R12 file, layers named
// by the entities alone, 4 the same with a LAYER table):
//   Scale/Check         the pre-check alone, reading the file
//   Scale/Read          quillview's reading (pre-check and dxflib in one pass),
//                       each run paired with DL_Dxf::in of the same file
//                       through an adapter that counts entities
//   Scale/Chain         chaining alone (the joins of every layer)
//   Scale/Build         chaining and the module's objects
//   Scale/Draw          the composites drawn, to glFinish
//   Scale/ReadBack      the framebuffer read back
//   Scale/Png           the PNG written
//   Scale/Wall          the whole `quillview render` process, paired the
//                       same way; its peak RSS, and the read, build and draw
//                       times it reports itself
#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chain/chaining.h"
#include "output/offscreen_context.h"
#include "output/png_writer.h"
#include "output/view_fit.h"
#include "read/dxf_check.h"
#include "read/dxf_reader.h"
#include "scale_drawing.h"
#include "scene/module_api.h"
#include "scene/scene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800, kHeight = 600;

// The layouts by number, and the start of their drawings' file names.
constexpr struct {
    quillbench::SlotLayout how;
    const char* file;
} kLayouts[] = {{quillbench::SlotLayout::Staggered, "slots_staggered_"},
                {quillbench::SlotLayout::Aligned, "slots_aligned_"},
                {quillbench::SlotLayout::Coincident, "squares_coincident_"},
                {quillbench::SlotLayout::Lean, "slots_lean_"},
                {quillbench::SlotLayout::LeanWithLayers, "slots_lean_layers_"}};

std::string DrawingPath(long n, int layout)
{
    if (layout < 0 || layout >= static_cast<int>(std::size(kLayouts))) return std::string();
    const std::string dir = SCALE_DRAWING_DIR;
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + kLayouts[layout].file + std::to_string(n) + ".dxf";
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        const std::string partial = path + ".partial";
        if (!quillbench::WriteSlotDrawing(partial, n, kLayouts[layout].how) ||
            std::rename(partial.c_str(), path.c_str()) != 0)
            return std::string();
    }
    return path;
}

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

class Counter : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData&) override { ++count; }
    void addArc(const DL_ArcData&) override { ++count; }
    void addCircle(const DL_CircleData&) override { ++count; }
    void addPolyline(const DL_PolylineData&) override { ++count; }
    long count = 0;
};

// The module, loaded once, and the drawing and scene of the last size asked
// for (one at a time: a drawing of 10^6 elements holds hundreds of MB).
struct State {
    quillview::ModuleApi api;
    bool loaded = false;
    std::string path;
    quillview::Drawing drawing;
    std::unique_ptr<quillview::Scene> scene;
    quillview::Extent extent;
    double tolerance = 0.0;
    std::unique_ptr<quillview::OffscreenContext> context;

    ~State()
    {
        scene.reset();
        if (loaded) quillview::UnloadModule(&api);
    }

    bool Load(benchmark::State& st)
    {
        std::string error;
        if (!loaded && !quillview::LoadModule(QUILLVIEW_MODULE, &api, &error)) {
            st.SkipWithError(error.c_str());
            return false;
        }
        loaded = true;
        return true;
    }

    bool Drawing(benchmark::State& st, long n, int layout)
    {
        const std::string p = DrawingPath(n, layout);
        if (p.empty()) {
            st.SkipWithError("cannot write the drawing");
            return false;
        }
        if (p == path) return true;
        scene.reset();
        path.clear();
        std::string error;
        if (!quillview::ReadDxf(p, &drawing, &error)) {
            st.SkipWithError(error.c_str());
            return false;
        }
        path = p;
        extent = quillview::DrawingExtent(drawing);
        tolerance = quillview::ChainTolerance(
            std::max(extent.xmax - extent.xmin, extent.ymax - extent.ymin));
        return true;
    }

    bool Scene(benchmark::State& st, long n, int layout)
    {
        if (!Load(st) || !Drawing(st, n, layout)) return false;
        if (scene) return true;
        scene = std::make_unique<quillview::Scene>(api);
        std::string error;
        // Building takes the elements over: it gets a copy.
        quillview::Drawing copy = drawing;
        if (!scene->Build(copy, tolerance, &error)) {
            scene.reset();
            st.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }

    bool Context(benchmark::State& st)
    {
        if (context) return true;
        context = std::make_unique<quillview::OffscreenContext>();
        std::string error;
        if (!context->Create(kWidth, kHeight, &error)) {
            context.reset();
            st.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }

    void View()
    {
        quillview::View view;
        std::string error;
        quillview::FitView(extent, kWidth, kHeight, &view, &error);
        quillview::ApplyView(view);
    }

    // One frame of the scene in the view, finished: what the read-back and
    // PNG rows start from.
    void Frame()
    {
        View();
        glClear(GL_COLOR_BUFFER_BIT);
        scene->Draw();
        context->Resolve();
        glFinish();
    }
};

State& Shared()
{
    static State state;
    return state;
}

void PerElement(benchmark::State& st, long n)
{
    st.counters["elements"] = static_cast<double>(n);
    st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * n);
}

// A measurement and its reference run back to back, in alternating order
// from one iteration to the next, so that both see the same moment of a
// shared machine: a ratio of runs minutes apart says more about the machine
// than about the program. Each callable returns its run's seconds, negative
// if the run failed. Each pair's ratio is kept as a counter (ratio_0,
// ratio_1, ...) for the report to take the spread of; the iteration's time
// is the measurement's, and the reference's mean is a counter.
template <class Measured, class Reference>
void Paired(benchmark::State& st, Measured measured, Reference reference)
{
    std::vector<double> ratios;
    double referenceTotal = 0.0;
    for (auto _ : st) {
        const bool referenceFirst = ratios.size() % 2 == 0;
        const double r0 = referenceFirst ? reference() : 0.0;
        const double m = measured();
        const double r = referenceFirst ? r0 : reference();
        if (m < 0.0 || !(r > 0.0)) {
            st.SkipWithError(m < 0.0 ? "the measured run failed"
                                     : "dxflib could not read the drawing");
            break;
        }
        st.SetIterationTime(m);
        referenceTotal += r;
        ratios.push_back(m / r);
    }
    for (std::size_t i = 0; i < ratios.size(); ++i)
        st.counters["ratio_" + std::to_string(i)] = ratios[i];
    st.counters["reference_seconds"] =
        benchmark::Counter(referenceTotal, benchmark::Counter::kAvgIterations);
}

void Check(benchmark::State& st)
{
    const long n = st.range(0);
    const std::string p = DrawingPath(n, static_cast<int>(st.range(1)));
    for (auto _ : st) {
        std::string error;
        if (!quillview::CheckDxf(p, &error)) st.SkipWithError(error.c_str());
    }
    PerElement(st, n);
}

// dxflib reading the drawing with an adapter that counts entities: seconds,
// negative if it could not.
double DxflibParseSeconds(const std::string& path)
{
    Counter counter;
    DL_Dxf dxf;
    const auto t0 = Clock::now();
    const bool read = dxf.in(path, &counter);
    const double s = Seconds(t0, Clock::now());
    return read ? s : -1.0;
}

// quillview's reading, beside dxflib's parse in the same process.
void Read(benchmark::State& st)
{
    const long n = st.range(0);
    const std::string p = DrawingPath(n, static_cast<int>(st.range(1)));
    Shared().scene.reset();
    Shared().path.clear();
    Shared().drawing = quillview::Drawing{};
    std::string error;
    Paired(
        st,
        [&] {
            quillview::Drawing drawing;
            const auto t0 = Clock::now();
            const bool read = quillview::ReadDxf(p, &drawing, &error);
            const double s = Seconds(t0, Clock::now());
            return read ? s : -1.0;
        },
        [&] { return DxflibParseSeconds(p); });
    if (!error.empty()) st.SkipWithError(error.c_str());
    PerElement(st, n);
}

void Build(benchmark::State& st)
{
    const long n = st.range(0);
    State& s = Shared();
    if (!s.Load(st) || !s.Drawing(st, n, static_cast<int>(st.range(1)))) return;
    s.scene.reset();
    for (auto _ : st) {
        quillview::Scene scene(s.api);
        quillview::Drawing copy = s.drawing;
        std::string error;
        const auto t0 = Clock::now();
        if (!scene.Build(copy, s.tolerance, &error)) st.SkipWithError(error.c_str());
        st.SetIterationTime(Seconds(t0, Clock::now()));
    }
    PerElement(st, n);
}

// Chaining alone, every layer's elements: the part of Build that finds
// the joins.
void Chain(benchmark::State& st)
{
    const long n = st.range(0);
    State& s = Shared();
    if (!s.Drawing(st, n, static_cast<int>(st.range(1)))) return;
    s.scene.reset();
    for (auto _ : st) {
        std::size_t chains = 0;
        const auto t0 = Clock::now();
        for (const quillview::Layer& layer : s.drawing.layers)
            chains += quillview::ChainElements(layer.elements, s.tolerance).size();
        st.SetIterationTime(Seconds(t0, Clock::now()));
        benchmark::DoNotOptimize(chains);
    }
    PerElement(st, n);
}

void Draw(benchmark::State& st)
{
    const long n = st.range(0);
    State& s = Shared();
    if (!s.Context(st) || !s.Scene(st, n, static_cast<int>(st.range(1)))) return;
    s.View();
    for (auto _ : st) {
        glClear(GL_COLOR_BUFFER_BIT);
        s.scene->Draw();
        glFinish();
    }
    PerElement(st, n);
}

void ReadBack(benchmark::State& st)
{
    const long n = st.range(0);
    State& s = Shared();
    if (!s.Context(st) || !s.Scene(st, n, static_cast<int>(st.range(1)))) return;
    s.Frame();
    for (auto _ : st) benchmark::DoNotOptimize(quillview::ReadFramebuffer(kWidth, kHeight));
    PerElement(st, n);
}

void Png(benchmark::State& st)
{
    const long n = st.range(0);
    State& s = Shared();
    if (!s.Context(st) || !s.Scene(st, n, static_cast<int>(st.range(1)))) return;
    s.Frame();
    const std::vector<std::uint8_t> pixels = quillview::ReadFramebuffer(kWidth, kHeight);
    const std::string out = std::string(SCALE_DRAWING_DIR) + "/png_row.png";
    for (auto _ : st) {
        std::string error;
        if (quillview::WritePng(out, kWidth, kHeight, pixels, &error) !=
            quillview::WriteOutcome::kWritten)
            st.SkipWithError(error.c_str());
    }
    PerElement(st, n);
}

// Runs `quillview render` for the Wall rows. A child's peak RSS as wait4
// reports it includes what the child held before exec, which is the
// parent's whole resident set when the parent forks it: the benchmark
// process, holding its drawings, scenes and GL context, is far larger than
// quillview itself. So the runs are forked by a small process started
// before any of that, which answers each request (a drawing) with the exit
// status and the peak RSS of one run.
class Spawner {
public:
    void Start()
    {
        int request[2], answer[2];
        if (pipe(request) != 0 || pipe(answer) != 0) return;
        const pid_t pid = fork();
        if (pid < 0) return;
        if (pid == 0) {
            close(request[1]);
            close(answer[0]);
            Serve(request[0], answer[1]);
            _exit(0);
        }
        close(request[0]);
        close(answer[1]);
        requests_ = request[1];
        answers_ = answer[0];
        pid_ = pid;
    }

    ~Spawner()
    {
        if (pid_ <= 0) return;
        close(requests_);
        close(answers_);
        waitpid(pid_, nullptr, 0);
    }

    // What quillview's own timing line gives for one run (milliseconds;
    // negative when the run wrote none).
    struct Phases {
        double read = -1.0, build = -1.0, draw = -1.0;
    };

    // The run's seconds; negative when it failed or could not be made.
    double Run(const std::string& drawing, long* peakKb, Phases* phases)
    {
        if (pid_ <= 0) return -1.0;
        const std::string line = drawing + "\n";
        const auto t0 = Clock::now();
        if (write(requests_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return -1.0;
        std::string reply;
        char c = 0;
        while (read(answers_, &c, 1) == 1 && c != '\n') reply += c;
        const double seconds = Seconds(t0, Clock::now());
        int status = -1;
        long kb = 0;
        Phases ph;
        if (std::sscanf(reply.c_str(), "%d %ld %lf %lf %lf", &status, &kb, &ph.read, &ph.build,
                        &ph.draw) != 5)
            return -1.0;
        *peakKb = kb;
        *phases = ph;
        return status == 0 ? seconds : -1.0;
    }

private:
    static std::string ReadLine(int fd, bool* ok)
    {
        std::string s;
        char c = 0;
        for (;;) {
            const ssize_t r = read(fd, &c, 1);
            if (r != 1) {
                *ok = false;
                return s;
            }
            if (c == '\n') return s;
            s += c;
        }
    }

    // The phases from the "time" line of quillview's summary.
    static Phases PhasesIn(const std::string& path)
    {
        Phases ph;
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (f == nullptr) return ph;
        char line[512];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            Phases got;
            if (std::sscanf(line, " time read %lf ms, build %lf ms, draw %lf ms", &got.read,
                            &got.build, &got.draw) == 3)
                ph = got;
        }
        std::fclose(f);
        return ph;
    }

    static void Serve(int requests, int answers)
    {
        const std::string out = std::string(SCALE_DRAWING_DIR) + "/wall.png";
        const std::string summary =
            std::string(SCALE_DRAWING_DIR) + "/wall_" + std::to_string(getpid()) + ".txt";
        for (;;) {
            bool ok = true;
            const std::string drawing = ReadLine(requests, &ok);
            if (!ok) break;
            const pid_t pid = fork();
            if (pid == 0) {
                // The summary, with the timing line, into a file.
                const int log = open(summary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (log >= 0) dup2(log, 1);
                execl(QUILLVIEW_EXE, QUILLVIEW_EXE, "render", drawing.c_str(), "-o", out.c_str(),
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = 0;
            rusage usage{};
            const bool waited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
            const int code = waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            const Phases ph = PhasesIn(summary);
            char reply[160];
            const int n = std::snprintf(reply, sizeof reply, "%d %ld %.17g %.17g %.17g\n", code,
                                        waited ? usage.ru_maxrss : 0L, ph.read, ph.build, ph.draw);
            if (write(answers, reply, static_cast<std::size_t>(n)) != n) break;
        }
        std::remove(summary.c_str());
    }

    int requests_ = -1, answers_ = -1;
    pid_t pid_ = -1;
};

Spawner& Runs()
{
    static Spawner spawner;
    return spawner;
}

// The whole program as a user runs it, beside dxflib's parse in this
// process: wall time, and its peak resident set.
void Wall(benchmark::State& st)
{
    const long n = st.range(0);
    const std::string p = DrawingPath(n, static_cast<int>(st.range(1)));
    long peakKb = 0;
    Spawner::Phases total{0.0, 0.0, 0.0};
    long timed = 0;
    Paired(
        st,
        [&] {
            long kb = 0;
            Spawner::Phases ph;
            const double s = Runs().Run(p, &kb, &ph);
            peakKb = std::max(peakKb, kb);
            if (ph.read >= 0.0 && ph.build >= 0.0 && ph.draw >= 0.0) {
                total.read += ph.read;
                total.build += ph.build;
                total.draw += ph.draw;
                ++timed;
            }
            return s;
        },
        [&] { return DxflibParseSeconds(p); });
    st.counters["peak_rss_bytes"] = static_cast<double>(peakKb) * 1024.0;
    // The phases as quillview times them itself, in a fresh process as a
    // user runs it (the Read, Build and Draw rows reuse one warm process).
    if (timed > 0) {
        st.counters["process_read_ms"] = total.read / static_cast<double>(timed);
        st.counters["process_build_ms"] = total.build / static_cast<double>(timed);
        st.counters["process_draw_ms"] = total.draw / static_cast<double>(timed);
    }
    PerElement(st, n);
}

// The layouts a row runs on: every one, or every one but the copies at
// one place.
using Layouts = std::vector<int>;
const Layouts kSlots = {0, 1, 3, 4}, kSlotsAndCopies = {0, 1, 2, 3, 4};

// The largest drawing takes seconds a pass: one pass a repetition there;
// the smaller ones run as often as the minimum time asks.
void Small(benchmark::internal::Benchmark* b, const Layouts& layouts)
{
    for (int layout : layouts)
        for (long n : {1000L, 10000L, 100000L}) b->Args({n, layout});
    b->Unit(benchmark::kMillisecond);
}

void Large(benchmark::internal::Benchmark* b, const Layouts& layouts)
{
    for (int layout : layouts) b->Args({1000000L, layout});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

// A paired row: a fixed number of pairs a repetition, fewer the larger the
// drawing.
void RegisterPaired(const char* name, void (*fn)(benchmark::State&), const Layouts& layouts)
{
    const std::pair<long, int> sizes[] = {{1000, 30}, {10000, 15}, {100000, 6}, {1000000, 2}};
    for (int layout : layouts)
        for (auto [n, pairs] : sizes)
            benchmark::RegisterBenchmark(name, fn)
                ->Args({n, layout})
                ->Iterations(pairs)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}

// The reading first, while this process holds about what quillview holds
// when it reads (no GL context, no drawing): the check's process is forked
// from it, and a fork costs with the size of what it copies. Then each
// phase at the smaller sizes and at 10^6, then the whole program.
void RegisterRows()
{
    RegisterPaired("Scale/Read", &Read, kSlots);
    struct Phase {
        const char* name;
        void (*fn)(benchmark::State&);
        bool manualTime;  // timed by the phase itself, without its set-up
        const Layouts& layouts;
    };
    const Phase phases[] = {{"Scale/Check", &Check, false, kSlots},
                            {"Scale/Chain", &Chain, true, kSlotsAndCopies},
                            {"Scale/Build", &Build, true, kSlotsAndCopies},
                            {"Scale/Draw", &Draw, false, kSlots},
                            {"Scale/ReadBack", &ReadBack, false, kSlots},
                            {"Scale/Png", &Png, false, kSlots}};
    for (const Phase& phase : phases) {
        for (auto apply : {&Small, &Large}) {
            benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(phase.name, phase.fn);
            apply(b, phase.layouts);
            if (phase.manualTime) b->UseManualTime();
        }
    }
    RegisterPaired("Scale/Wall", &Wall, kSlotsAndCopies);
    // One slot (one square) of each layout: the resident set every run has,
    // whatever the drawing.
    for (int layout : kSlotsAndCopies)
        benchmark::RegisterBenchmark("Scale/Wall", &Wall)
            ->Args({4, layout})
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    Runs().Start();
    RegisterRows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

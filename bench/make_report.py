#!/usr/bin/env python3
"""Writes bench/REPORT.md and bench/draw_ratios.png from the JSON results of
the benchmark programs (median of repetitions, each paired with its
reference from the same run).

usage: make_report.py RESULTS_DIR OUT_DIR
RESULTS_DIR holds <program>.json from --benchmark_format=json and, when the
sample host was timed, quillview.json ({"runs": [seconds, ...], "what": "..."}).
"""
import json
import pathlib
import platform
import statistics
import subprocess
import sys

# measurement, reference, target ratio (None: reported only), what it is.
PAIRS = [
    ("BM_CompositeDraw/1000/1", "BM_CompositeDrawReference/1000/1", 1.05,
     "`CCurveCmp::draw`, 1,000 groups x 10 mixed lines and arcs, visible (800 x 600)"),
    ("BM_CompositeDraw/1000/0", "BM_CompositeDrawReference/1000/0", 1.15,
     "the same drawing outside the view (CPU side of the draw path)"),
    ("BM_CompositeBox/1000", "BM_CompositeBoxReference/1000", 1.10,
     "`CCurveCmp::GetBox` of that drawing"),
    ("ArcToPoints/library/10", "ArcToPoints/sincos/10", 1.10, "`ArcToPoints`, 10 points"),
    ("ArcToPoints/library/100", "ArcToPoints/sincos/100", 1.10, "`ArcToPoints`, 100 points"),
    ("ArcToPoints/library/10000", "ArcToPoints/sincos/10000", 1.10,
     "`ArcToPoints`, 10,000 points"),
    ("InvTransformPoint/library", "InvTransformPoint/eigen", 2.0,
     "`InvTransformPoint`, random invertible matrices (half affine)"),
    ("LineHitTriangle/library", "LineHitTriangle/moller_trumbore", None, "`LineHitTriangle`"),
    ("BM_PtOnLine", "BM_PtOnLineInline", None, "`CLine::PtOnLine`"),
    ("BM_PtOnArc", "BM_PtOnArcInline", None, "`CArc::PtOnArc`"),
    ("BM_NormalizeOrdinal", "BM_NormalizeInline", None, "`Normalize` through the ordinal table"),
    ("BM_PtDistanceOrdinal", "BM_PtDistanceInline", None,
     "`PtDistance` through the ordinal table"),
    ("BM_DrawElements", "BM_DrawDirectStream", None,
     "`CLine::draw` and `CArc::draw` of 10,000 each, one by one"),
]

REFERENCES = {
    "BM_CompositeDrawReference/1000/1": "the identical call stream issued directly, precomputed",
    "BM_CompositeDrawReference/1000/0": "the same precomputed stream, also outside the view",
    "BM_CompositeBoxReference/1000": "the same vertices by the turn rule, extremes inline, view read once",
    "ArcToPoints/sincos/10": "a bare sin/cos loop writing the same points",
    "ArcToPoints/sincos/100": "a bare sin/cos loop writing the same points",
    "ArcToPoints/sincos/10000": "a bare sin/cos loop writing the same points",
    "InvTransformPoint/eigen": "Eigen `Matrix4d::inverse()`, then the same transform",
    "LineHitTriangle/moller_trumbore": "a Moller-Trumbore test on the same lines and triangles",
    "BM_PtOnLineInline": "the same arithmetic inline",
    "BM_PtOnArcInline": "the same arithmetic inline",
    "BM_NormalizeInline": "the same arithmetic inline",
    "BM_PtDistanceInline": "the same arithmetic inline",
    "BM_DrawDirectStream": "the same call stream issued directly, precomputed",
}


def load(results):
    medians, counters, context = {}, {}, {}
    for path in sorted(results.glob("*.json")):
        if path.name == "quillview.json":
            continue
        data = json.loads(path.read_text())
        context.update({k: v for k, v in data.get("context", {}).items() if isinstance(v, str)})
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            medians[name] = (b["real_time"], b["time_unit"])
            counters[name] = {k: v for k, v in b.items() if isinstance(v, (int, float))}
    return medians, counters, context


def fmt_time(value, unit):
    return f"{value:.4g} {unit}"


def machine_line(context):
    cpu = ""
    try:
        for line in subprocess.run(["lscpu"], capture_output=True, text=True).stdout.splitlines():
            if line.startswith("Model name:"):
                cpu = line.split(":", 1)[1].strip()
    except OSError:
        pass
    cores = subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()
    return f"{cpu or platform.processor()}, {cores} cores, {platform.system()} {platform.release()}"


def plot(medians, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    sizes = [10, 100, 1000, 10000]
    fig, ax = plt.subplots(figsize=(7, 4.2), dpi=110)
    for visible, label in ((1, "visible"), (0, "outside the view")):
        xs, ys = [], []
        for n in sizes:
            m = medians.get(f"BM_CompositeDraw/{n}/{visible}")
            r = medians.get(f"BM_CompositeDrawReference/{n}/{visible}")
            if m and r:
                xs.append(n * 10)
                ys.append(m[0] / r[0])
        ax.plot(xs, ys, marker="o", label=label)
    ax.axhline(1.05, color="tab:blue", linestyle=":", linewidth=1, label="target, visible (1.05)")
    ax.axhline(1.15, color="tab:orange", linestyle=":", linewidth=1, label="target, outside (1.15)")
    ax.axhline(1.0, color="grey", linewidth=0.8)
    ax.set_xscale("log")
    ax.set_xlabel("elements in the drawing")
    ax.set_ylabel("CCurveCmp::draw / direct call stream")
    ax.set_title("Draw path overhead by drawing size (medians)")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out)


def main():
    results, out_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    medians, counters, context = load(results)
    lines = ["# Benchmark report", "",
             "Written by `bash scripts/bench-report.sh` from one run of every benchmark "
             "(Release build, repetitions with random interleaving, medians). Each measurement "
             "is paired with its reference from the same run; absolute times are context, "
             "the ratios are the results.", "",
             f"- Machine: {machine_line(context)}",
             f"- Renderer: {context.get('gl_renderer', 'unknown')} "
             f"({context.get('gl_version', '')})",
             f"- Run: {context.get('date', '')}", "",
             "| measurement | reference in the same run | median | reference median | ratio | target | met |",
             "|---|---|---|---|---|---|---|"]
    for name, ref, target, what in PAIRS:
        if name not in medians or ref not in medians:
            lines.append(f"| {what} | {REFERENCES[ref]} | not run | | | | |")
            continue
        m, r = medians[name], medians[ref]
        ratio = m[0] / r[0]
        met = "report" if target is None else ("yes" if ratio <= target else "no")
        lines.append(f"| {what} | {REFERENCES[ref]} | {fmt_time(*m)} | {fmt_time(*r)} | "
                     f"{ratio:.3f} | {'-' if target is None else f'<= {target}'} | {met} |")
    mem = counters.get("BM_DrawingMemory/iterations:1")
    if mem:
        ratio = mem["ratio"]
        lines.append(f"| resident memory of a drawing of 100,000 elements | the objects' sizes plus "
                     f"one list node each | {mem['resident_bytes'] / 1e6:.2f} MB | "
                     f"{mem['object_bytes'] / 1e6:.2f} MB | {ratio:.3f} | <= 1.2 | "
                     f"{'yes' if ratio <= 1.2 else 'no'} |")

    lines += ["", "## Draw path by drawing size", "", "![draw-path ratios](draw_ratios.png)", "",
              "| groups | elements | visible: ratio | outside: ratio |", "|---|---|---|---|"]
    for n in (10, 100, 1000, 10000):
        cells = []
        for visible in (1, 0):
            m = medians.get(f"BM_CompositeDraw/{n}/{visible}")
            r = medians.get(f"BM_CompositeDrawReference/{n}/{visible}")
            cells.append(f"{m[0] / r[0]:.3f}" if m and r else "-")
        lines.append(f"| {n} | {n * 10} | {cells[0]} | {cells[1]} |")

    qv = results / "quillview.json"
    if qv.exists():
        data = json.loads(qv.read_text())
        runs = data["runs"]
        lines += ["", "## Sample host", "",
                  f"`{data['what']}`: median {statistics.median(runs):.3f} s over {len(runs)} runs "
                  f"(load, read, chain, draw, read back, write the PNG)."]

    notes = out_dir / "REPORT-notes.md"
    if notes.exists():
        lines += ["", notes.read_text().strip()]
    (out_dir / "REPORT.md").write_text("\n".join(lines) + "\n")
    plot(medians, out_dir / "draw_ratios.png")


if __name__ == "__main__":
    main()

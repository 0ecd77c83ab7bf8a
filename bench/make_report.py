#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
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
import re
import statistics
import subprocess
import sys

# measurement, reference, target ratio (None: reported only), what it is.
PAIRS = [
    ("BM_CompositeDraw/1000/1", "BM_CompositeDrawReference/1000/1", 1.05,
     "`CCurveCmp::draw`, 1,000 groups x 10 mixed lines and arcs, visible (800 x 600)"),
    ("BM_CompositeDraw/1000/0", "BM_CompositeDrawReference/1000/0", 1.15,
     "the same drawing outside the view (CPU side of the draw path)"),
    ("BM_CompositeDraw/10000/1", "BM_CompositeDrawReference/10000/1", 1.05,
     "`CCurveCmp::draw`, 10,000 groups (100,000 elements), visible"),
    ("BM_CompositeDraw/100000/1", "BM_CompositeDrawReference/100000/1", 1.05,
     "`CCurveCmp::draw`, 100,000 groups (1,000,000 elements), visible"),
    ("BM_CompositeDraw/10000/1", "BM_CompositeDrawVbo/10000/1", None,
     "`CCurveCmp::draw`, 100,000 elements, against retained geometry"),
    ("BM_CompositeDraw/100000/1", "BM_CompositeDrawVbo/100000/1", None,
     "`CCurveCmp::draw`, 1,000,000 elements, against retained geometry"),
    ("BM_CompositeBox/1000", "BM_CompositeBoxReference/1000", 1.05,
     "`CCurveCmp::GetBox` of that drawing"),
    ("BM_CompositeBox/1000", "BM_CompositeBoxWalkReference/1000", None,
     "`CCurveCmp::GetBox`, against a walk over the same objects"),
    ("ArcToPoints/library/10", "ArcToPoints/whole/10", 1.10, "`ArcToPoints`, 10 points"),
    ("ArcToPoints/library/100", "ArcToPoints/whole/100", 1.10, "`ArcToPoints`, 100 points"),
    ("ArcToPoints/library/10000", "ArcToPoints/whole/10000", 1.10,
     "`ArcToPoints`, 10,000 points"),
    ("ArcToPoints/library/10", "ArcToPoints/sincos/10", None,
     "`ArcToPoints`, 10 points, against a loop handed its count and step"),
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
    ("sin/library/range:0", "sin/glibc/range:0", 1.5, "sine, x in (-10, 10)"),
    ("sin/library/range:1", "sin/glibc/range:1", 1.5, "sine, x in (-1e6, 1e6)"),
    ("sin/library/range:2", "sin/glibc/range:2", 1.5, "sine, any finite double"),
    ("cos/library/range:0", "cos/glibc/range:0", 1.5, "cosine, x in (-10, 10)"),
    ("cos/library/range:1", "cos/glibc/range:1", 1.5, "cosine, x in (-1e6, 1e6)"),
    ("cos/library/range:2", "cos/glibc/range:2", 1.5, "cosine, any finite double"),
    ("sincos/library", "sincos/glibc", 1.5, "sine and cosine of one angle, x in (-10, 10)"),
    ("acos/library", "acos/glibc", 1.5, "arc cosine, -1 < x < 1"),
    ("atan2/library", "atan2/glibc", 1.5, "arc tangent of y/x, both in (-1000, 1000)"),
]

REFERENCES = {
    "BM_CompositeDrawReference/1000/1": "the identical call stream issued directly, precomputed",
    "BM_CompositeDrawReference/1000/0": "the same precomputed stream, also outside the view",
    "BM_CompositeBoxReference/1000": "the same vertices by the turn rule, extremes inline, view read once",
    "BM_CompositeBoxWalkReference/1000": "the same arithmetic reading the composite's own groups and members in their lists",
    "BM_CompositeDrawReference/10000/1": "the identical call stream issued directly, precomputed",
    "BM_CompositeDrawReference/100000/1": "the identical call stream issued directly, precomputed",
    "BM_CompositeDrawVbo/10000/1": "the same vertices as line pairs, one `glDrawArrays` from a VBO",
    "BM_CompositeDrawVbo/100000/1": "the same vertices as line pairs, one `glDrawArrays` from a VBO",
    "ArcToPoints/whole/10": "a loop doing the whole work: arc cosine, quotient and floor, allocation, the same cos and sin",
    "ArcToPoints/whole/100": "a loop doing the whole work: arc cosine, quotient and floor, allocation, the same cos and sin",
    "ArcToPoints/whole/10000": "a loop doing the whole work: arc cosine, quotient and floor, allocation, the same cos and sin",
    "ArcToPoints/sincos/10": "a bare loop of the same cos and sin writing the same points, count and step given",
    "InvTransformPoint/eigen": "Eigen `Matrix4d::inverse()`, then the same transform",
    "LineHitTriangle/moller_trumbore": "a Moller-Trumbore test on the same lines and triangles",
    "BM_PtOnLineInline": "the same arithmetic inline",
    "BM_PtOnArcInline": "the same arithmetic inline",
    "BM_NormalizeInline": "the same arithmetic inline",
    "BM_PtDistanceInline": "the same arithmetic inline",
    "BM_DrawDirectStream": "the same call stream issued directly, precomputed",
    "sin/glibc/range:0": "glibc's `sin`, same arguments",
    "sin/glibc/range:1": "glibc's `sin`, same arguments",
    "sin/glibc/range:2": "glibc's `sin`, same arguments",
    "cos/glibc/range:0": "glibc's `cos`, same arguments",
    "cos/glibc/range:1": "glibc's `cos`, same arguments",
    "cos/glibc/range:2": "glibc's `cos`, same arguments",
    "sincos/glibc": "glibc's `sin` and `cos` of one argument (one `sincos` call)",
    "acos/glibc": "glibc's `acos`, same arguments",
    "atan2/glibc": "glibc's `atan2`, same arguments",
}


def short(name):
    """The row's name without Google Benchmark's iteration and timing tags."""
    return re.sub(r"/iterations:\d+", "", name).replace("/manual_time", "")


def load(results):
    """Medians, counters, per-repetition times (by repetition index), the
    ratios of rows that pair each run with its reference (the ratio_<i>
    counters of every repetition), the run's context, and each repetition's
    counters (by repetition index), by benchmark name."""
    medians, counters, reps, pairs, context, rep_counters = {}, {}, {}, {}, {}, {}
    for path in sorted(results.glob("*.json")):
        if path.name == "quillview.json":
            continue
        data = json.loads(path.read_text())
        context.update({k: v for k, v in data.get("context", {}).items() if isinstance(v, str)})
        for b in data.get("benchmarks", []):
            name = short(b.get("run_name", b["name"]))
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") != "median":
                    continue
                medians[name] = (b["real_time"], b["time_unit"])
                counters[name] = {k: v for k, v in b.items() if isinstance(v, (int, float))}
                continue
            reps.setdefault(name, {})[b.get("repetition_index", 0)] = b["real_time"]
            rep_counters.setdefault(name, {})[b.get("repetition_index", 0)] = {
                k: v for k, v in b.items() if isinstance(v, (int, float))}
            pairs.setdefault(name, []).extend(
                v for k, v in b.items() if k.startswith("ratio_") and isinstance(v, (int, float)))
            counters.setdefault(name, {k: v for k, v in b.items() if isinstance(v, (int, float))})
            medians.setdefault(name, (b["real_time"], b["time_unit"]))
    return medians, counters, reps, pairs, context, rep_counters


def quartiles(values):
    values = sorted(values)
    if len(values) < 4:
        return values[0], values[-1]
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def ratio_row(name, ref, target, reps):
    """Median ratio of the repetitions paired by index, its interquartile
    range, and whether the whole range is on one side of the target."""
    m, r = reps.get(name, {}), reps.get(ref, {})
    ratios = [m[i] / r[i] for i in sorted(set(m) & set(r)) if r[i] > 0]
    if not ratios:
        return None
    median = statistics.median(ratios)
    lo, hi = quartiles(ratios)
    if target is None:
        met = "report"
    elif hi <= target:
        met = "yes"
    elif lo > target:
        met = "no"
    else:
        met = "undecided: the spread straddles the target"
    return median, lo, hi, len(ratios), met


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

    sizes = [10, 100, 1000, 10000, 100000]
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


SCALE_SIZES = (1000, 10000, 100000, 1000000)
# By number as scale_bench writes them: (layout, title, the rows it runs).
SCALE_LAYOUTS = (
    (0, "slots on a grid, each row shifted (dxflib, AC1015)"),
    (1, "slots on a grid whose rows share x values (dxflib, AC1015)"),
    (2, "copies of one square at one place (dxflib, AC1015; build and wall only)"),
    (3, "lean R12: the aligned slots as LINE and ARC with only the layer, points and angles, "
        "integer coordinates, no header and no TABLES section"),
    (4, "lean R12 with a LAYER table naming the four layers"),
)
SCALE_TARGETS = {"read": 1.15, "build_ns": 1000.0, "wall": 1.5, "rss": 250.0, "growth": 1.15}
SCALE_PHASES = ("Check", "Read", "Chain", "Build", "Draw", "ReadBack", "Png", "Wall")


def ms(medians, name):
    m = medians.get(name)
    if not m:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[m[1]]
    return m[0] * scale


def pair_verdict(ratios, target):
    """Median and interquartile range of a paired row's ratios, and whether
    the whole range is on one side of the target."""
    if not ratios:
        return None
    median = statistics.median(ratios)
    lo, hi = quartiles(ratios)
    if target is None:
        return median, lo, hi, "report"
    return median, lo, hi, "met" if hi <= target else "not met" if lo > target else "undecided"


def growth(reps, phase, layout):
    """Per-element time at 10^6 over that at 10^5, repetition by
    repetition: median, quartiles and verdict against the flatness target."""
    a, b = reps.get(f"Scale/{phase}/100000/{layout}", {}), reps.get(f"Scale/{phase}/1000000/{layout}", {})
    ratios = [(b[i] / 1e6) / (a[i] / 1e5) for i in sorted(set(a) & set(b)) if a[i] > 0]
    return pair_verdict(ratios, SCALE_TARGETS["growth"])


def process_growth(rep_counters, layout):
    """quillview's own build time in a fresh process (the Wall rows'
    process_build_ms), per element at 10^6 over 10^5, repetition by
    repetition."""
    a = rep_counters.get(f"Scale/Wall/100000/{layout}", {})
    b = rep_counters.get(f"Scale/Wall/1000000/{layout}", {})
    ratios = [(b[i]["process_build_ms"] / 1e6) / (a[i]["process_build_ms"] / 1e5)
              for i in sorted(set(a) & set(b))
              if a[i].get("process_build_ms", 0) > 0 and "process_build_ms" in b[i]]
    return pair_verdict(ratios, SCALE_TARGETS["growth"])


def fmt_verdict(row, count=None):
    if row is None:
        return "-"
    median, lo, hi, met = row
    tail = f", {count} pairs" if count else ""
    return f"{median:.2f} ({lo:.2f}-{hi:.2f}{tail}) {met}"


def scale_section(medians, counters, pairs, reps, rep_counters):
    """quillview's phases at scale, per element, beside dxflib's parse."""
    if not any(k.startswith("Scale/") for k in medians):
        return []
    t_ = SCALE_TARGETS
    out = ["", "## quillview at scale", "",
           "`scale_bench`: generated drawings of closed slots (two lines and two arcs each) over "
           "four layers, or copies of one square at one place, written into the build tree: three "
           "layouts by dxflib (AC1015: a header, a layer table, handles, subclass markers, one "
           "value a line with decimals) and two as lean R12 writers (CAM programs, scripts, old "
           "writers) put them, by the project's own generator. Times are medians per element; "
           "`read` is quillview's reading (the pre-check and dxflib's parse of the checked text), "
           "beside dxflib parsing the same file and counting its entities. `wall` is the whole "
           "`quillview render` process, peak RSS its resident high-water mark (from `wait4`) "
           "less that of a four-element drawing of the same layout. The read and wall rows run "
           "each measurement and dxflib's parse back to back, in alternating order, as one pair; "
           "their ratio is the median of the pairs' ratios with its interquartile range (and the "
           "number of pairs), and a range that straddles the target is undecided. Growth is the "
           "per-element time at 10^6 over that at 10^5, repetition by repetition. `chain` is the "
           "chaining alone (a part of `build`); the read, chain, build and draw rows run in one "
           "process that reuses its heap from one run to the next. `build in the process` is "
           "the build as quillview times it in the wall rows' fresh processes, as a user runs "
           "it, where every page it writes is new.", "",
           f"Targets: read <= {t_['read']} x dxflib; build <= 1 us per element; wall at 10^6 <= "
           f"{t_['wall']} x dxflib; peak RSS <= {t_['rss']:.0f} bytes per element at 10^6; "
           f"per-element time from 10^5 to 10^6 grows at most {t_['growth']} x.", ""]
    summary = []
    for layout, what in SCALE_LAYOUTS:
        base = counters.get(f"Scale/Wall/4/{layout}", counters.get("Scale/Wall/4/0", {})).get(
            "peak_rss_bytes")
        rows = []
        for n in SCALE_SIZES:
            key = f"{n}/{layout}"
            t = {p: ms(medians, f"Scale/{p}/{key}") for p in SCALE_PHASES}
            if all(v is None for v in t.values()):
                continue
            ref = None
            for phase in ("Read", "Wall"):
                ref = counters.get(f"Scale/{phase}/{key}", {}).get("reference_seconds")
                if ref is not None:
                    break
            t["DxflibParse"] = None if ref is None else ref * 1e3

            def per(v):
                return "-" if v is None else f"{v * 1e6 / n:.3g} ns"

            def rel(phase, target):
                ratios = pairs.get(f"Scale/{phase}/{key}", [])
                row = pair_verdict(ratios, target)
                if row is None:
                    return "-"
                if target is None:
                    return f"{row[0]:.2f} ({row[1]:.2f}-{row[2]:.2f}, {len(ratios)} pairs)"
                return fmt_verdict(row, len(ratios))

            build = "-" if t["Build"] is None else (
                f"{t['Build'] * 1e6 / n:.3g} ns "
                f"({'met' if t['Build'] * 1e6 / n <= t_['build_ns'] else 'not met'})")
            wall_rel = rel("Wall", t_["wall"] if n == 1000000 else None)
            pb = counters.get(f"Scale/Wall/{key}", {}).get("process_build_ms")
            process_build = "-" if pb is None else f"{pb * 1e6 / n:.3g} ns"
            rss = counters.get(f"Scale/Wall/{key}", {}).get("peak_rss_bytes")
            if rss is None or base is None:
                rss_cell = "-"
            else:
                b = (rss - base) / n
                rss_cell = f"{b:.0f} B/element ({rss / 1e6:.0f} MB)"
                if n == 1000000:
                    rss_cell += f" ({'met' if b <= t_['rss'] else 'not met'})"
            rows.append(f"| {n:,} | {per(t['DxflibParse'])} | {per(t['Check'])} | {per(t['Read'])} | "
                        f"{rel('Read', t_['read'])} | {per(t['Chain'])} | {build} | "
                        f"{process_build} | {per(t['Draw'])} | "
                        f"{per(t['ReadBack'])} | {per(t['Png'])} | {per(t['Wall'])} | {wall_rel} | "
                        f"{rss_cell} |")
        if not rows:
            continue
        out += [f"### {layout}: {what}", "",
                "| elements | dxflib parse | check alone | read | read / dxflib | chain | build | "
                "build in the process | draw | read back | PNG | wall | wall / dxflib | "
                "peak RSS above four elements |",
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"] + rows
        grow = {p: growth(reps, p, layout) for p in ("Read", "Chain", "Build", "Draw", "Wall")}
        grow["Build in the process"] = process_growth(rep_counters, layout)
        grown = [f"{p.lower()} {fmt_verdict(g)}" for p, g in grow.items() if g is not None]
        out += [""] + (["Growth from 10^5 to 10^6 per element: " + "; ".join(grown) + ".", ""]
                       if grown else [])
        if base is not None:
            out.append(f"Four-element drawing: peak RSS {base / 1e6:.0f} MB (the module, the GL "
                       "context).")
            out.append("")
        key = f"1000000/{layout}"
        wall = pair_verdict(pairs.get(f"Scale/Wall/{key}", []), t_["wall"])
        read = pair_verdict(pairs.get(f"Scale/Read/{key}", []), t_["read"])
        bt = ms(medians, f"Scale/Build/{key}")
        rss = counters.get(f"Scale/Wall/{key}", {}).get("peak_rss_bytes")
        rss_b = None if rss is None or base is None else (rss - base) / 1e6
        summary.append(
            f"| {layout} | {fmt_verdict(read)} | {fmt_verdict(wall)} | "
            + ("-" if rss_b is None else
               f"{rss_b:.0f} B ({'met' if rss_b <= t_['rss'] else 'not met'})")
            + " | " + ("-" if bt is None else
                       f"{bt * 1e6 / 1e6:.0f} ns "
                       f"({'met' if bt * 1e6 / 1e6 <= t_['build_ns'] else 'not met'})")
            + " | " + " | ".join(fmt_verdict(grow[p]) for p in
                                 ("Read", "Build", "Build in the process", "Draw", "Wall"))
            + " |")
    if summary:
        out += ["### Every layout against its targets at 10^6", "",
                "| layout | read / dxflib | wall / dxflib | peak RSS an element | build an element | "
                "growth: read | build | build in the process | draw | wall |",
                "|---|---|---|---|---|---|---|---|---|---|"] + summary
    return out


def main():
    results, out_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    medians, counters, reps, pairs, context, rep_counters = load(results)
    lines = ["# Benchmark report", "",
             "Written by `bash scripts/bench-report.sh` from one run of every benchmark "
             "(Release build, repetitions with random interleaving, medians). Each measurement "
             "is paired with its reference from the same run; absolute times are context, "
             "the ratios are the results.", "",
             f"- Machine: {machine_line(context)}",
             f"- Renderer: {context.get('gl_renderer', 'unknown')} "
             f"({context.get('gl_version', '')})",
             f"- Run: {context.get('date', '')}", "",
             "The ratio is the median of the repetitions' ratios (repetition i of the "
             "measurement over repetition i of its reference); beside it the interquartile "
             "range of those ratios. A row is met when the whole range is within the target, "
             "not met when the whole range is above it, and undecided when the range "
             "straddles it.", "",
             "| measurement | reference in the same run | median | reference median | ratio | "
             "spread (IQR) | reps | target | met |",
             "|---|---|---|---|---|---|---|---|---|"]
    for name, ref, target, what in PAIRS:
        row = ratio_row(name, ref, target, reps)
        if name not in medians or ref not in medians or row is None:
            lines.append(f"| {what} | {REFERENCES[ref]} | not run | | | | | | |")
            continue
        m, r = medians[name], medians[ref]
        ratio, lo, hi, n, met = row
        lines.append(f"| {what} | {REFERENCES[ref]} | {fmt_time(*m)} | {fmt_time(*r)} | "
                     f"{ratio:.3f} | {lo:.3f} - {hi:.3f} | {n} | "
                     f"{'-' if target is None else f'<= {target}'} | {met} |")
    mem = counters.get("BM_DrawingMemory")
    if mem:
        ratio = mem["ratio"]
        lines.append(f"| resident memory of a drawing of 100,000 elements | the objects' sizes plus "
                     f"one list node each | {mem['resident_bytes'] / 1e6:.2f} MB | "
                     f"{mem['object_bytes'] / 1e6:.2f} MB | {ratio:.3f} | <= 1.2 | "
                     f"{'yes' if ratio <= 1.2 else 'no'} |")

    lines += ["", "## Draw path by drawing size", "", "![draw-path ratios](draw_ratios.png)", "",
              "| groups | elements | visible: ratio | outside: ratio |", "|---|---|---|---|"]
    for n in (10, 100, 1000, 10000, 100000):
        cells = []
        for visible in (1, 0):
            m = medians.get(f"BM_CompositeDraw/{n}/{visible}")
            r = medians.get(f"BM_CompositeDrawReference/{n}/{visible}")
            cells.append(f"{m[0] / r[0]:.3f}" if m and r else "-")
        lines.append(f"| {n} | {n * 10} | {cells[0]} | {cells[1]} |")

    lines += scale_section(medians, counters, pairs, reps, rep_counters)

    qv = results / "quillview.json"
    if qv.exists():
        data = json.loads(qv.read_text())
        runs = data["runs"]
        lines += ["", "## Sample host", "",
                  f"`{data['what']}`: median {statistics.median(runs):.3f} s over {len(runs)} runs "
                  f"(load, read, chain, draw, read back, write the PNG)."]

    fit_rows = [("BM_DxflibParse", "dxflib's parse of the file, nothing kept"),
                ("BM_ReadCurves", "the parse with the host's curve records"),
                ("BM_FitCurves/470", "fitting at the host's default tolerance (1e-4 of the diagonal, 0.47)"),
                ("BM_FitCurves/8", "fitting at a thousandth of a curve's size (0.008)")]
    if any(name in medians for name, _ in fit_rows):
        lines += ["", "## Curve fitting at scale", "",
                  "A drawing of 50,000 ellipses and 50,000 cubic splines, each about 8 units across "
                  "(`fit_bench`).", "",
                  "| step | median | per curve | per piece | pieces |", "|---|---|---|---|---|"]
        for name, what in fit_rows:
            if name not in medians:
                continue
            c = counters.get(name, {})
            per_curve = f"{c['per_curve'] * 1e6:.3g} us" if "per_curve" in c else "-"
            per_piece = f"{c['per_piece'] * 1e6:.3g} us" if "per_piece" in c else "-"
            pieces = f"{c['pieces']:.0f}" if "pieces" in c else "-"
            lines.append(f"| {what} | {fmt_time(*medians[name])} | {per_curve} | {per_piece} | {pieces} |")

    notes = out_dir / "REPORT-notes.md"
    if notes.exists():
        lines += ["", notes.read_text().strip()]
    (out_dir / "REPORT.md").write_text("\n".join(lines) + "\n")
    plot(medians, out_dir / "draw_ratios.png")


if __name__ == "__main__":
    main()

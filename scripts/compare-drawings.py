#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Measures quillview's pictures of real drawings against an independent
# renderer (the drawing add-on of Debian's python3-ezdxf with matplotlib,
# used as a black box through its public API). A measurement, not a test.
#
# Each drawing is rendered by both into the same world rectangle: the union
# of quillview's box of the whole drawing and ezdxf's extents of its model
# space, 3 % of its larger side free around it and 5 % more, as quillview
# fits a drawing. Every drawing both render gets two short lines at opposite
# corners of that frame (layer COMPARE_DRAWINGS_ANCHOR), so that quillview's
# own fit is the common view whatever it draws (its summary's box is checked
# against the frame); their pixels, away from the drawing, are left out of
# both pictures and their length out of both lengths. Besides the whole
# drawing, four drawings derived from it are rendered by both, so that each
# kind of pixel is counted apart (entities left out everywhere, in blocks
# too; block references kept, so that what their blocks keep is drawn where
# it stands):
#
#   geometry  no TEXT, MTEXT, ATTRIB, ATTDEF, HATCH, POINT, SOLID, TRACE,
#             WIPEOUT, and polylines without their widths (centrelines)
#   fill      only SOLID, TRACE, solid and gradient HATCH, polylines with a
#             width (start, end or constant)
#   point     only POINT
#   pattern   only HATCH with a pattern
#
# A pixel is lit where it differs from the image's border colour (black in
# both) by more than LIT in a channel: low, so that an anti-aliased line of
# a dark colour (ACI 136 is 0.3 at full cover) still lights the pixels it
# shares between two rows. Per drawing and in total it reports:
#
#   refused   quillview's exit status 2 on a drawing ezdxf opens
#   blank     quillview's whole picture has no lit pixel, ezdxf's has some
#   geometry  the share of ezdxf's geometry pixels with a quillview
#             geometry pixel within 2 px (ez<-qv), and the converse (qv<-ez)
#   fill      the share of ezdxf's fill pixels with a quillview pixel of the
#             fill drawing within 1 px (an outline alone does not cover a
#             fill wider than 2 px)
#   point     ... of ezdxf's point pixels, within 2 px
#   pattern   ... of ezdxf's hatch-pattern pixels, within 2 px
#   length    the length quillview draws over the length ezdxf draws, of
#             the geometry drawing, both measured alike: the distinct
#             segments in x-y of what ezdxf's front end hands its back end,
#             for quillview of the LINE and ARC drawing `quillview convert`
#             writes of what it draws, for ezdxf of the drawing itself; paths
#             flattened to a thousandth of a pixel, solid line types, each
#             segment counted once however often it is drawn (the shared
#             edges of a mesh or of 3DFACEs)
#
# Totals pool the pixels of every drawing of a set but those ezdxf reads
# only by repairing them with errors (its recover module, values it could
# not read), whose pictures are no reference; coverage is also given as the
# mean over the drawings that have such pixels. The length total is the
# mean of the drawings' shares, each at most 100 % so that an excess in one
# drawing does not hide a shortfall in another (units differ from drawing to
# drawing); the pooled length is given too. Each set ends with its largest
# gaps, each with what quillview's summary says it left out.
#
# usage: scripts/compare-drawings.py QUILLVIEW CORPUS_DIR [MANIFEST.tsv]
#            [--set tuning|held-out|supplement|all] [--only NAME]... [--size WxH]
#            [--jobs N] [--keep DIR] [--markdown FILE] [--json FILE]
#   MANIFEST.tsv defaults to scripts/real-drawings.tsv; CORPUS_DIR holds
#   the files it names (scripts/fetch-real-drawings.sh writes them).
#   Needs python3-ezdxf and python3-matplotlib.
import argparse
import hashlib
import json
import math
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np

TEXT = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}
# References and containers: kept in every derived drawing.
STRUCTURE = {"INSERT", "DIMENSION", "ACAD_TABLE", "BLOCK", "ENDBLK", "SEQEND",
             "SECTION", "ENDSEC", "EOF"}
KINDS = ("geometry", "fill", "point", "pattern")
RADIUS = {"geometry": 2, "fill": 1, "point": 2, "pattern": 2}
# Two short lines at opposite corners of a frame around the drawing, added to
# every drawing both render: quillview's fit of them is the common view
# whatever else it draws (dots alone, a fill alone), and their pixels, away
# from the drawing, are left out of both pictures.
ANCHOR_LAYER = "COMPARE_DRAWINGS_ANCHOR"
LIT = 0.05
ANCHOR_MARGIN = 0.03  # of the drawing's larger side, each way
ANCHOR_LENGTH = 4  # pixels
ANCHOR_MASK = 6  # pixels around an anchor left out
# tuning: its failures may be looked at; held-out: only for the figures;
# supplement: drawings of a writer tried before, kept for their fills and
# hatches (few drawings of writers not tried hold any), reported apart.
SETS = ("tuning", "held-out", "supplement")


class Failure(Exception):
    pass


# ---------------------------------------------------------------- the files

def read_pairs(path):
    """The file's group-code pairs as (code, value) of raw lines."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if len(lines) % 2:
        lines.append(b"")
    return [(lines[i], lines[i + 1]) for i in range(0, len(lines), 2)]


def chunks(pairs):
    """The pairs cut at each code 0: [(name, [pairs])]; the part before the
    first code 0 (normally nothing) under the name ''."""
    out = [("", [])]
    for code, value in pairs:
        if code.strip() == b"0":
            out.append((value.strip().decode("latin-1").upper(), []))
        out[-1][1].append((code, value))
    return out


def hatch_is_solid(pairs):
    """A HATCH fills when its solid flag (70) is 1 or it holds a gradient."""
    for code, value in pairs:
        c = code.strip()
        if c == b"70":
            try:
                if int(value.strip()) == 1:
                    return True
            except ValueError:
                pass
            break
    return any(code.strip() == b"450" for code, _ in pairs)


def width_codes(name):
    return {b"40", b"41", b"43"} if name == "LWPOLYLINE" else {b"40", b"41"}


def has_width(name, pairs):
    for code, value in pairs:
        if code.strip() in width_codes(name):
            try:
                if float(value.strip().replace(b",", b".")) != 0:
                    return True
            except ValueError:
                pass
    return False


def anchor_pairs(anchors):
    out = []
    for (x0, y0), (x1, y1) in anchors:
        out += [(b"0", b"LINE"), (b"100", b"AcDbEntity"), (b"8", ANCHOR_LAYER.encode()),
                (b"62", b"7"), (b"100", b"AcDbLine")]
        for code, v in ((b"10", x0), (b"20", y0), (b"30", 0.0),
                        (b"11", x1), (b"21", y1), (b"31", 0.0)):
            out.append((code, repr(float(v)).encode()))
    return out


def derive(src, dst, kind, anchors):
    """Writes the drawing of one kind of pixel (the table above), with the
    anchors at the end of its ENTITIES section."""
    out = []
    section = None
    anchored = False
    items = chunks(read_pairs(src))
    i = 0
    while i < len(items):
        name, pairs = items[i]
        if name == "SECTION":
            section = next((v.strip().decode("latin-1").upper() for c, v in pairs
                            if c.strip() == b"2"), None)
        if name == "ENDSEC" and section == "ENTITIES" and not anchored:
            out += anchor_pairs(anchors)
            anchored = True
        if name == "EOF" and not anchored:
            out += [(b"0", b"SECTION"), (b"2", b"ENTITIES")] + anchor_pairs(anchors)
            out += [(b"0", b"ENDSEC")]
            anchored = True
        if section not in ("ENTITIES", "BLOCKS") or name in STRUCTURE or name == "":
            out += pairs
            i += 1
            continue
        # A POLYLINE with its VERTEX entities, up to its SEQEND, is one.
        group = [(name, pairs)]
        if name == "POLYLINE":
            while i + 1 < len(items) and items[i + 1][0] == "VERTEX":
                i += 1
                group.append(items[i])
        i += 1
        if keep(kind, name, group):
            if kind == "geometry" and name in ("LWPOLYLINE", "POLYLINE"):
                for n, p in group:
                    drop = width_codes(n) if n != "VERTEX" else {b"40", b"41"}
                    out += [(c, v) for c, v in p if c.strip() not in drop]
            else:
                for _, p in group:
                    out += p
        elif name == "POLYLINE" and i < len(items) and items[i][0] == "SEQEND":
            i += 1  # its SEQEND goes with it
    if not anchored:  # a file that ends without EOF
        out += [(b"0", b"SECTION"), (b"2", b"ENTITIES")] + anchor_pairs(anchors)
        out += [(b"0", b"ENDSEC")]
    with open(dst, "wb") as f:
        f.write(b"".join(c + b"\n" + v + b"\n" for c, v in out))


def keep(kind, name, group):
    if kind == "full":
        return True
    wide = name in ("LWPOLYLINE", "POLYLINE") and any(has_width(n, p) for n, p in group)
    if kind == "geometry":
        return name not in TEXT | {"HATCH", "POINT", "SOLID", "TRACE", "WIPEOUT"}
    if kind == "fill":
        return (name in ("SOLID", "TRACE") or wide
                or (name == "HATCH" and hatch_is_solid(group[0][1])))
    if kind == "point":
        return name == "POINT"
    if kind == "pattern":
        return name == "HATCH" and not hatch_is_solid(group[0][1])
    raise Failure("no such kind " + kind)


def count_kept(path):
    """Entities of the derived drawing other than references and blocks."""
    n, section = 0, None
    for name, pairs in chunks(read_pairs(path)):
        if name == "SECTION":
            section = next((v.strip().decode("latin-1").upper() for c, v in pairs
                            if c.strip() == b"2"), None)
        elif section in ("ENTITIES", "BLOCKS") and name not in STRUCTURE and name:
            n += 1
    return n - 2  # the anchors


# ---------------------------------------------------------------- quillview

def quillview_run(exe, dxf, png, size, extra=()):
    run = subprocess.run([exe, "render", dxf, "-o", png, "--size", size, *extra],
                         capture_output=True, text=True, errors="replace")
    return run


def summary_box(text):
    """The summary's box of the drawing; None when it has none (an empty
    drawing, or one of dots alone, whose box is null)."""
    m = re.search(r"^box\s+x (\S+) \.\. (\S+), y (\S+) \.\. (\S+)$", text, re.M)
    if m is None or "null" in m.groups():
        return None
    return [float(v.rstrip(",")) for v in m.groups()]


def fit(box, w, h):
    """quillview's fit: the box's centre, 5 % free around it."""
    x0, x1, y0, y1 = box
    return (x0 + x1) / 2, (y0 + y1) / 2, max((x1 - x0) / w, (y1 - y0) / h) * 1.05


def render_quillview(exe, dxf, png, size, view, frame):
    """quillview's picture of dxf (anchored) at the common view: its own fit
    of the anchors' frame, checked against the summary's box; the picture
    and the run, or None and the run when quillview refuses the drawing."""
    cx, cy, _ = view
    run = quillview_run(exe, dxf, png, size, ["--center", "%r,%r" % (cx, cy), "--zoom", "1"])
    if run.returncode == 2:
        return None, run
    if run.returncode != 0:
        raise Failure("%s: quillview status %d: %s" % (
            dxf, run.returncode, (run.stderr.strip().splitlines() or [""])[-1]))
    if "units a pixel" in run.stderr:
        # Drawn about the centre at its finest view, not fitted to its box.
        raise Failure("%s: too small for a fitted view: %s" % (dxf, run.stderr.strip()))
    box = summary_box(run.stdout)
    side = max(frame[1] - frame[0], frame[3] - frame[2])
    if box is None or max(abs(a - b) for a, b in zip(box, frame)) > 1e-6 * side:
        raise Failure("%s: quillview's box %r is not the anchors' frame %r" % (dxf, box, frame))
    return lit(png), run


def quillview_length(exe, dxf, work, step):
    """The length of what quillview draws of dxf, measured as ezdxf's is."""
    lines = os.path.join(work, "converted.dxf")
    run = subprocess.run([exe, "convert", dxf, "-o", lines], capture_output=True, text=True,
                         errors="replace")
    if run.returncode == 2 and "the drawing is empty" in run.stdout + run.stderr:
        return 0.0
    if run.returncode != 0:
        raise Failure("%s: quillview convert: status %d: %s" % (
            dxf, run.returncode, (run.stderr.strip().splitlines() or [""])[-1]))
    return ezdxf_length(lines, step)


# ---------------------------------------------------------------- ezdxf

def ezdxf_open(dxf):
    import logging
    import ezdxf
    from ezdxf import recover
    logging.getLogger("ezdxf").setLevel(logging.ERROR)
    try:
        return ezdxf.readfile(dxf), "read"
    except Exception:  # a viewer would try to recover the file
        doc, auditor = recover.readfile(dxf)
        # Errors (values it could not read, such as a decimal comma) leave
        # ezdxf's picture no reference; fixes of the structure alone do not.
        return doc, "repaired with errors" if auditor.has_errors else "repaired"


def ezdxf_config():
    from ezdxf.addons.drawing.config import Configuration
    # Points after the header's $PDMODE and $PDSIZE, as quillview draws them.
    return Configuration.defaults().with_changes(pdsize=None, pdmode=None)


def ezdxf_extents(doc):
    import ezdxf.bbox
    box = ezdxf.bbox.extents(doc.modelspace())
    if not box.has_data:
        return None
    x0, y0 = box.extmin.x, box.extmin.y
    x1, y1 = box.extmax.x, box.extmax.y
    if not all(math.isfinite(v) for v in (x0, y0, x1, y1)):
        return None
    return [x0, x1, y0, y1]


def render_ezdxf(dxf, png, size, view):
    import logging
    import matplotlib
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties

    w, h = map(int, size.split("x"))
    cx, cy, s = view
    doc, _ = ezdxf_open(dxf)
    dpi = 100
    fig = plt.figure(figsize=(w / dpi, h / dpi), dpi=dpi)
    ax = fig.add_axes([0, 0, 1, 1])
    # On black, as quillview draws (a lighter background would hide light
    # colours from the lit test, a dark grey dark ones).
    background = LayoutProperties.from_layout(doc.modelspace())
    background.set_colors("#000000")
    class OnBlack(Frontend):
        def override_properties(self, entity, properties):
            # Colours within 32 of black are drawn white, as quillview draws
            # them on its black background (ezdxf does so for ACI 7 only).
            c = properties.color
            if len(c) >= 7 and all(int(c[i:i + 2], 16) <= 32 for i in (1, 3, 5)):
                properties.color = "#ffffff" + c[7:]

    OnBlack(RenderContext(doc), MatplotlibBackend(ax), config=ezdxf_config()).draw_layout(
        doc.modelspace(), finalize=True, layout_properties=background)
    # The back end sizes the figure to the drawing when it finishes.
    fig.set_size_inches(w / dpi, h / dpi)
    ax.set_position([0, 0, 1, 1])
    ax.set_aspect("auto")
    ax.set_xlim(cx - w / 2 * s, cx + w / 2 * s)
    ax.set_ylim(cy - h / 2 * s, cy + h / 2 * s)
    # The back end paints the background on the axes, which are hidden.
    fig.patch.set_facecolor(ax.get_facecolor())
    ax.set_axis_off()
    fig.savefig(png, dpi=dpi, facecolor=fig.get_facecolor())
    plt.close(fig)
    return lit(png)


def ezdxf_length(dxf, step):
    """The length in x-y of the distinct segments ezdxf draws (solid line
    types)."""
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.backend import Backend
    from ezdxf.addons.drawing.config import LinePolicy
    from ezdxf.tools.fonts import FontMeasurements

    segments = set()
    q = step / 10

    def add(a, b):
        ka = (round(a.x / q), round(a.y / q))
        kb = (round(b.x / q), round(b.y / q))
        if ka != kb:
            segments.add((min(ka, kb), max(ka, kb), math.hypot(b.x - a.x, b.y - a.y)))

    def anchor(properties):
        return properties.layer.upper() == ANCHOR_LAYER

    class Lengths(Backend):
        def draw_line(self, start, end, properties):
            if not anchor(properties):
                add(start, end)

        def draw_path(self, path, properties):
            if anchor(properties):
                return
            points = list(path.flattening(step))
            for a, b in zip(points, points[1:]):
                add(a, b)

        def draw_point(self, pos, properties):
            pass

        def draw_filled_polygon(self, points, properties):
            pass

        def draw_filled_paths(self, paths, holes, properties):
            pass

        def draw_text(self, *args, **kwargs):
            pass

        def get_font_measurements(self, cap_height, font=None):
            return FontMeasurements(0, cap_height, cap_height / 2, cap_height / 4)

        def get_text_line_width(self, text, cap_height, font=None):
            return len(text) * cap_height

        def set_background(self, color):
            pass

        def clear(self):
            pass

    doc, _ = ezdxf_open(dxf)
    config = ezdxf_config().with_changes(line_policy=LinePolicy.SOLID)
    Frontend(RenderContext(doc), Lengths(), config=config).draw_layout(doc.modelspace(),
                                                                     finalize=True)
    # Segments that differ only by rounding are one.
    distinct = {}
    for ka, kb, d in segments:
        distinct[ka, kb] = d
    return sum(distinct.values())


# ---------------------------------------------------------------- pixels

def lit(png):
    import matplotlib.image as mpimg
    img = mpimg.imread(png)[:, :, :3].astype(float)
    background = np.median(np.concatenate([img[0], img[-1], img[:, 0], img[:, -1]]), axis=0)
    return np.abs(img - background).max(axis=2) > LIT


def grow(mask, r):
    """Pixels within r (a square) of a pixel of mask."""
    out = mask.copy()
    h, w = mask.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            out[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] |= \
                mask[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
    return out


def near_count(a, b, r):
    """How many of a's pixels have one of b's within r."""
    return int((a & grow(b, r)).sum())


# ---------------------------------------------------------------- one drawing

def measure(job):
    import logging
    logging.getLogger("matplotlib").setLevel(logging.ERROR)
    name, dxf, exe, size, keep = job
    w, h = map(int, size.split("x"))
    work = tempfile.mkdtemp(prefix="compare-drawings-")
    out = {"name": name}
    try:
        try:
            doc, how = ezdxf_open(dxf)
            out["ezdxf"] = how
        except Exception as e:
            out["ezdxf"] = "refused: " + str(e).splitlines()[0][:80]
            doc = None
        probe = quillview_run(exe, dxf, os.path.join(work, "probe.png"), size)
        out["status"] = probe.returncode
        if probe.returncode not in (0, 2):
            raise Failure("%s: quillview status %d: %s" % (
                dxf, probe.returncode, probe.stderr.strip()))
        if probe.returncode == 2:
            out["refusal"] = (probe.stderr.strip().splitlines() or [""])[-1]
        out["warnings"] = [l for l in probe.stderr.splitlines() if "warning" in l]
        json_run = quillview_run(exe, dxf, os.path.join(work, "probe.png"), size, ["--json"])
        if json_run.returncode == 0:
            s = json.loads(json_run.stdout)
            out["unsupported"] = s.get("unsupported_types", {})
            out["skipped"] = s.get("skipped", {})
        if doc is None:
            return out
        boxes = [b for b in (summary_box(probe.stdout), ezdxf_extents(doc)) if b]
        if not boxes:
            out["empty"] = True
            return out
        box = [min(b[0] for b in boxes), max(b[1] for b in boxes),
               min(b[2] for b in boxes), max(b[3] for b in boxes)]
        side = max(box[1] - box[0], box[3] - box[2])
        if not math.isfinite(side):
            raise Failure("%s: no view can be formed of box %r" % (dxf, box))
        if side == 0:
            side = 1.0  # one point: any scale
        g = ANCHOR_MARGIN * side
        frame = [box[0] - g, box[1] + g, box[2] - g, box[3] + g]
        view = fit(frame, w, h)
        out["view"] = view
        d = ANCHOR_LENGTH * view[2]
        anchors = [((frame[0], frame[2]), (frame[0] + d, frame[2])),
                   ((frame[1] - d, frame[3]), (frame[1], frame[3]))]
        unanchored = np.ones((h, w), bool)
        for (x0, y0), (x1, y1) in anchors:
            c0 = int(math.floor((min(x0, x1) - view[0]) / view[2] + w / 2)) - ANCHOR_MASK
            c1 = int(math.ceil((max(x0, x1) - view[0]) / view[2] + w / 2)) + ANCHOR_MASK
            r0 = int(math.floor(h / 2 - (max(y0, y1) - view[1]) / view[2])) - ANCHOR_MASK
            r1 = int(math.ceil(h / 2 - (min(y0, y1) - view[1]) / view[2])) + ANCHOR_MASK
            unanchored[max(r0, 0):max(r1 + 1, 0), max(c0, 0):max(c1 + 1, 0)] = False

        for kind in ("full",) + KINDS:
            derived = os.path.join(work, kind + ".dxf")
            derive(dxf, derived, kind, anchors)
            if kind != "full" and count_kept(derived) == 0:
                continue
            ez = render_ezdxf(derived, os.path.join(work, "ez-%s.png" % kind), size, view)
            ez &= unanchored
            if kind == "full":
                out["ez_full"] = int(ez.sum())
                if out["status"] == 0:
                    qv, run = render_quillview(exe, derived, os.path.join(work, "qv-full.png"),
                                               size, view, frame)
                    out["qv_full"] = int((qv & unanchored).sum()) if qv is not None else 0
                continue
            r = {"ez": int(ez.sum())}
            if out["status"] == 0:
                qv, run = render_quillview(exe, derived, os.path.join(work, "qv-%s.png" % kind),
                                           size, view, frame)
                if qv is None:
                    r["refused"] = (run.stderr.strip().splitlines() or [""])[-1]
                    qv = np.zeros_like(ez)
                qv &= unanchored
                r["qv"] = int(qv.sum())
                r["ez_near"] = near_count(ez, qv, RADIUS[kind])
                r["qv_near"] = near_count(qv, ez, RADIUS[kind])
                if kind == "geometry":
                    r["qv_length"] = quillview_length(exe, derived, work, view[2] * 1e-3)
            if kind == "geometry":
                r["ez_length"] = ezdxf_length(derived, view[2] * 1e-3)
            out[kind] = r
        return out
    except Failure as e:
        out["error"] = str(e)
        return out
    except Exception as e:  # a renderer failing on one drawing fails the run at its end
        out["error"] = "%s: %s: %s" % (dxf, type(e).__name__, str(e).splitlines()[0][:200]
                                       if str(e) else "")
        return out
    finally:
        if keep:
            dst = os.path.join(keep, name)
            shutil.rmtree(dst, ignore_errors=True)
            shutil.copytree(work, dst)
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------- the report

def pct(a, b):
    return "%6.1f" % (100.0 * a / b) if b else "     -"


def describe(r):
    notes = []
    if r.get("refusal"):
        notes.append("refused: " + r["refusal"])
    if r.get("ezdxf") != "read":
        notes.append("ezdxf " + str(r.get("ezdxf")))
    for k, v in sorted(r.get("unsupported", {}).items(), key=lambda kv: -kv[1]):
        notes.append("%s %d" % (k, v))
    for k, v in sorted(r.get("skipped", {}).items(), key=lambda kv: -kv[1]):
        notes.append("skipped %s %d" % (k, v))
    notes += [w.split(": ", 2)[-1] for w in r.get("warnings", [])]
    if r.get("error"):
        notes.append("ERROR " + r["error"])
    return "; ".join(notes)


def row(r):
    g = r.get("geometry", {})
    cells = [r["name"]]
    cells.append("refused" if r.get("status") == 2 else
                 "blank" if r.get("qv_full") == 0 and r.get("ez_full", 0) > 0 else "ok")
    cells += [str(g.get("ez", 0)), pct(g.get("ez_near", 0), g.get("ez", 0)),
              pct(g.get("qv_near", 0), g.get("qv", 0))]
    for kind in ("fill", "point", "pattern"):
        k = r.get(kind, {})
        cells += [str(k.get("ez", 0)), pct(k.get("ez_near", 0), k.get("ez", 0))]
    cells.append(pct(g.get("qv_length", 0), g.get("ez_length", 0)))
    return cells


HEAD = ["drawing", "state", "geom px", "ez<-qv", "qv<-ez", "fill px", "cov", "point px",
        "cov", "pattern px", "cov", "length"]


def totals(results):
    t = {"drawings": len(results), "refused": 0, "blank": 0, "ezdxf_refused": 0,
         "ezdxf_recovered": 0, "errors": 0}
    for kind in KINDS:
        t[kind] = {"ez": 0, "ez_near": 0, "qv": 0, "qv_near": 0}
    t["ez_length"] = t["qv_length"] = t["qv_length_capped"] = 0.0
    shares = []
    per = {kind: [] for kind in KINDS}
    per_qv = {kind: [] for kind in KINDS}
    for r in results:
        if r.get("error"):
            t["errors"] += 1
        if str(r.get("ezdxf", "")).startswith("refused"):
            t["ezdxf_refused"] += 1
            continue
        if r.get("status") == 2:
            t["refused"] += 1
        if r.get("qv_full") == 0 and r.get("ez_full", 0) > 0:
            t["blank"] += 1
        if r.get("ezdxf") == "repaired with errors":
            t["ezdxf_recovered"] += 1
            continue
        for kind in KINDS:
            k = r.get(kind, {})
            if "ez" in k and r.get("status") == 2:
                # A refused drawing draws none of ezdxf's pixels.
                t[kind]["ez"] += k["ez"]
                continue
            for f in ("ez", "ez_near", "qv", "qv_near"):
                t[kind][f] += k.get(f, 0)
            if k.get("ez"):
                per[kind].append(k.get("ez_near", 0) / k["ez"])
            if k.get("qv"):
                per_qv[kind].append(k.get("qv_near", 0) / k["qv"])
        g = r.get("geometry", {})
        t["ez_length"] += g.get("ez_length", 0)
        t["qv_length"] += g.get("qv_length", 0)
        t["qv_length_capped"] += min(g.get("qv_length", 0), g.get("ez_length", 0))
        if g.get("ez_length"):
            shares.append(min(g.get("qv_length", 0) / g["ez_length"], 1.0))
    for kind in KINDS:
        t[kind]["drawings"] = len(per[kind])
        t[kind]["mean"] = sum(per[kind]) / len(per[kind]) if per[kind] else float("nan")
        t[kind]["least"] = min(per[kind]) if per[kind] else float("nan")
        t[kind]["qv_mean"] = (sum(per_qv[kind]) / len(per_qv[kind]) if per_qv[kind]
                              else float("nan"))
        t[kind]["qv_least"] = min(per_qv[kind]) if per_qv[kind] else float("nan")
    t["length_share_mean"] = sum(shares) / len(shares) if shares else float("nan")
    t["length_share_min"] = min(shares) if shares else float("nan")
    return t


def total_lines(label, t):
    g = t["geometry"]
    lines = ["%s: %d drawings; refused %d, blank %d; ezdxf refused %d, repaired with errors %d "
             "(not in the pixels and lengths); errors %d" % (
                 label, t["drawings"], t["refused"], t["blank"], t["ezdxf_refused"],
                 t["ezdxf_recovered"], t["errors"])]
    lines.append("  geometry pixels: %s %% of ezdxf's %d have quillview's within 2 px; "
                 "%s %% of quillview's %d have ezdxf's; on average over the drawings %s %% "
                 "and %s %%, the least %s %% and %s %%" % (
                     pct(g["ez_near"], g["ez"]).strip(), g["ez"],
                     pct(g["qv_near"], g["qv"]).strip(), g["qv"],
                     "%.1f" % (100.0 * g["mean"]), "%.1f" % (100.0 * g["qv_mean"]),
                     "%.1f" % (100.0 * g["least"]), "%.1f" % (100.0 * g["qv_least"])))
    for kind in ("fill", "point", "pattern"):
        k = t[kind]
        lines.append("  %s pixels covered: %s %% of ezdxf's %d (within %d px); %s %% on average "
                     "over the %d drawings that have any; %s %% of quillview's %d have ezdxf's" % (
                         kind, pct(k["ez_near"], k["ez"]).strip(), k["ez"], RADIUS[kind],
                         "%.1f" % (100.0 * k["mean"]) if k["drawings"] else "-",
                         k["drawings"], pct(k["qv_near"], k["qv"]).strip(), k["qv"]))
    lines.append("  length drawn: %.1f %% on average over the drawings (each at most 100 %%; "
                 "the least %.1f %%); pooled %s %% of ezdxf's %.6g drawing units (%s %% "
                 "uncapped)" % (100.0 * t["length_share_mean"], 100.0 * t["length_share_min"],
                                pct(t["qv_length_capped"], t["ez_length"]).strip(),
                                t["ez_length"], pct(t["qv_length"], t["ez_length"]).strip()))
    return lines


def gaps(results, n=15):
    """The largest shortfalls: ezdxf's pixels of a kind with no quillview
    pixel near (or quillview's with no ezdxf pixel near), the length not
    drawn, a refusal or a blank picture; each with what quillview's summary
    says it left out."""
    out = []
    for r in results:
        if r.get("ezdxf") == "repaired with errors" or str(r.get("ezdxf")).startswith("refused"):
            continue
        if r.get("status") == 2:
            out.append((float("inf"), "%s: refused" % r["name"]))
            continue
        if r.get("qv_full") == 0 and r.get("ez_full", 0) > 0:
            out.append((float("inf"), "%s: blank, ezdxf draws %d px" % (r["name"], r["ez_full"])))
        for kind in KINDS:
            k = r.get(kind, {})
            miss = k.get("ez", 0) - k.get("ez_near", 0)
            if miss > 0 and miss >= 0.01 * k["ez"]:
                out.append((miss, "%s: %s: %d of ezdxf's %d px not drawn (%.1f %%)" % (
                    r["name"], kind, miss, k["ez"], 100.0 * miss / k["ez"])))
            extra = k.get("qv", 0) - k.get("qv_near", 0)
            if extra > 0 and extra >= 0.01 * k["qv"]:
                out.append((extra, "%s: %s: %d of quillview's %d px where ezdxf draws none "
                                   "(%.1f %%)" % (r["name"], kind, extra, k["qv"],
                                                  100.0 * extra / k["qv"])))
    out.sort(key=lambda t: -t[0])
    out = out[:n]
    for r in results:
        g = r.get("geometry", {})
        if r.get("ezdxf") == "repaired with errors" or not g.get("ez_length"):
            continue
        if abs(g.get("qv_length", 0) / g["ez_length"] - 1) > 0.005:
            out.append((0, "%s: length drawn %.1f %% of ezdxf's" % (
                r["name"], 100.0 * g.get("qv_length", 0) / g["ez_length"])))
    lines = []
    for _, text in out:
        name = text.split(":", 1)[0]
        note = describe(next(r for r in results if r["name"] == name))
        lines.append("  " + text + ("  [" + note + "]" if note else ""))
    return lines


def table(rows, markdown):
    if markdown:
        out = ["| " + " | ".join(HEAD) + " | notes |",
               "|" + "---|" * (len(HEAD) + 1)]
        out += ["| " + " | ".join(c.strip() for c in r[:-1]) + " | " + r[-1] + " |"
                for r in rows]
        return out
    rows = [[r[0][:34]] + r[1:] for r in rows]
    widths = [max(len(HEAD[i]), *(len(r[i]) for r in rows)) for i in range(len(HEAD))]
    fmt = lambda cells: "  ".join(c.rjust(widths[i]) if i else c.ljust(widths[i])
                                  for i, c in enumerate(cells))
    return [fmt(HEAD) + "  notes"] + [fmt(r[:-1]) + "  " + r[-1] for r in rows]


def load_manifest(path, corpus):
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    head = lines[0].split("\t")
    need = {"file", "set", "sha256", "package", "version", "path", "licence"}
    if not need <= set(head):
        raise Failure("%s: the header lacks %s" % (path, ", ".join(sorted(need - set(head)))))
    entries = []
    for n, line in enumerate(lines[1:], 2):
        cells = line.split("\t")
        if len(cells) != len(head):
            raise Failure("%s:%d: %d columns, the header has %d" % (path, n, len(cells),
                                                                    len(head)))
        e = dict(zip(head, cells))
        if e["set"] not in SETS:
            raise Failure("%s:%d: set %r is not one of %s" % (path, n, e["set"], ", ".join(SETS)))
        f = os.path.join(corpus, e["file"])
        if not os.path.isfile(f):
            raise Failure("%s: missing (scripts/fetch-real-drawings.sh %s writes it)" % (
                f, corpus))
        with open(f, "rb") as data:
            digest = hashlib.sha256(data.read()).hexdigest()
        if digest != e["sha256"]:
            raise Failure("%s: sha256 %s, the manifest says %s" % (f, digest, e["sha256"]))
        e["full"] = f
        entries.append(e)
    names = [e["file"] for e in entries]
    if len(set(names)) != len(names):
        raise Failure("%s: a file is named twice" % path)
    return entries


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description="quillview's pictures against ezdxf's")
    p.add_argument("quillview")
    p.add_argument("corpus")
    p.add_argument("manifest", nargs="?", default=os.path.join(here, "real-drawings.tsv"))
    p.add_argument("--set", default="all", choices=SETS + ("all",))
    p.add_argument("--only", action="append", default=[], help="a file of the manifest")
    p.add_argument("--size", default="1200x900")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--keep", help="a folder to keep every image and derived drawing in")
    p.add_argument("--markdown", help="also write the report as Markdown here")
    p.add_argument("--json", help="also write every figure as JSON here")
    a = p.parse_args()
    try:
        if not re.fullmatch(r"[1-9][0-9]*x[1-9][0-9]*", a.size):
            raise Failure("--size %r is not WxH" % a.size)
        if not (os.path.isfile(a.quillview) and os.access(a.quillview, os.X_OK)):
            raise Failure("%s: not an executable" % a.quillview)
        if a.jobs < 1:
            raise Failure("--jobs must be at least 1")
        import ezdxf  # noqa: F401  (fails here, not in a worker, when missing)
        import matplotlib  # noqa: F401
        entries = load_manifest(a.manifest, a.corpus)
        if a.only:
            unknown = set(a.only) - {e["file"] for e in entries}
            if unknown:
                raise Failure("not in the manifest: " + ", ".join(sorted(unknown)))
            entries = [e for e in entries if e["file"] in a.only]
        if a.set != "all":
            entries = [e for e in entries if e["set"] == a.set]
        if not entries:
            raise Failure("no drawing to measure")
        if a.keep:
            os.makedirs(a.keep, exist_ok=True)
        jobs = [(e["file"], e["full"], os.path.abspath(a.quillview), a.size, a.keep)
                for e in entries]
        with multiprocessing.Pool(a.jobs) as pool:
            results = pool.map(measure, jobs, chunksize=1)
    except Failure as e:
        sys.exit("compare-drawings: " + str(e))

    by_name = {r["name"]: r for r in results}
    report = []
    markdown = []
    for which in SETS:
        part = [by_name[e["file"]] for e in entries if e["set"] == which]
        if not part:
            continue
        rows = [row(r) + [describe(r)] for r in part]
        report += ["== %s set" % which] + table(rows, False) + [""]
        markdown += ["### %s set" % which, ""] + table(rows, True) + [""]
        t = totals(part)
        report += total_lines(which, t) + [""]
        markdown += ["    " + l for l in total_lines(which, t)] + [""]
        largest = gaps(part)
        if largest:
            report += ["largest gaps, %s set:" % which] + largest + [""]
            markdown += ["Largest gaps:", ""] + ["- " + l.strip() for l in largest] + [""]
    print("\n".join(report))
    if a.markdown:
        with open(a.markdown, "w", encoding="utf-8") as f:
            f.write("\n".join(markdown) + "\n")
    if a.json:
        with open(a.json, "w", encoding="utf-8") as f:
            json.dump({"drawings": results,
                       "totals": {w: totals([by_name[e["file"]] for e in entries
                                             if e["set"] == w])
                                  for w in SETS
                                  if any(e["set"] == w for e in entries)}},
                      f, indent=1)
    errors = [r for r in results if r.get("error")]
    if errors:
        sys.exit("compare-drawings: %d drawing(s) could not be measured: %s" % (
            len(errors), "; ".join(r["error"] for r in errors)))


if __name__ == "__main__":
    main()

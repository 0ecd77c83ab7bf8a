#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Measures where quillview draws a drawing's text against an independent
# renderer (the drawing add-on of Debian's python3-ezdxf, used as a black box
# through its public API). Both render the drawing, and the drawing without
# its TEXT, MTEXT, ATTRIB and ATTDEF entities, into the same world rectangle
# (quillview's own fit of the whole drawing); a renderer's text pixels are
# those lit in the first image and not near a lit pixel of the second. Per
# drawing it prints how many of ezdxf's text pixels have a quillview text
# pixel within 2 px (and 5 px), the converse, and both text boxes.
#
# usage: scripts/compare-renderer.py QUILLVIEW FILE.dxf... [--size WxH] [--keep DIR]
#   (needs python3-ezdxf and python3-matplotlib; a measurement, not a test)
import argparse
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

TEXT_KINDS = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}


def without_text(src, dst):
    """The file with every text entity's group-code pairs left out."""
    with open(src, "rb") as f:
        lines = f.read().split(b"\n")
    out, skipping = [], False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code.strip() == b"0":
            skipping = value.strip().decode("latin-1") in TEXT_KINDS
        if not skipping:
            out += [code, value]
    with open(dst, "wb") as f:
        f.write(b"\n".join(out) + b"\n")


def quillview_box(exe, dxf, size):
    # The picture goes to a folder of its own ("/dev/null.png" would be a
    # file in /dev).
    with tempfile.TemporaryDirectory(prefix="compare-renderer-") as work:
        run = subprocess.run([exe, "render", dxf, "-o", os.path.join(work, "box.png"),
                              "--size", size], capture_output=True, text=True)
    m = re.search(r"^box\s+x (\S+) \.\. (\S+), y (\S+) \.\. (\S+)$", run.stdout, re.M)
    if m is None:
        raise RuntimeError(dxf + ": no box in quillview's summary\n" + run.stdout + run.stderr)
    return [float(v.rstrip(",")) for v in m.groups()]


def fit(box, w, h):
    """quillview's fit: the box's centre, 5 % free around it."""
    x0, x1, y0, y1 = box
    return (x0 + x1) / 2, (y0 + y1) / 2, max((x1 - x0) / w, (y1 - y0) / h) * 1.05


def render_quillview(exe, dxf, png, size, view):
    w, h = map(int, size.split("x"))
    cx, cy, s = view
    own = fit(quillview_box(exe, dxf, size), w, h)
    subprocess.run([exe, "render", dxf, "-o", png, "--size", size, "--center",
                    "%r,%r" % (cx, cy), "--zoom", repr(own[2] / s)],
                   check=True, capture_output=True)


def render_ezdxf(dxf, png, size, view):
    import logging
    import ezdxf
    import matplotlib
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    w, h = map(int, size.split("x"))
    cx, cy, s = view
    doc = ezdxf.readfile(dxf)
    dpi = 100
    fig = plt.figure(figsize=(w / dpi, h / dpi), dpi=dpi)
    ax = fig.add_axes([0, 0, 1, 1])
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(),
                                                                  finalize=True)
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


def lit(png):
    import matplotlib.image as mpimg
    img = mpimg.imread(png)[:, :, :3].astype(float)
    background = np.median(np.concatenate([img[0], img[-1], img[:, 0], img[:, -1]]), axis=0)
    return np.abs(img - background).max(axis=2) > 0.15


def grow(mask, r):
    """Pixels within r (a square) of a pixel of mask."""
    out = mask.copy()
    h, w = mask.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            out[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] |= \
                mask[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
    return out


def text_mask(full, stripped):
    return lit(full) & ~grow(lit(stripped), 1)


def box_of(mask):
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return "empty"
    return "x %d..%d y %d..%d" % (xs.min(), xs.max(), ys.min(), ys.max())


def near(a, b, r):
    """The fraction of a's pixels with one of b's within r."""
    n = int(a.sum())
    return float((a & grow(b, r)).sum()) / n if n else float("nan")


def main():
    p = argparse.ArgumentParser(description="quillview's text against ezdxf's")
    p.add_argument("quillview")
    p.add_argument("files", nargs="+")
    p.add_argument("--size", default="1200x900")
    p.add_argument("--keep", help="a folder to keep the images in")
    a = p.parse_args()
    w, h = map(int, a.size.split("x"))
    work = a.keep or tempfile.mkdtemp(prefix="compare-renderer-")
    os.makedirs(work, exist_ok=True)
    print("%-28s %8s %8s %8s %8s %8s  %s | %s" % ("drawing", "ez px", "qv px", "ez<-qv2",
                                                  "ez<-qv5", "qv<-ez2", "ezdxf text box",
                                                  "quillview text box"))
    for dxf in a.files:
        name = os.path.splitext(os.path.basename(dxf))[0]
        stripped = os.path.join(work, name + "-notext.dxf")
        without_text(dxf, stripped)
        images = {}
        try:
            view = fit(quillview_box(a.quillview, dxf, a.size), w, h)
            for tag, src in (("full", dxf), ("notext", stripped)):
                for who, render in (("qv", lambda d, o: render_quillview(a.quillview, d, o,
                                                                         a.size, view)),
                                    ("ez", lambda d, o: render_ezdxf(d, o, a.size, view))):
                    out = os.path.join(work, "%s-%s-%s.png" % (name, who, tag))
                    render(src, out)
                    images[who, tag] = out
        except Exception as e:  # one drawing a renderer cannot take
            print("%-28s not compared: %s" % (name[:28], str(e).splitlines()[0]))
            continue
        ez = text_mask(images["ez", "full"], images["ez", "notext"])
        qv = text_mask(images["qv", "full"], images["qv", "notext"])
        print("%-28s %8d %8d %8.3f %8.3f %8.3f  %s | %s" % (
            name[:28], ez.sum(), qv.sum(), near(ez, qv, 2), near(ez, qv, 5), near(qv, ez, 2),
            box_of(ez), box_of(qv)))
        sys.stdout.flush()


if __name__ == "__main__":
    main()

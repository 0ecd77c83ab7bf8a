#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the hand-made seed inputs of the fuzz targets into corpus/<target>/.

The byte layout follows fuzz_input.h: a double is a tag byte below 0x80
followed by its 8 raw bytes (little endian); the targets' scripts read one
byte per step to choose the operation. Regression inputs found by fuzzing
live beside these seeds and are not written here.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def d(x):
    return b"\x00" + struct.pack("<d", x)


def p(x, y, z):
    return d(x) + d(y) + d(z)


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def f32(v):
    return struct.pack("<f", v)


def i16(v):
    return struct.pack("<h", v)


def b(*v):
    return bytes(v)


IDENTITY = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


def m(values):
    return b"".join(d(v) for v in values)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- numbered functions -----------------------------------------------------
translate = list(IDENTITY)
translate[12:15] = [1.0, 2.0, 3.0]
write("fuzz_functions", "vector-basics",
      b(5) + p(0, 0, 5) + p(3, 4, -7)
      + b(6) + p(3, 4, 0)
      + b(6) + p(1e-10, 0, 0)
      + b(7) + p(2, 0, 0) + p(-2, 0, 0)
      + b(8)
      + b(9) + p(1, 1, 1) + m(translate)
      + b(11) + p(1, 2, 3) + p(1, 2, 3) + b(1)
      + b(12) + p(0, 0, 5) + p(3, 4, -7) + b(2)
      + b(15) + p(1, 0, 0) + p(2, 0, 0)
      + b(16) + p(1, 2, 3) + p(4, 5, 6)
      + b(17) + p(0, 2, 0) + p(0, 0, 3)
      + b(18) + d(3) + d(4) + d(5) + d(0) + d(6) + d(12) + d(7)
      + b(22) + d(-1.0000000000000002))
write("fuzz_functions", "triangles",
      b(13) + p(0.25, 0.25, 1) + p(0.25, 0.25, -1) + p(0, 0, 0) + p(1, 0, 0) + p(0, 1, 0) + b(1)
      + b(13) + p(0, 0, 1) + p(1, 0, 1) + p(0, 0, 0) + p(1, 0, 0) + p(0, 1, 0) + b(2)
      + b(13) + p(0, 0, 1) + p(0, 0, -1) + p(0, 0, 0) + p(1e-3, 0, 0) + p(0, 1e-3, 0) + b(0)
      + b(14) + p(0, 0, 0) + p(1, 1, 1) + p(2, 2, 2))
singular = list(IDENTITY)
singular[0] = singular[5] = singular[10] = 1e-4
write("fuzz_functions", "matrices",
      b(19) + m([0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1]) + b(4)
      + b(19) + m(IDENTITY) + b(5)
      + b(19) + m(IDENTITY) + b(6)
      + b(20) + p(2, 3, 4) + m(translate)
      + b(20) + p(2, 3, 4) + m(singular)
      + b(21) + m([2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1])
      + b(23) + m(IDENTITY[:9]))
flat = [800.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0]
write("fuzz_functions", "views",
      b(1) + p(100, 50, 0.5) + b(2) + p(100, 50, 0) + b(3) + b(4, 0)
      + b(0, 1) + m(flat) + m(IDENTITY) + i16(0) + i16(0) + i16(800) + i16(600)
      + b(1) + p(100, 50, 0.5) + b(3) + b(4, 1)
      + b(0, 1) + m(IDENTITY) + m(IDENTITY) + i16(-5) + i16(7) + i16(-1) + i16(0)
      + b(10) + d(0) + d(3.141592653589793) + d(1) + p(0, 0, 0) + p(1, 0, 0) + p(-1, 0, 0)
      + b(1) + d(0.1))


# --- elements ---------------------------------------------------------------
def line(kind=101, color=0x0000FF00, width=1.0, group=0, s=(0, 0, 0), e=(1, 0, 0)):
    return i32(kind) + b(0) + u32(color) + f32(width) + b(group) + p(*s) + p(*e)


def arc_head(color=0x0000FF00, width=1.0, nohit=None, code=3, r=1.0,
             s=(1, 0, 0), e=(0, 1, 0), c=(0, 0, 0)):
    head = i32(102) + u32(color) + f32(width)
    head += b(0x10) + i16(nohit) if nohit is not None else b(0xFF)
    return head + b(code) + d(r) + p(*s) + p(*e) + p(*c)


write("fuzz_elements", "quarter-arc-after-getangle",
      b(0) + line(s=(3, -1, 2), e=(1, 4, 2)) + arc_head(r=100, s=(100, 0, 0), e=(0, 100, 0))
      + b(2) + p(0.70710678, 0.70710678, 5) + p(100 * 0.6, 100 * 0.8, 0) + p(0.25, 0, 0) + b(0))
write("fuzz_elements", "full-turn-clockwise",
      b(0) + line(group=1, s=(0, 0, 0), e=(0, 0, 0)) + arc_head(code=2, r=50, s=(50, 0, 0), e=(50, 0, 0))
      + b(2) + p(0, 50, 0) + p(-50, 0, 0) + p(4e-10, 0, 0) + b(0))
write("fuzz_elements", "arc-before-getangle",
      b(0) + line(kind=0, width=-1.0) + arc_head(nohit=1, code=0, r=-1.0)
      + b(1) + i16(0) + d(0) + d(0) + d(0) + p(1, 0, 0) + p(0.5, 0, 0) + b(0))
write("fuzz_elements", "zoomed-view",
      b(1) + m([1e6, 0, 0, 0, 0, 1e6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]) + m(IDENTITY)
      + i16(0) + i16(0) + i16(800) + i16(600)
      + line() + arc_head(r=1.0, s=(1, 0, 0), e=(-1, 0, 0)) + b(2) + p(0, 1, 0) + p(0, 1, 0) + b(0))


# --- collections ------------------------------------------------------------
def base(select=0, color=0x0000FF00, width=1):
    return b(select) + u32(color) + b(width)


def add_line(s, e, group=1, color=0x000000FF):
    return b(1, 0) + base(color=color) + b(group) + p(*s) + p(*e)


def add_arc(r, s, e, c=(0, 0, 0), code=3):
    return b(2, 2) + base() + b(code) + d(r) + p(*c) + p(*s) + p(*e) + b(1)


def new_group(selected=0, color=0x0000FF00):
    return b(0, 1) + base(color=color) + b(selected)


DRAW, BOX, FREESEL, FREE, ENDS, LENGTH = b(8), b(9), b(10), b(11), b(12), b(13)
write("fuzz_collections", "two-groups-lines-and-arcs",
      b(0, 0) + ENDS + BOX + LENGTH
      + new_group(selected=1) + add_line((1, 2, 3), (4, 5, 6)) + add_arc(10, (110, 100, 0), (100, 110, 0), (100, 100, 0))
      + b(5)
      + new_group() + add_arc(5, (205, 200, 0), (195, 200, 0), (200, 200, 0), code=2)
      + add_line((7, 8, 9), (10, 11, 12), group=0)
      + b(5)
      + DRAW + BOX + ENDS + LENGTH + FREESEL + DRAW + FREE + BOX + ENDS)
write("fuzz_collections", "other-kinds-and-null-entries",
      b(0, 1) + new_group() + b(3, 4, 0x11, 0x22, 0x33, 0x44) + b(4) + b(3, 5, 0, 0, 0, 0) + b(3, 6, 7, 0, 0, 0)
      + add_line((0, 0, 0), (1, 2, 0)) + b(5) + b(7, 0) + new_group() + b(5)
      + DRAW + BOX + ENDS + LENGTH + b(14, 0, 1) + FREESEL + FREE)
write("fuzz_collections", "allocation-refused",
      b(0, 0) + new_group() + add_line((0, 0, 0), (3, 4, 0)) + b(15, 1)
      + add_line((1, 1, 1), (2, 2, 2)) + b(5) + new_group() + b(15, 0) + b(5) + b(5)
      + DRAW + BOX + ENDS + b(15, 1) + FREE + b(15, 0))


# --- ArcToPoints -------------------------------------------------------------
def arc_tp(tol, r=1.0, s=(1, 0, 0), e=(-1, 0, 0), c=(0, 0, 0), code=3, mode=1):
    return b(mode, code) + d(r) + p(*c) + p(*s) + p(*e) + d(tol)


write("fuzz_arc_to_points", "half-turn", arc_tp(0.1))
write("fuzz_arc_to_points", "half-turn-clockwise", arc_tp(0.1, code=2))
write("fuzz_arc_to_points", "full-turn", arc_tp(0.1, e=(1, 0, 0)))
write("fuzz_arc_to_points", "twice-the-radius", arc_tp(2.0, e=(1, 0, 0)))
write("fuzz_arc_to_points", "tiny-tolerance", arc_tp(1e-13, e=(1, 0, 0)))
write("fuzz_arc_to_points", "refused-allocation", arc_tp(0.1, mode=7))
write("fuzz_arc_to_points", "before-getangle",
      b(0, 3) + d(1.0) + p(0, 0, 0) + p(1, 0, 0) + p(0, 1, 0) + d(0) + d(1.5707963267948966)
      + d(float("inf")) + d(0.01))


# --- the sample host's curve fitting -----------------------------------------
def fit_head(mode, tol=0.01):
    return b(mode) + d(tol) + b(0)


write("fuzz_fit", "ellipse",
      fit_head(0) + p(0, 0, 0) + p(10, 0, 0) + p(0, 0, 1) + d(0.5) + d(0) + d(0))
write("fuzz_fit", "tilted-arc",
      fit_head(1) + p(1, 2, 3) + p(0.3, -0.4, 0.866) + d(5) + d(30) + d(250) + b(0))
write("fuzz_fit", "clamped-cubic",
      fit_head(2) + b(4, 6) + p(0, 0, 0) + p(1, 2, 0) + p(3, 3, 0) + p(5, 1, 0) + p(6, 0, 0)
      + p(8, 2, 0) + b(1) + b(0, 0, 0, 0, 2, 2, 2, 0, 0, 0) + b(0))
write("fuzz_fit", "rational-quadratic",
      fit_head(2) + b(3, 5) + p(1, 0, 0) + p(1, 1, 0) + p(0, 1, 0) + p(-1, 1, 0) + p(-1, 0, 0)
      + b(1) + b(0, 0, 0, 2, 0, 2, 0, 0) + b(1) + b(1, 0, 1, 0, 1, 0, 1, 0, 1, 0))
write("fuzz_fit", "fit-points",
      fit_head(3) + b(4, 5) + p(0, 0, 0) + p(10, 8, 0) + p(25, 10, 0) + p(30, -5, 0) + p(45, -8, 0)
      + b(1, 1) + p(1, 1, 0) + p(1, -1, 0))
# Closed figure-eights that start at their crossing and pass it halfway: by
# control points (periodic, uniform knots, the first three repeated) and by
# fit points with the crossing's tangent at both ends.
EIGHT_A = 10 * 0.5 ** 0.5
EIGHT = [(0, 0), (EIGHT_A, 5), (10, 0), (EIGHT_A, -5),
         (0, 0), (-EIGHT_A, 5), (-10, 0), (-EIGHT_A, -5)]
write("fuzz_fit", "figure-eight",
      fit_head(2) + b(4, 11) + b"".join(p(*EIGHT[i % 8], 0) for i in range(7, 18))
      + b(1) + b(*([1] * 15)) + b(0))
LOBE = [(10 * math.sin(math.pi * k / 8), 5 * math.sin(math.pi * k / 4)) for k in range(8)]
write("fuzz_fit", "figure-eight-fit-points",
      fit_head(3) + b(4, 17) + b"".join(p(x, y, 0) for x, y in LOBE)
      + b"".join(p(-x, y, 0) for x, y in LOBE) + p(0, 0, 0)
      + b(1, 1) + p(1, 1, 0) + p(1, 1, 0))


# ---- fuzz_dxf_reader: DXF files, each under the 4 KB the script fuzzes ----

def dxf(entities, blocks="", header="", tables=""):
    s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header + "0\nENDSEC\n"
    if tables:
        s += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n"
    if blocks:
        s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n"
    return (s + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n").encode()


def g(*pairs):
    out = ""
    for i in range(0, len(pairs), 2):
        out += "%d\n%s\n" % (pairs[i], pairs[i + 1])
    return out


def hatch_head(solid, loops, pattern="SOLID"):
    return g(0, "HATCH", 8, "0", 100, "AcDbHatch", 10, 0, 20, 0, 30, 0, 210, 0, 220, 0,
             230, 1, 2, pattern, 70, 1 if solid else 0, 71, 0, 91, loops)


def line_loop(pts):
    s = g(92, 1, 93, len(pts))
    for i, a in enumerate(pts):
        b_ = pts[(i + 1) % len(pts)]
        s += g(72, 1, 10, a[0], 20, a[1], 11, b_[0], 21, b_[1])
    return s + g(97, 0)


SQUARE = [(0, 0), (10, 0), (10, 10), (0, 10)]
SOLID_TAIL = g(75, 0, 76, 1, 98, 0)
PATTERN_TAIL = g(75, 0, 76, 1, 52, 0, 41, 1, 77, 0, 78, 2,
                 53, 45, 43, 0, 44, 0, 45, -1, 46, 1, 79, 2, 49, 1.5, 49, -0.5,
                 53, 135, 43, 0, 44, 0, 45, 1, 46, 1, 79, 0, 98, 0)
write("fuzz_dxf_reader", "hatch-solid-lines", dxf(hatch_head(True, 1) + line_loop(SQUARE)
                                                  + SOLID_TAIL))
write("fuzz_dxf_reader", "hatch-solid-polyline-bulge", dxf(
    hatch_head(True, 1) + g(92, 3, 72, 1, 73, 1, 93, 4, 10, 0, 20, 0, 42, 0.5, 10, 10, 20, 0,
                            42, 0, 10, 10, 20, 10, 42, -1, 10, 0, 20, 10, 42, 0, 97, 0)
    + SOLID_TAIL))
write("fuzz_dxf_reader", "hatch-pattern-arc-ellipse-island", dxf(
    hatch_head(False, 3, "ANSI31") + line_loop([(-20, -20), (20, -20), (20, 20), (-20, 20)])
    + g(92, 16, 93, 1, 72, 2, 10, 0, 20, 0, 40, 5, 50, 0, 51, 360, 73, 1, 97, 0)
    + g(92, 16, 93, 1, 72, 3, 10, 10, 20, 10, 11, 4, 21, 0, 40, 0.5, 50, 0, 51, 360, 73, 1,
        97, 0)
    + PATTERN_TAIL))
write("fuzz_dxf_reader", "hatch-spline-edge", dxf(
    hatch_head(False, 1, "USER") + g(92, 1, 93, 2, 72, 4, 94, 3, 73, 0, 74, 0, 95, 8, 96, 4,
                                     40, 0, 40, 0, 40, 0, 40, 0, 40, 1, 40, 1, 40, 1, 40, 1,
                                     10, 0, 20, 0, 10, 3, 20, 6, 10, 7, 20, 6, 10, 10, 20, 0,
                                     72, 1, 10, 10, 20, 0, 11, 0, 21, 0, 97, 0)
    + PATTERN_TAIL))
write("fuzz_dxf_reader", "lwpolyline-widths", dxf(
    g(0, "LWPOLYLINE", 8, "0", 90, 4, 70, 1, 43, 0.5, 10, 0, 20, 0, 40, 0, 41, 2, 10, 10, 20, 0,
      42, 1, 10, 10, 20, 10, 40, 1, 41, 1, 10, 0, 20, 10)))
write("fuzz_dxf_reader", "points-pdmode", dxf(
    g(0, "POINT", 8, "0", 10, 1, 20, 1, 30, 0, 0, "POINT", 8, "0", 10, 5, 20, 3, 30, 0),
    header=g(9, "$PDMODE", 70, 35, 9, "$PDSIZE", 40, -5)))
write("fuzz_dxf_reader", "xline-ray", dxf(
    g(0, "LINE", 8, "0", 10, 0, 20, 0, 30, 0, 11, 100, 21, 50, 31, 0,
      0, "XLINE", 8, "0", 100, "AcDbXline", 10, 50, 20, 25, 30, 0, 11, 1, 21, 1, 31, 0,
      0, "RAY", 8, "0", 100, "AcDbRay", 10, 50, 20, 25, 30, 0, 11, 0, 21, -1, 31, 0)))
write("fuzz_dxf_reader", "mesh", dxf(
    g(0, "MESH", 8, "0", 100, "AcDbEntity", 100, "AcDbSubDMesh", 71, 2, 72, 0, 91, 0, 92, 4,
      10, 0, 20, 0, 30, 0, 10, 10, 20, 0, 30, 0, 10, 10, 20, 10, 30, 1, 10, 0, 20, 10, 30, 1,
      93, 8, 90, 3, 90, 0, 90, 1, 90, 2, 90, 3, 90, 0, 90, 2, 90, 3,
      94, 1, 90, 0, 90, 6, 95, 0, 90, 0)))
write("fuzz_dxf_reader", "image-wipeout", dxf(
    g(0, "IMAGE", 8, "0", 10, 10, 20, 20, 30, 0, 11, 0.5, 21, 0, 31, 0, 12, 0, 22, 0.5, 32, 0,
      13, 100, 23, 40, 280, 1, 71, 1, 91, 2, 14, -0.5, 24, -0.5, 14, 49.5, 24, 19.5)
    + g(0, "WIPEOUT", 8, "0", 10, 0, 20, 0, 30, 0, 11, 10, 21, 0, 31, 0, 12, 0, 22, 10, 32, 0,
        13, 1, 23, 1, 280, 1, 71, 2, 91, 5, 14, -0.5, 24, -0.5, 14, 0.5, 24, -0.5, 14, 0.5,
        24, 0.5, 14, -0.5, 24, 0.5, 14, -0.5, 24, -0.5)))
write("fuzz_dxf_reader", "leader-arrow", dxf(
    g(0, "LEADER", 8, "0", 100, "AcDbEntity", 100, "AcDbLeader", 3, "MINE", 71, 1, 72, 0,
      73, 3, 74, 1, 75, 0, 40, 0, 41, 0, 76, 3, 10, 0, 20, 0, 30, 0, 10, 10, 20, 0, 30, 0,
      10, 20, 20, 5, 30, 0, 1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1040, 1.5,
      1002, "}"),
    tables=g(0, "TABLE", 2, "DIMSTYLE", 70, 1, 0, "DIMSTYLE", 2, "MINE", 70, 0, 41, 6, 40, 0.5,
             0, "ENDTAB")))
write("fuzz_dxf_reader", "text-mtext", dxf(
    g(0, "TEXT", 8, "0", 10, 0, 20, 0, 30, 0, 40, 2.5, 1, "Quill %%c10 \\U+00e9", 50, 30,
      72, 1, 11, 5, 21, 0, 31, 0)
    + g(0, "MTEXT", 8, "0", 10, 0, 20, 10, 30, 0, 40, 2, 41, 20, 71, 1,
        1, "{\\fArial|b1;Bold}\\PSecond line \\S1/2; wrapped words here")))
write("fuzz_dxf_reader", "spline-ellipse", dxf(
    g(0, "SPLINE", 8, "0", 210, 0, 220, 0, 230, 1, 70, 8, 71, 3, 72, 8, 73, 4, 74, 0,
      40, 0, 40, 0, 40, 0, 40, 0, 40, 1, 40, 1, 40, 1, 40, 1,
      10, 0, 20, 0, 30, 0, 10, 3, 20, 6, 30, 0, 10, 7, 20, 6, 30, 0, 10, 10, 20, 0, 30, 0)
    + g(0, "SPLINE", 8, "0", 70, 8, 71, 3, 72, 0, 73, 0, 74, 4,
        11, 0, 21, 0, 31, 0, 11, 5, 21, 5, 31, 0, 11, 10, 21, 0, 31, 0, 11, 15, 21, 5, 31, 0)
    + g(0, "ELLIPSE", 8, "0", 10, 0, 20, 0, 30, 0, 11, 8, 21, 2, 31, 0, 210, 0, 220, 0, 230, 1,
        40, 0.4, 41, 0.5, 42, 5)))
write("fuzz_dxf_reader", "insert-array", dxf(
    g(0, "INSERT", 8, "0", 2, "P", 10, 100, 20, 0, 30, 0, 70, 3, 71, 4, 44, 12, 45, 8,
      41, 1, 42, -1, 50, 15),
    blocks=g(0, "BLOCK", 8, "0", 2, "P", 70, 0, 10, 0, 20, 0, 30, 0, 3, "P",
             0, "CIRCLE", 8, "0", 10, 0, 20, 0, 30, 0, 40, 2,
             0, "ARC", 8, "0", 10, 0, 20, 0, 30, 0, 40, 3, 50, 0, 51, 90,
             0, "INSERT", 8, "0", 2, "Q", 10, 5, 20, 0, 30, 0,
             0, "ENDBLK", 8, "0")
    + g(0, "BLOCK", 8, "0", 2, "Q", 70, 0, 10, 0, 20, 0, 30, 0, 3, "Q",
        0, "LINE", 8, "0", 10, 0, 20, 0, 30, 0, 11, 1, 21, 1, 31, 0, 0, "ENDBLK", 8, "0")))
write("fuzz_dxf_reader", "no-eof", dxf(
    g(0, "LINE", 8, "0", 10, 0, 20, 0, 30, 0, 11, 1, 21, 1, 31, 0))[:-len(b"0\nEOF\n")])


# The sample drawings cut below 4 KB: their tables left out but the layers,
# the handles and subclass markers dropped, the entities of their model space
# in pieces that fit, each piece a file of its own.
def dxf_pairs(text):
    lines = text.split("\n")
    return [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]


def sections(pairs):
    out, name, body = {}, None, []
    for i, (c, v) in enumerate(pairs):
        if c == "0" and v == "SECTION":
            name, body = pairs[i + 1][1], []
        elif c == "0" and v == "ENDSEC":
            if name is not None:
                out[name] = body[1:]
            name = None
        elif name is not None:
            body.append((c, v))
    return out


def records(body):
    recs = []
    for c, v in body:
        if c == "0":
            recs.append([])
        if recs and c not in ("5", "100", "330", "360", "102"):
            recs[-1].append((c, v))
    return recs


def text_of(recs):
    return "".join("%s\n%s\n" % cv for r in recs for cv in r)


DRAWINGS = os.path.join(HERE, "..", "..", "examples", "drawings")
for sample in ("bracket", "curves", "fixture", "site"):
    with open(os.path.join(DRAWINGS, sample + ".dxf")) as f:
        secs = sections(dxf_pairs(f.read()))
    header = text_of(records([p for p in secs.get("HEADER", []) if p[0] != "9"]))
    layers = [r for r in records(secs.get("TABLES", []))
              if r and r[0][1] == "LAYER" and len(r) > 1]
    tables = "0\nTABLE\n2\nLAYER\n" + text_of(layers) + "0\nENDTAB\n"
    blocks = text_of(r for r in records(secs.get("BLOCKS", []))
                     if not any(v.startswith("*") for c, v in r if c == "2"))
    ents = records(secs.get("ENTITIES", []))
    piece, n = [], 0
    for r in ents + [None]:
        trial = piece + ([r] if r else [])
        if r is not None and len(dxf(text_of(trial), blocks, "", tables)) < 4000:
            piece = trial
            continue
        if piece:
            data = dxf(text_of(piece), blocks, "", tables)
            if len(data) < 4096:
                n += 1
                write("fuzz_dxf_reader", "%s-%d" % (sample, n), data)
        piece = [r] if r else []

// SPDX-License-Identifier: MIT
// The twenty numbered functions, each written once: its number, name,
// result, parameter list and argument list. The export table, the import
// library's forwarders, the Windows .def file and the tests' name lists are
// all made from this list; quillform/functions.h declares the same
// functions for hosts, and the export table checks each declaration against
// its line here.
//
// X(number, name, result, (parameters), (arguments))
//
// CMake reads the lines as they stand (one entry a line, "X(" first), so
// keep that form.
#pragma once

#define QUILLFORM_NUMBERED_FUNCTIONS(X)                                                           \
    X(1, ScreenToWorld, int, (const point* win, point* obj), (win, obj))                          \
    X(2, WorldToScreen, int, (const point* obj, point* win), (obj, win))                          \
    X(3, GetPixelSize, point, (void), ())                                                         \
    X(4, GetAxisScreenDirs, void, (point * xdir, point * ydir, point * zdir), (xdir, ydir, zdir)) \
    X(5, PtDistance, double, (const point* a, const point* b), (a, b))                            \
    X(6, Normalize, int, (point * v), (v))                                                        \
    X(7, VectorAngle, double, (const point* a, const point* b), (a, b))                           \
    X(8, ZeroVectorAngle, double, (void), ())                                                     \
    X(9, TransformPoint, const point*, (const point* in, const double* m, point* out),            \
      (in, m, out))                                                                               \
    X(10, ArcToPoints, point*, (const CArc* arc, int* count, double tolerance),                   \
      (arc, count, tolerance))                                                                    \
    X(11, UnitDirection, int, (const point* from, const point* to, point* out), (from, to, out))  \
    X(12, PtDistance2D, double, (const point* a, const point* b), (a, b))                         \
    X(13, LineHitTriangle, int,                                                                   \
      (const point* p, const point* q, const point* a, const point* b, const point* c,            \
       point* out),                                                                               \
      (p, q, a, b, c, out))                                                                       \
    X(14, TriangleArea, double, (const point* a, const point* b, const point* c), (a, b, c))      \
    X(15, UnitCross, int, (const point* a, const point* b, point* out), (a, b, out))              \
    X(16, VectorSub, point, (point a, point b), (a, b))                                           \
    X(17, VectorCross, const point*, (const point* a, const point* b, point* out), (a, b, out))   \
    X(18, Normalize3, int, (double* x, double* y, double* z), (x, y, z))                          \
    X(19, SplitMatrix, int, (const double* m, double* lin, double* tr), (m, lin, tr))             \
    X(20, InvTransformPoint, const point*, (const point* in, point* out, const double* m),        \
      (in, out, m))

// How many there are; the numbers run from 1 to this.
#define QUILLFORM_NUMBERED_COUNT 20

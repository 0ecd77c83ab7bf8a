// SPDX-License-Identifier: MIT
/// \file
/// \brief The twenty numbered functions.
///
/// The module exports them by number only; the number before each name
/// below is its identity and never changes. Bind them by number
/// (QuillformOrdinal() on Linux, GetProcAddress with the ordinal on
/// Windows), or link Quillform::imports and call them by these names: the
/// import library binds each by its number.
///
/// The numbers 1 to 20 are the interface a host may rely on, on every
/// platform. All twenty are plain C functions (extern "C", C types only)
/// with the __cdecl convention (QUILLFORM_CDECL: the caller removes the
/// arguments; on Windows a point returned by value comes back through a
/// hidden pointer, as MSVC does it), so a host built with any C or C++
/// compiler can call them. They keep no state, allocate
/// nothing (except ArcToPoints()) and throw nothing. Pointer arguments must
/// not be null unless a function says otherwise; a pointer that is only read
/// is const. Where an output may share its record with an input, the
/// function says so; otherwise the output must be a record of its own.
///
/// Thresholds are absolute: 1e-9 for a zero-length vector, a singular
/// matrix and a point on a line; 1e-5 for a line parallel to a plane and a
/// triangle too small to hit; 1e-10 for the triangle's area sum.
///
/// Functions 1 to 4 read the OpenGL state current on the calling thread and
/// must be called with the host's context current; all others need no
/// context and may run on any thread.
///
/// Windows (quillform.dll, x64 and x86): the DLL exports no
/// QuillformOrdinal(); bind with GetProcAddress(module,
/// MAKEINTRESOURCEA(n)), or link the import library, which imports each by
/// its number. The export table numbers the classes' named exports after
/// the twenty, so GetProcAddress by 21 and up finds class members; those
/// numbers may change with any change to the classes and are no interface
/// (bind those members by name). On Linux QuillformOrdinal() gives null for
/// them.
#pragma once

#include "export.h"
#include "point.h"

class CArc;

extern "C" {

/// \brief The address of the numbered function \p ordinal (Linux and other
/// loaders without export ordinals).
///
/// The module's one exported name for the twenty: cast the address to the
/// function's type as declared in this header. On Windows the DLL has no
/// such export; its loader binds the numbers itself.
///
/// \param ordinal a number from 1 to 20
/// \return the function's address; null for any other number
QUILLFORM_API void* QUILLFORM_CDECL QuillformOrdinal(unsigned ordinal);

/// \name View projection (1 to 4)
/// Each call reads the model-view matrix, the projection matrix and the
/// viewport of the current OpenGL context afresh, in that order, and
/// changes no OpenGL state. Nothing is cached.
/// @{

/// \brief 1: window coordinates to world coordinates, through gluUnProject.
///
/// \param win window point: x and y in pixels from the lower-left corner,
///        z the depth (0 near plane, 1 far plane; values outside extend the
///        linear mapping)
/// \param obj receives the world point; may be \p win itself
/// \return gluUnProject's result: 1 on success, 0 when the view cannot be
///         inverted, in which case \p obj holds whatever GLU left there
/* 1 */ int QUILLFORM_CDECL ScreenToWorld(const point* win, point* obj);

/// \brief 2: world coordinates to window coordinates, through gluProject.
///
/// \param obj world point
/// \param win receives the window point (pixels, depth as for
///        ScreenToWorld()); may be \p obj itself
/// \return gluProject's result: 1 on success, 0 for a zero homogeneous
///         coordinate, in which case \p win holds whatever GLU left there
/* 2 */ int QUILLFORM_CDECL WorldToScreen(const point* obj, point* win);

/// \brief 3: the world extent of one pixel along each world axis.
///
/// Unprojects the window points (0, 0, 0) and (20, 20, 20) and returns
/// |(p1 - p0) * 0.05| for x, y and z: a step of one unit on all three window
/// axes at once. In the default 800 x 600 orthographic view
/// glOrtho(0, 800, 0, 600, -1, 1) this is (1, 1, 2). The success of the two
/// projections is not looked at: both probes start at (0, 0, 0), so a view
/// that cannot be inverted gives (0, 0, 0).
/// \return the three extents, never negative
/* 3 */ point QUILLFORM_CDECL GetPixelSize(void);

/// \brief 4: the window-space unit directions of the world axes.
///
/// Projects the origin and the points 10 units along x, y and z, and writes
/// each difference (window x, y and depth) divided by its length, three
/// divisions. The length is not tested: an axis that projects onto the
/// origin's window position gives non-numbers in that output. In the
/// default orthographic view the results are (1, 0, 0), (0, 1, 0) and
/// (0, 0, -1).
/// \param xdir receives the direction of world +x
/// \param ydir receives the direction of world +y
/// \param zdir receives the direction of world +z
/* 4 */ void QUILLFORM_CDECL GetAxisScreenDirs(point* xdir, point* ydir, point* zdir);

// Functions 5 to 20 give the same bits on every build and platform: the
// arc cosine, sine and cosine they use are the library's own, correctly
// rounded, not the C runtime's. Functions 1 to 4 go through the host's GLU
// and carry its arithmetic, as does everything that reads the view (an
// arc's chord count when drawn or boxed).

/// @}

/// \name Vector basics (5 to 9, 11, 12, 15 to 18)
/// Component sums run x, then y, then z, and the results are the last bit
/// of that order.
/// @{

/// \brief 5: the distance from \p a to \p b, sqrt(dx² + dy² + dz²) with
/// d = b - a.
/// \param a first point
/// \param b second point
/// \return the distance, world units; NaN or +inf as the inputs give
/* 5 */ double QUILLFORM_CDECL PtDistance(const point* a, const point* b);

/// \brief 6: scales \p v to unit length in place.
///
/// L = sqrt(x² + y² + z²). When L is above 1e-9 and finite, each component
/// is multiplied by 1 / L (one reciprocal, three products) and 1 is
/// returned. Otherwise (L at most 1e-9, NaN, or infinite because a
/// component squares beyond the double range) \p v becomes (0, 0, 0) and 0
/// is returned.
/// \param v the vector, read and rewritten
/// \return 1 when scaled, 0 when zeroed
/* 6 */ int QUILLFORM_CDECL Normalize(point* v);

/// \brief 7: the angle between two unit vectors.
///
/// The clamped arc cosine of the dot product a.x·b.x + a.y·b.y + a.z·b.z
/// (not normalised): 0.0 for a dot product above 1, 3.14159265359 (the
/// library's 12-digit pi) below -1 or for NaN, the standard arc cosine in
/// between. \p a and \p b may be the same record.
/// \param a first vector
/// \param b second vector
/// \return radians, always in 0 … 3.14159265359
/* 7 */ double QUILLFORM_CDECL VectorAngle(const point* a, const point* b);

/// \brief 8: the angle between two zero vectors: acos(0) =
/// 1.5707963267948966 (the full-precision half pi, not 1.570796326795).
/// \return 1.5707963267948966
/* 8 */ double QUILLFORM_CDECL ZeroVectorAngle(void);

/// \brief 9: applies the 4x4 matrix \p m to the point \p in.
///
/// out.x = m[0]·x + m[4]·y + m[8]·z + m[12], likewise m[1], m[5], m[9],
/// m[13] for y and m[2], m[6], m[10], m[14] for z (OpenGL's column-major
/// order). The bottom row (m[3], m[7], m[11], m[15]) is never read and
/// nothing is divided by a homogeneous coordinate.
/// \param in the point; must not be \p out (out.x is written before in is
///        read for y)
/// \param m 16 doubles, only read
/// \param out receives the transformed point
/// \return \p in
/* 9 */ const point* QUILLFORM_CDECL TransformPoint(const point* in, const double* m, point* out);

/// @}

/// \name Arc tessellation (10)
/// @{

/// \brief 10: the arc as a polyline whose every chord lies within
/// \p tolerance of it.
///
/// With h = acos(1 - tolerance / radius), the half-angle of a chord whose
/// height is exactly the tolerance, n = floor(|sweep| / 2h) whole chord
/// angles fit the sweep. The array holds n + 2 points: the arc's m_ptStart,
/// then n points on the circle (m_ptCenter's x and y, m_dRadius, at
/// m_dStAngle + i·2h in the sweep's direction, z of m_ptStart), then
/// m_ptEnd. The last chord spans the rest of the sweep. Reads m_dStAngle,
/// m_dSweep, m_dRadius, m_ptCenter, m_ptStart and m_ptEnd, so
/// CArc::GetAngle() must have run; the arc is not changed. No OpenGL
/// context is needed.
///
/// When |sweep| / 2h is not a finite number (a tolerance of 0, negative,
/// NaN, above twice the radius or lost against it; a radius of 0, negative
/// or NaN; a sweep that is not finite) n is 0: start and end, count 1.
///
/// \param arc the arc; null gives null and leaves \p count untouched
/// \param count receives the number of chords, n + 1 (the array holds
///        count + 1 points); 0 on failure
/// \param tolerance the largest chord height allowed, world units
/// \return the array, which belongs to the caller: release it with the
///         framework's operator delete (CObject::operator delete, or
///         <tt>\::operator delete</tt> in a host built with this compiler).
///         On Windows a host built with another compiler calls the
///         framework DLL's "_ZN7CObjectdlEPv", a __cdecl function of one
///         pointer under that name in the x86 and the x64 DLL, never its
///         own free or delete: the block comes from msvcrt.dll's heap.
///         Null, with count 0 and nothing allocated, when more than
///         1,000,000 whole chord angles would be needed or the allocator
///         refuses.
/* 10 */ point* QUILLFORM_CDECL ArcToPoints(const CArc* arc, int* count, double tolerance);

/// @}

/// \name Vector basics, continued
/// @{

/// \brief 11: the unit vector from \p from to \p to.
///
/// out = to - from, then Normalize() on out.
/// \param from start point
/// \param to end point
/// \param out receives the direction; may be \p from or \p to
/// \return as Normalize(): 0, with (0, 0, 0), when the points are no more
///         than 1e-9 apart or the difference is not finite
/* 11 */ int QUILLFORM_CDECL UnitDirection(const point* from, const point* to, point* out);

/// \brief 12: the distance in the x-y plane, sqrt(dx² + dy²) with
/// d = b - a; z is ignored.
/// \param a first point, or null
/// \param b second point, or null
/// \return the distance; 0.0 when either pointer is null
/* 12 */ double QUILLFORM_CDECL PtDistance2D(const point* a, const point* b);

/// @}

/// \name Triangle operations (13, 14)
/// @{

/// \brief 13: where the unbounded line through \p p and \p q meets the
/// triangle \p a, \p b, \p c.
///
/// The plane's unit normal is n = UnitCross(b - a, c - a); sp and sq are
/// the signed distances of p and q from the plane. Then:
/// - |sp - sq| ≤ 1e-5 (the line parallel to the plane, its points too close
///   along the normal, or a triangle without a normal): 0, \p out untouched;
/// - otherwise \p out = (q - p)·t + p with t = sp / (sp - sq), written
///   before the inside test (t is not limited to 0 … 1);
/// - a triangle of area ≤ 1e-5: 0, \p out keeps the plane point;
/// - the areas A1 (b, c, out), A2 (a, c, out) and A3 (a, b, out) against the
///   whole A: 1 when |(A3 + A2 + A1)·(1 / A) - 1| ≤ 1e-10, else 0. A point
///   on an edge or at a corner is inside.
///
/// Any NaN among the points gives 0.
/// \param p first point of the line
/// \param q second point of the line
/// \param a first corner
/// \param b second corner
/// \param c third corner
/// \param out receives the point in the plane; may be \p p or \p q, must
///        not be a corner
/// \return 1 for a hit, 0 otherwise
/* 13 */ int QUILLFORM_CDECL LineHitTriangle(const point* p, const point* q, const point* a,
                                             const point* b, const point* c, point* out);

/// \brief 14: the triangle's area, |(b - a) × (c - a)| · 0.5.
/// \param a first corner
/// \param b second corner
/// \param c third corner
/// \return square world units, never negative; 0 for collinear corners
/* 14 */ double QUILLFORM_CDECL TriangleArea(const point* a, const point* b, const point* c);

/// @}

/// \name Vector basics, continued
/// @{

/// \brief 15: the normalised cross product a × b.
///
/// VectorCross() into \p out, then Normalize3() on its components.
/// \param a first vector
/// \param b second vector
/// \param out receives the unit normal; must be neither \p a nor \p b
/// \return as Normalize(): 0, with (0, 0, 0), for parallel vectors or a
///         product no longer than 1e-9
/* 15 */ int QUILLFORM_CDECL UnitCross(const point* a, const point* b, point* out);

/// \brief 16: the difference a - b, component by component (first minus
/// second).
/// \param a minuend
/// \param b subtrahend
/// \return a - b
/* 16 */ point QUILLFORM_CDECL VectorSub(point a, point b);

/// \brief 17: the right-handed cross product a × b, not normalised.
///
/// out.x = a.y·b.z - a.z·b.y, out.y = a.z·b.x - a.x·b.z,
/// out.z = a.x·b.y - a.y·b.x, stored in that order.
/// \param a first vector
/// \param b second vector
/// \param out receives the product; must be neither \p a nor \p b
/// \return \p a
/* 17 */ const point* QUILLFORM_CDECL VectorCross(const point* a, const point* b, point* out);

/// \brief 18: Normalize() on three separately held doubles.
/// \param x first component, read and rewritten
/// \param y second component, read and rewritten
/// \param z third component, read and rewritten
/// \return 1 when scaled to unit length, 0 when all three were set to 0.0
/* 18 */ int QUILLFORM_CDECL Normalize3(double* x, double* y, double* z);

/// @}

/// \name Matrix operations (19, 20)
/// Matrices are 16 doubles in OpenGL's column-major order: element 4·c + r
/// is row r, column c; 12, 13, 14 hold the translation.
/// @{

/// \brief 19: splits \p m into its 3x3 part and the rest.
///
/// \p lin gets the block (elements 0, 1, 2, 4, 5, 6, 8, 9, 10) with zeros
/// in 3, 7, 11, 12, 13, 14 and 1 in 15. \p tr gets the identity block with
/// elements 3, 7, 11, 12, 13, 14 and 15 copied from m. For an affine
/// transform m = tr · lin.
/// \param m the matrix, only read; may be null
/// \param lin receives the linear part, or null to skip it
/// \param tr receives the rest, or null to skip it; may be \p m itself
///        (lin may be m only when tr is null)
/// \return 0, writing nothing, when m is null; otherwise 1 (also when lin
///         and tr are both null)
/* 19 */ int QUILLFORM_CDECL SplitMatrix(const double* m, double* lin, double* tr);

/// \brief 20: applies the inverse of \p m to the point \p in.
///
/// The inverse is formed afresh at every call from a copy of m by
/// cofactors (adjugate over determinant), then applied as by
/// TransformPoint(). Note the order of the arguments: point, output, matrix.
/// \param in the point; must not be \p out
/// \param out receives the point; left untouched when |det m| < 1e-9
///        (absolute, not scaled by the entries) or det m is NaN
/// \param m 16 doubles, only read
/// \return \p in
/* 20 */ const point* QUILLFORM_CDECL InvTransformPoint(const point* in, point* out,
                                                        const double* m);

/// @}

}  // extern "C"

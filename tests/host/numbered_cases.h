// SPDX-License-Identifier: MIT
// Every numbered function called by its number, with inputs whose answer
// tells it apart from each of the other nineteen: a table that binds a
// number to the wrong function fails here. The numbers are written out, not
// taken from the library's list, so a fault in the list shows too.
//
// Needs an OpenGL context current (the view functions read it) and the
// module loaded (the arc comes from its class record).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "quillform/quillform.h"

namespace qftest {

using Resolver = void* (*)(unsigned number);

template <typename Fn>
Fn* ByNumber(Resolver resolve, unsigned n)
{
    return reinterpret_cast<Fn*>(resolve(n));
}

inline void ExpectPoint(const point& got, double x, double y, double z, double tolerance = 0.0)
{
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
    EXPECT_NEAR(got.z, z, tolerance);
}

// The view: window (0, 0)-(800, 600), world x -400 to 400, y -300 to 300,
// z 1 (window depth 0) to -1 (depth 1).
inline void SetCentredView()
{
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-400.0, 400.0, -300.0, 300.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

inline void ExpectEachNumberIsItsOwnFunction(Resolver resolve)
{
    SetCentredView();
    const double gl = 1e-4;  // the driver keeps its matrices in single precision
    {
        SCOPED_TRACE("1 ScreenToWorld");
        const point win{100.0, 100.0, 0.5};
        point obj{};
        EXPECT_EQ(ByNumber<int(const point*, point*)>(resolve, 1)(&win, &obj), 1);
        ExpectPoint(obj, -300.0, -200.0, 0.0, gl);
    }
    {
        SCOPED_TRACE("2 WorldToScreen");
        const point obj{100.0, 100.0, 0.5};
        point win{};
        EXPECT_EQ(ByNumber<int(const point*, point*)>(resolve, 2)(&obj, &win), 1);
        ExpectPoint(win, 500.0, 400.0, 0.25, gl);
    }
    {
        SCOPED_TRACE("3 GetPixelSize");
        // Window depth 0 to 20 is world z 1 to -39: 2 a pixel.
        ExpectPoint(ByNumber<point()>(resolve, 3)(), 1.0, 1.0, 2.0, gl);
    }
    {
        SCOPED_TRACE("4 GetAxisScreenDirs");
        point x{}, y{}, z{};
        ByNumber<void(point*, point*, point*)>(resolve, 4)(&x, &y, &z);
        ExpectPoint(x, 1.0, 0.0, 0.0, gl);
        ExpectPoint(y, 0.0, 1.0, 0.0, gl);
        ExpectPoint(z, 0.0, 0.0, -1.0, gl);
    }
    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    using Measure = double(const point*, const point*);
    EXPECT_EQ(ByNumber<Measure>(resolve, 5)(&a, &b), 13.0) << "5 PtDistance";
    {
        SCOPED_TRACE("6 Normalize");
        point v{0.0, 3.0, 4.0};
        EXPECT_EQ(ByNumber<int(point*)>(resolve, 6)(&v), 1);
        ExpectPoint(v, 0.0, 0.6, 0.8, 1e-15);
    }
    {
        // cos 60°: distances 1 and 1, the angle pi/3.
        const point u{1.0, 0.0, 0.0};
        const point w{0.5, std::sqrt(0.75), 0.0};
        EXPECT_NEAR(ByNumber<Measure>(resolve, 7)(&u, &w), 1.0471975511965979, 1e-15)
            << "7 VectorAngle";
    }
    EXPECT_EQ(ByNumber<double()>(resolve, 8)(), 1.5707963267948966) << "8 ZeroVectorAngle";
    // Scale 2, 4, 8, then move by (1, 2, 3): exact both ways.
    const double m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    {
        SCOPED_TRACE("9 TransformPoint");
        const point in{1.0, 1.0, 1.0};
        point out{};
        EXPECT_EQ(
            ByNumber<const point*(const point*, const double*, point*)>(resolve, 9)(&in, m, &out),
            &in);
        ExpectPoint(out, 3.0, 6.0, 11.0);
    }
    {
        SCOPED_TRACE("10 ArcToPoints");
        // A counter-clockwise half circle of radius 1 with its derived
        // members as GetAngle sets them; chords of height 0.1 at most.
        CArc* arc = static_cast<CArc*>(CRuntimeClass::FromName("CArc")->CreateObject());
        ASSERT_NE(arc, nullptr);
        arc->m_nType = 102;
        arc->m_dRadius = 1.0;
        arc->m_ptCenter = point{0.0, 0.0, 2.0};
        arc->m_ptStart = point{1.0, 0.0, 2.0};
        arc->m_ptEnd = point{-1.0, 0.0, 2.0};
        arc->m_cArcDir = 3;
        arc->m_nDir = 1;
        arc->m_dStAngle = 0.0;
        arc->m_dEndAngle = 3.14159265359;
        arc->m_dSweep = 3.14159265359;
        int count = -1;
        point* pts = ByNumber<point*(const CArc*, int*, double)>(resolve, 10)(arc, &count, 0.1);
        ASSERT_NE(pts, nullptr);
        EXPECT_EQ(count, 4);
        const double step = 2.0 * std::acos(0.9);
        ExpectPoint(pts[0], 1.0, 0.0, 2.0);
        ExpectPoint(pts[1], std::cos(step), std::sin(step), 2.0, 1e-15);
        ExpectPoint(pts[4], -1.0, 0.0, 2.0);
        ::operator delete(pts);
        delete arc;
    }
    using UnitOf = int(const point*, const point*, point*);
    {
        SCOPED_TRACE("11 UnitDirection");
        const point from{1.0, 1.0, 1.0};
        const point to{4.0, 5.0, 1.0};
        point out{};
        EXPECT_EQ(ByNumber<UnitOf>(resolve, 11)(&from, &to, &out), 1);
        ExpectPoint(out, 0.6, 0.8, 0.0, 1e-15);
    }
    EXPECT_EQ(ByNumber<Measure>(resolve, 12)(&a, &b), 5.0) << "12 PtDistance2D";
    {
        SCOPED_TRACE("13 LineHitTriangle");
        const point p{0.25, 0.25, 3.0};
        const point q{0.25, 0.25, 1.0};
        const point ta{0, 0, 0}, tb{1, 0, 0}, tc{0, 1, 0};
        point out{};
        EXPECT_EQ(ByNumber<int(const point*, const point*, const point*, const point*, const point*,
                               point*)>(resolve, 13)(&p, &q, &ta, &tb, &tc, &out),
                  1);
        ExpectPoint(out, 0.25, 0.25, 0.0);
    }
    {
        const point ta{0, 0, 0}, tb{4, 0, 0}, tc{0, 3, 0};
        EXPECT_EQ(
            ByNumber<double(const point*, const point*, const point*)>(resolve, 14)(&ta, &tb, &tc),
            6.0)
            << "14 TriangleArea";
    }
    const point ex{2.0, 0.0, 0.0};
    const point ey{0.0, 3.0, 0.0};
    {
        SCOPED_TRACE("15 UnitCross");
        point out{};
        EXPECT_EQ(ByNumber<UnitOf>(resolve, 15)(&ex, &ey, &out), 1);
        ExpectPoint(out, 0.0, 0.0, 1.0);
    }
    ExpectPoint(ByNumber<point(point, point)>(resolve, 16)(a, b), -3.0, -4.0,
                12.0);  // 16 VectorSub
    {
        SCOPED_TRACE("17 VectorCross");
        point out{};
        EXPECT_EQ(
            ByNumber<const point*(const point*, const point*, point*)>(resolve, 17)(&ex, &ey, &out),
            &ex);
        ExpectPoint(out, 0.0, 0.0, 6.0);
    }
    {
        SCOPED_TRACE("18 Normalize3");
        double x = 0.0, y = 0.0, z = -2.0;
        EXPECT_EQ(ByNumber<int(double*, double*, double*)>(resolve, 18)(&x, &y, &z), 1);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        EXPECT_EQ(z, -1.0);
    }
    {
        SCOPED_TRACE("19 SplitMatrix");
        double lin[16], tr[16];
        EXPECT_EQ(ByNumber<int(const double*, double*, double*)>(resolve, 19)(m, lin, tr), 1);
        const double linear[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1};
        const double move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(lin[k], linear[k]) << k;
            EXPECT_EQ(tr[k], move[k]) << k;
        }
    }
    {
        SCOPED_TRACE("20 InvTransformPoint");
        const point in{3.0, 6.0, 11.0};
        point out{};
        EXPECT_EQ(
            ByNumber<const point*(const point*, point*, const double*)>(resolve, 20)(&in, &out, m),
            &in);
        ExpectPoint(out, 1.0, 1.0, 1.0);
    }
}

}  // namespace qftest

// SPDX-License-Identifier: MIT
// Every numbered function called by name through the import library, which
// binds it by number: each answer must be the one the module's own
// function gives.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "frame/numbered_functions.h"
#include "gl_context.h"
#include "numbered_cases.h"
#include "quillform/quillform.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

// Takes two routes to each numbered function and compares them: a direct call by name, and a call
// through the address the ordinal table gives for its number, which Ordinal casts to the named
// function's type. Both routes get equal arguments, and results are compared exactly, with points
// and arrays bit for bit. The first test runs without a view, the second under the OpenGL fixture,
// and the last goes through the whole numbered list by address.
template <typename Fn>
Fn* Ordinal(unsigned n)
{
    return reinterpret_cast<Fn*>(QuillformOrdinal(n));
}

TEST(ImportLibrary, PureFunctionsMatchTheOrdinalTable)
{
    const point a{1.0, -2.0, 0.5};
    const point b{-3.0, 4.0, 2.0};
    const point c{0.5, 0.25, -1.0};
    const point p{0.25, 0.25, 1.0};
    const point q{0.25, 0.25, -1.0};

    EXPECT_EQ(PtDistance(&a, &b), Ordinal<decltype(PtDistance)>(5)(&a, &b));
    // Normalize works in place, so each route needs its own copy of a.
    point v1 = a, v2 = a;
    EXPECT_EQ(Normalize(&v1), Ordinal<decltype(Normalize)>(6)(&v2));
    EXPECT_TRUE(SameBits(v1, v2));
    EXPECT_EQ(VectorAngle(&v1, &v2), Ordinal<decltype(VectorAngle)>(7)(&v1, &v2));
    EXPECT_EQ(ZeroVectorAngle(), 1.5707963267948966);

    // The diagonal 2, 4, 8, 1 gives a determinant of 64, so the matrix has an inverse for
    // InvTransformPoint below.
    const double m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    point o1{}, o2{};
    EXPECT_EQ(TransformPoint(&a, m, &o1), &a);
    Ordinal<decltype(TransformPoint)>(9)(&a, m, &o2);
    EXPECT_TRUE(SameBits(o1, o2));

    EXPECT_EQ(UnitDirection(&a, &b, &o1), Ordinal<decltype(UnitDirection)>(11)(&a, &b, &o2));
    EXPECT_TRUE(SameBits(o1, o2));
    EXPECT_EQ(PtDistance2D(&a, &b), Ordinal<decltype(PtDistance2D)>(12)(&a, &b));

    const point ta{0, 0, 0}, tb{1, 0, 0}, tc{0, 1, 0};
    // The line from p to q runs straight down through z = 0 at (0.25, 0.25), inside the triangle
    // because 0.25 + 0.25 is less than 1. A hit is required on both routes, so two equal misses
    // cannot pass.
    EXPECT_EQ(LineHitTriangle(&p, &q, &ta, &tb, &tc, &o1), 1);
    EXPECT_EQ(Ordinal<decltype(LineHitTriangle)>(13)(&p, &q, &ta, &tb, &tc, &o2), 1);
    EXPECT_TRUE(SameBits(o1, o2));
    EXPECT_EQ(TriangleArea(&a, &b, &c), Ordinal<decltype(TriangleArea)>(14)(&a, &b, &c));

    EXPECT_EQ(UnitCross(&a, &b, &o1), Ordinal<decltype(UnitCross)>(15)(&a, &b, &o2));
    EXPECT_TRUE(SameBits(o1, o2));
    EXPECT_TRUE(SameBits(VectorSub(a, b), Ordinal<decltype(VectorSub)>(16)(a, b)));
    EXPECT_EQ(VectorCross(&a, &b, &o1), &a);
    Ordinal<decltype(VectorCross)>(17)(&a, &b, &o2);
    EXPECT_TRUE(SameBits(o1, o2));

    double x1 = 3, y1 = 4, z1 = 0, x2 = 3, y2 = 4, z2 = 0;
    EXPECT_EQ(Normalize3(&x1, &y1, &z1), Ordinal<decltype(Normalize3)>(18)(&x2, &y2, &z2));
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);

    double lin1[16], tr1[16], lin2[16], tr2[16];
    EXPECT_EQ(SplitMatrix(m, lin1, tr1), 1);
    Ordinal<decltype(SplitMatrix)>(19)(m, lin2, tr2);
    // The arrays start uninitialised and are compared whole, so each call has to fill all 16
    // elements.
    EXPECT_EQ(std::memcmp(lin1, lin2, sizeof lin1), 0);
    EXPECT_EQ(std::memcmp(tr1, tr2, sizeof tr1), 0);

    EXPECT_EQ(InvTransformPoint(&a, &o1, m), &a);
    Ordinal<decltype(InvTransformPoint)>(20)(&a, &o2, m);
    EXPECT_TRUE(SameBits(o1, o2));

    // Created through the class's runtime factory by name; the test owns the object and deletes it
    // at the end.
    CArc* arc = static_cast<CArc*>(CRuntimeClass::FromName("CArc")->CreateObject());
    ASSERT_NE(arc, nullptr);
    arc->m_dRadius = 1.0;
    arc->m_ptCenter = point{0, 0, 0};
    arc->m_ptStart = point{1, 0, 0};
    arc->m_ptEnd = point{-1, 0, 0};
    arc->m_cArcDir = 3;
    // Must follow the assignments above: it derives the direction and sweep from them. The ends
    // lie opposite each other on a unit circle, so this is a half turn.
    arc->GetAngle();
    int n1 = -1, n2 = -1;
    point* pts1 = ArcToPoints(arc, &n1, 0.1);
    point* pts2 = Ordinal<decltype(ArcToPoints)>(10)(arc, &n2, 0.1);
    ASSERT_NE(pts1, nullptr);
    ASSERT_NE(pts2, nullptr);
    EXPECT_EQ(n1, 4);
    EXPECT_EQ(n1, n2);
    // Four segments have five points, hence n1 + 1. The asserts above stop the test before a null
    // block could be read.
    EXPECT_EQ(std::memcmp(pts1, pts2, sizeof(point) * (n1 + 1)), 0);
    ::operator delete(pts1);
    ::operator delete(pts2);
    delete arc;
}

class ImportLibraryView : public qftest::GlTest {};

TEST_F(ImportLibraryView, ViewFunctionsMatchTheOrdinalTable)
{
    const point world{100.0, 50.0, 0.0};
    point w1{}, w2{};
    EXPECT_EQ(WorldToScreen(&world, &w1), 1);
    EXPECT_EQ(Ordinal<decltype(WorldToScreen)>(2)(&world, &w2), 1);
    EXPECT_TRUE(SameBits(w1, w2));

    point o1{}, o2{};
    // Takes the window point just computed, so this check relies on the WorldToScreen call before
    // it.
    EXPECT_EQ(ScreenToWorld(&w1, &o1), 1);
    EXPECT_EQ(Ordinal<decltype(ScreenToWorld)>(1)(&w1, &o2), 1);
    EXPECT_TRUE(SameBits(o1, o2));

    EXPECT_TRUE(SameBits(GetPixelSize(), Ordinal<decltype(GetPixelSize)>(3)()));

    point x1, y1, z1, x2, y2, z2;
    GetAxisScreenDirs(&x1, &y1, &z1);
    Ordinal<decltype(GetAxisScreenDirs)>(4)(&x2, &y2, &z2);
    EXPECT_TRUE(SameBits(x1, x2));
    EXPECT_TRUE(SameBits(y1, y2));
    EXPECT_TRUE(SameBits(z1, z2));
}

// The import library's function of that number, by the name the list gives it.
void* ByName(unsigned n)
{
    // The list macro expands to one case for each numbered function, using only its number and
    // name. Taking the address of the name here gives the import library's binding, not the
    // table's entry.
    switch (n) {
#define QUILLFORM_BY_NAME(number, name, result, params, args) \
    case number: return reinterpret_cast<void*>(&name);
        QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_BY_NAME)
#undef QUILLFORM_BY_NAME
    default: return nullptr;
    }
}

TEST_F(ImportLibraryView, EachNameLeadsToItsOwnFunction)
{
    // Checks identity rather than results, so two names bound to each other's numbers would show
    // up even where their answers agree.
    qftest::ExpectEachNumberIsItsOwnFunction(&ByName);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Vector basics: distances, normalisation, angles, cross products and the
// affine point transform, compared to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "geom/crmath.h"
#include "geom/vector.h"
#include "quillform/functions.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

// The tests compare the vector functions with literals or with the same formula written out
// locally, mostly by bit pattern, so the order of additions and the sign of zero are part of what
// they fix. ReferenceNormalize is the centre of the first half: Normalize, Normalize3,
// UnitDirection and UnitCross are all measured against it, after a difference or cross product
// where one is needed. The later tests cover the clamped arc cosine and the angles built on it,
// the affine transform and the distances. Seeded generators make the random sweeps repeatable.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// SameBits on points, telling the two points apart in hexadecimal.
::testing::AssertionResult SamePoint(const point& got, const point& want)
{
    if (SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z))
        return ::testing::AssertionSuccess();
    // Hexadecimal output shows the last bit, which a rounded decimal print could hide.
    return ::testing::AssertionFailure()
           << std::hexfloat << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
           << want.x << ", " << want.y << ", " << want.z << ")";
}

// The normalisation as functions.h states it: the length from the sum of
// squares in x, y, z order; above 1e-9 (and finite) one reciprocal and three
// products, otherwise three positive zeros.
int ReferenceNormalize(double& x, double& y, double& z)
{
    // The sum is grouped as (xx + yy) + zz; another grouping may round differently and break the
    // bitwise comparisons.
    const double len = std::sqrt(x * x + y * y + z * z);
    // Written as a negated comparison so that a NaN length, for which every ordering test is
    // false, also lands in the failure branch. Infinity passes the threshold and needs its own
    // test.
    if (!(len > 1e-9) || std::isinf(len)) {
        x = 0.0;
        y = 0.0;
        z = 0.0;
        return 0;
    }
    // One reciprocal and three products do not round like three divisions, so the two forms are
    // not interchangeable here.
    const double r = 1.0 / len;
    x = x * r;
    y = y * r;
    z = z * r;
    return 1;
}

const point kZero{0.0, 0.0, 0.0};

// ---------------------------------------------------------------------------
// Normalize, Normalize3

TEST(Normalize, ScalesByTheReciprocalOfTheLength)
{
    // The length is 2 and the reciprocal 0.5, both exact, so the result can be written as a
    // literal.
    point v{0.0, -2.0, 0.0};
    EXPECT_EQ(Normalize(&v), 1);
    EXPECT_TRUE(SamePoint(v, point{0.0, -1.0, 0.0}));

    // 3 * (1 / 5) is one ulp above 0.6, where 3 / 5 would round to 0.6
    // itself: the product by the reciprocal is the contract.
    point w{3.0, 4.0, 0.0};
    EXPECT_EQ(Normalize(&w), 1);
    const double r = 1.0 / 5.0;
    EXPECT_TRUE(SamePoint(w, point{3.0 * r, 4.0 * r, 0.0}));
    EXPECT_FALSE(SameBits(w.x, 3.0 / 5.0));
    // Multiplying by 4 only changes the exponent, so y rounds the same either way; x is the
    // component that reveals the method.
    EXPECT_EQ(w.y, 0.8);
}

TEST(Normalize, LengthMustExceedTheThreshold)
{
    struct Case {
        point in;
        int result;
    };
    const double above = std::nextafter(1e-9, 1.0);
    const Case cases[] = {
        {{1e-9, 0.0, 0.0}, 0},  // exactly 1e-9: equality is not enough
        {{0.0, -1e-9, 0.0}, 0},      {{0.0, 0.0, 1e-9}, 0},   {{1e-10, 0.0, 0.0}, 0},
        {{-1e-10, -0.0, -1e-12}, 0},  // zeroed to +0.0, not -0.0
        {{0.0, 0.0, 0.0}, 0},        {{-0.0, -0.0, -0.0}, 0}, {{kNaN, 0.0, 0.0}, 0},
        {{1.0, kNaN, 1.0}, 0},       {{0.0, 0.0, -kNaN}, 0},  {{above, 0.0, 0.0}, 1},
        {{0.0, -above, 0.0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << c.in.x << ", " << c.in.y << ", " << c.in.z);
        point v = c.in;
        point want = c.in;
        ASSERT_EQ(ReferenceNormalize(want.x, want.y, want.z), c.result);
        EXPECT_EQ(Normalize(&v), c.result);
        EXPECT_TRUE(SamePoint(v, want));
        if (c.result == 0) {
            EXPECT_TRUE(SamePoint(v, kZero));
        }
    }
    // Just above the threshold along an axis the result is the unit axis.
    point v{above, 0.0, 0.0};
    ASSERT_EQ(Normalize(&v), 1);
    EXPECT_NEAR(v.x, 1.0, 1e-15);
}

// A length that overflows is a failure like a zero one: the zero vector and
// 0, never a "success" with a zero or NaN vector.
TEST(Normalize, OverflowingLengthIsAFailure)
{
    const double kInf = std::numeric_limits<double>::infinity();
    const point cases[] = {{1e200, 0.0, 0.0},
                           {0.0, -1e155, 1e155},
                           {kInf, 0.0, 0.0},
                           {1.0, -kInf, 1.0},
                           {kInf, kInf, kInf}};
    for (const point& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.z);
        point v = c;
        EXPECT_EQ(Normalize(&v), 0);
        EXPECT_TRUE(SamePoint(v, kZero));
        double x = c.x, y = c.y, z = c.z;
        EXPECT_EQ(Normalize3(&x, &y, &z), 0);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        EXPECT_EQ(z, 0.0);
    }
    // The largest components whose squares still add up finitely normalise.
    point v{1e153, 1e153, 1e153};
    EXPECT_EQ(Normalize(&v), 1);
    EXPECT_NEAR(v.x, 1.0 / std::sqrt(3.0), 1e-15);
}

// The formula include/quillform/functions.h gives for Normalize, Normalize3 and UnitDirection.
TEST(Normalize, SweepMatchesTheDocumentedFormulaBitForBit)
{
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    // The powers run from 2^-40, about 9e-13, to 2^40, about 1e12, so the lengths fall on both
    // sides of the 1e-9 threshold.
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<int> zeroed(0, 7);
    for (int i = 0; i < 20000; ++i) {
        double c[3];
        const int scale = exponent(rng);
        // Bit k of the mask zeroes component k: 5 clears x and z. The value 7 is exempt and clears
        // nothing, so at least one component is drawn each time.
        const int mask = zeroed(rng);  // some components zero now and then
        for (int k = 0; k < 3; ++k)
            c[k] = (mask & (1 << k)) != 0 && mask != 7 ? 0.0 : std::ldexp(mantissa(rng), scale);
        point want{c[0], c[1], c[2]};
        const int wantResult = ReferenceNormalize(want.x, want.y, want.z);

        point v{c[0], c[1], c[2]};
        ASSERT_EQ(Normalize(&v), wantResult) << i;
        ASSERT_TRUE(SamePoint(v, want)) << i;

        // Normalize3 is the same operation on three loose doubles.
        double x = c[0], y = c[1], z = c[2];
        ASSERT_EQ(Normalize3(&x, &y, &z), wantResult) << i;
        ASSERT_TRUE(SamePoint(point{x, y, z}, want)) << i;

        // UnitDirection from the origin is the same operation on to - from.
        point out{kNaN, kNaN, kNaN};
        const point to{c[0], c[1], c[2]};
        ASSERT_EQ(UnitDirection(&kZero, &to, &out), wantResult) << i;
        ASSERT_TRUE(SamePoint(out, want)) << i;
    }
}

TEST(Normalize3, WorksOnSeparatedDoublesAndTouchesNothingElse)
{
    // The unused slots hold 7.5 as guards. A function that treated x as the start of three
    // adjacent doubles would overwrite slots 7 and 8.
    double store[9];
    for (double& d : store) d = 7.5;
    double* x = &store[6];  // out of order and apart
    double* y = &store[1];
    double* z = &store[4];
    *x = 3.0;
    *y = 0.0;
    *z = -4.0;
    EXPECT_EQ(Normalize3(x, y, z), 1);
    const double r = 1.0 / 5.0;
    EXPECT_TRUE(SameBits(*x, 3.0 * r));
    EXPECT_TRUE(SameBits(*y, 0.0));
    EXPECT_TRUE(SameBits(*z, -4.0 * r));
    // These are the six slots that none of the three pointers refers to.
    for (int i : {0, 2, 3, 5, 7, 8}) EXPECT_EQ(store[i], 7.5) << i;

    *x = 1e-9;
    *y = -0.0;
    *z = 0.0;
    // The length equals the threshold, so this fails, and the -0.0 in y has to come back as +0.0.
    EXPECT_EQ(Normalize3(x, y, z), 0);
    EXPECT_TRUE(SameBits(*x, 0.0));
    EXPECT_TRUE(SameBits(*y, 0.0));
    EXPECT_TRUE(SameBits(*z, 0.0));

    *x = kNaN;
    *y = 1.0;
    *z = 1.0;
    EXPECT_EQ(Normalize3(x, y, z), 0);
    EXPECT_TRUE(SamePoint(point{*x, *y, *z}, kZero));
}

// ---------------------------------------------------------------------------
// UnitDirection, UnitCross, VectorCross

TEST(UnitDirection, PointToItselfIsZero)
{
    const point p{1.5, -2.0, 3.0};
    // Filled with 9 to show that the failure writes zeros and does not leave out alone.
    point out{9.0, 9.0, 9.0};
    EXPECT_EQ(UnitDirection(&p, &p, &out), 0);
    EXPECT_TRUE(SamePoint(out, kZero));
}

TEST(UnitDirection, OutMayBeFromOrTo)
{
    const point from{1.25, -7.0, 0.3};
    const point to{-4.0, 2.5, 11.0};
    point want{};
    ASSERT_EQ(UnitDirection(&from, &to, &want), 1);
    // The direction runs from the first argument to the second: the difference is to - from, then
    // normalised.
    point d{to.x - from.x, to.y - from.y, to.z - from.z};
    ASSERT_EQ(ReferenceNormalize(d.x, d.y, d.z), 1);
    EXPECT_TRUE(SamePoint(want, d));

    // Here out is the same object as from, and below the same as to. Both must give the bits of
    // the call with separate storage.
    point a = from;
    EXPECT_EQ(UnitDirection(&a, &to, &a), 1);
    EXPECT_TRUE(SamePoint(a, want));

    point b = to;
    EXPECT_EQ(UnitDirection(&from, &b, &b), 1);
    EXPECT_TRUE(SamePoint(b, want));
}

TEST(UnitCross, RightHandedAndNormalised)
{
    const point x{1.0, 0.0, 0.0}, y{0.0, 1.0, 0.0}, z{0.0, 0.0, 1.0};
    point out{};
    // The three cyclic pairs fix the handedness; swapping the operands would flip the sign of the
    // result.
    EXPECT_EQ(UnitCross(&x, &y, &out), 1);
    EXPECT_TRUE(SamePoint(out, z));
    EXPECT_EQ(UnitCross(&y, &z, &out), 1);
    EXPECT_TRUE(SamePoint(out, x));
    EXPECT_EQ(UnitCross(&z, &x, &out), 1);
    EXPECT_TRUE(SamePoint(out, y));

    // A general pair: the cross product, then the normalisation restated.
    const point a{1.5, -2.0, 0.25}, b{3.0, 0.5, -1.0};
    // Each component keeps this order of products and subtraction, as the comparison is bitwise.
    point want{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    ASSERT_EQ(ReferenceNormalize(want.x, want.y, want.z), 1);
    EXPECT_EQ(UnitCross(&a, &b, &out), 1);
    EXPECT_TRUE(SamePoint(out, want));
}

TEST(UnitCross, ParallelVectorsGiveZero)
{
    const point a{1.0, 0.0, 0.0}, b{2.0, 0.0, 0.0};
    point out{5.0, 5.0, 5.0};
    EXPECT_EQ(UnitCross(&a, &b, &out), 0);
    EXPECT_TRUE(SamePoint(out, kZero));

    const point tiny{1e-5, 0.0, 0.0}, tiny2{0.0, 1e-5, 0.0};  // cross 1e-10 long
    out = point{5.0, 5.0, 5.0};
    // The vectors are perpendicular, not parallel, but a cross product of 1e-10 is under the 1e-9
    // threshold, so a 0 does not prove that two vectors are parallel.
    EXPECT_EQ(UnitCross(&tiny, &tiny2, &out), 0);
    EXPECT_TRUE(SamePoint(out, kZero));
}

TEST(VectorCross, UnnormalisedAndReturnsItsFirstArgument)
{
    const point a{0.0, 2.0, 0.0}, b{0.0, 0.0, 3.0};
    point out{};
    EXPECT_EQ(VectorCross(&a, &b, &out), &a);
    EXPECT_TRUE(SamePoint(out, point{6.0, 0.0, 0.0}));

    const point c{1.5, -2.0, 0.25}, d{3.0, 0.5, -1.0};
    EXPECT_EQ(VectorCross(&c, &d, &out), &c);
    EXPECT_TRUE(
        SamePoint(out, point{c.y * d.z - c.z * d.y, c.z * d.x - c.x * d.z, c.x * d.y - c.y * d.x}));
}

// ---------------------------------------------------------------------------
// ClampedAcos, VectorAngle, ZeroVectorAngle

TEST(ClampedAcos, ClampsWithTheLibraryPiBelowMinusOne)
{
    using quillform::ClampedAcos;
    // The closest double below -1, where the clamp takes over from the arc cosine.
    const double justBelow = std::nextafter(-1.0, -2.0);
    EXPECT_EQ(ClampedAcos(justBelow), 3.14159265359);
    EXPECT_EQ(ClampedAcos(-1.0), 3.141592653589793);
    EXPECT_EQ(ClampedAcos(-1.0), std::acos(-1.0));
    // The clamp value is about 2e-13 larger than the arc cosine of -1, so the result jumps
    // slightly at the boundary.
    EXPECT_NE(ClampedAcos(justBelow), ClampedAcos(-1.0));
    EXPECT_EQ(ClampedAcos(-4.0), 3.14159265359);
    EXPECT_EQ(ClampedAcos(-kInf), 3.14159265359);
    // NaN takes the same result as a value below -1 and does not propagate.
    EXPECT_EQ(ClampedAcos(kNaN), 3.14159265359);
    EXPECT_EQ(ClampedAcos(-kNaN), 3.14159265359);

    // From 1 upwards the result has to be a positive zero, infinity included.
    EXPECT_TRUE(SameBits(ClampedAcos(1.0), 0.0));
    EXPECT_TRUE(SameBits(ClampedAcos(std::nextafter(1.0, 2.0)), 0.0));
    EXPECT_TRUE(SameBits(ClampedAcos(6.0), 0.0));
    EXPECT_TRUE(SameBits(ClampedAcos(kInf), 0.0));
    EXPECT_EQ(ClampedAcos(0.0), 1.5707963267948966);
    EXPECT_EQ(ClampedAcos(-0.0), 1.5707963267948966);
}

// The library's own arc cosine (checked against MPFR by crmath_vs_mpfr):
// glibc's misrounds some of these, 0x1.d288321c784b6p-1 among them.
TEST(ClampedAcos, InsideTheRangeIsTheLibrarysArcCosine)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> c(-1.0, 1.0);
    for (int i = 0; i < 10000; ++i) {
        const double v = c(rng);
        ASSERT_TRUE(SameBits(quillform::ClampedAcos(v), quillform::CrAcos(v)))
            << std::hexfloat << v;
    }
}

TEST(VectorAngle, ClampedArcCosineOfTheDotProduct)
{
    struct Case {
        point a, b;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 1.5707963267948966},
        {{1, 0, 0}, {-1, 0, 0}, 3.141592653589793},
        {{2, 0, 0}, {-2, 0, 0}, 3.14159265359},  // dot -4 clamped to the library's PI
        {{2, 0, 0}, {3, 0, 0}, 0.0},             // dot 6 clamped to 0
        {{1, 0, 0}, {1, 0, 0}, 0.0},
        {{0, 0, 1}, {0, 0, 1}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VectorAngle(&c.a, &c.b), c.angle)
            << c.a.x << "," << c.a.y << "," << c.a.z << " / " << c.b.x << "," << c.b.y << ","
            << c.b.z;
    }
    // The dot product in x, y, z order, not normalised.
    const point a{0.6, 0.0, -0.8}, b{0.28, 0.96, 0.0};
    EXPECT_TRUE(
        SameBits(VectorAngle(&a, &b), quillform::CrAcos(a.x * b.x + a.y * b.y + a.z * b.z)));
    const point n{kNaN, 0, 0};
    EXPECT_EQ(VectorAngle(&n, &a), 3.14159265359);
}

// The dot product is summed x, then y, then z, and not normalised. Over a
// seeded sweep the other orders differ in the last bit often enough (a few
// pairs in a hundred) that a change of order cannot pass.
TEST(VectorAngle, SweepSumsTheDotProductInXYZOrder)
{
    std::mt19937_64 rng(20261224);
    std::uniform_real_distribution<double> c(-0.57, 0.57);
    int orderShows = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const point a{c(rng), c(rng), c(rng)};
        const point b{c(rng), c(rng), c(rng)};
        const double xy = a.x * b.x + a.y * b.y;
        const double want = quillform::ClampedAcos(xy + a.z * b.z);
        const double zyx = quillform::ClampedAcos(a.z * b.z + a.y * b.y + a.x * b.x);
        const double yzx = quillform::ClampedAcos(a.x * b.x + (a.y * b.y + a.z * b.z));
        if (!SameBits(want, zyx) || !SameBits(want, yzx)) ++orderShows;
        ASSERT_TRUE(SameBits(VectorAngle(&a, &b), want)) << std::hexfloat << i;
    }
    EXPECT_GT(orderShows, n / 100);
}

TEST(ZeroVectorAngle, IsTheStandardHalfPi)
{
    EXPECT_EQ(ZeroVectorAngle(), 1.5707963267948966);
    EXPECT_EQ(ZeroVectorAngle(), std::acos(0.0));
    // The library's HALF_PI is a different double, so exact comparisons with this function's
    // result must not use it.
    EXPECT_NE(ZeroVectorAngle(), quillform::HALF_PI);
}

// ---------------------------------------------------------------------------
// TransformPoint

TEST(TransformPoint, IgnoresTheBottomRow)
{
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Element 3 belongs to the bottom row. Were it used, the fourth coordinate would be 5 * 1.25 +
    // 1 = 7.25, and dividing by it would change the point.
    m[3] = 5.0;
    const point in{1.25, -3.5, 8.0};
    point out{};
    EXPECT_EQ(TransformPoint(&in, m, &out), &in);
    EXPECT_TRUE(SamePoint(out, in));

    // The remaining bottom-row elements follow. A NaN here would spoil the result if it entered
    // any sum.
    m[7] = kNaN;
    m[11] = -9.0;
    m[15] = 0.0;  // no division by a homogeneous coordinate either
    out = point{};
    EXPECT_EQ(TransformPoint(&in, m, &out), &in);
    EXPECT_TRUE(SamePoint(out, in));
}

TEST(TransformPoint, AddsTheTranslation)
{
    // The translation sits in elements 12, 13 and 14, the top three rows of the last column.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const point in{1.0, 1.0, 1.0};
    point out{};
    EXPECT_EQ(TransformPoint(&in, m, &out), &in);
    EXPECT_TRUE(SamePoint(out, point{2.0, 3.0, 4.0}));
}

TEST(TransformPoint, ColumnMajorAndSummedLeftToRight)
{
    // Row r, column c is element 4c + r.
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = 0.0;
    // One element per output row, each from a different input: 2 * 5 = 10, -3 * 6 = -18 and 0.5 *
    // 4 = 2. Reading the matrix by rows would give other values.
    m[4 * 1 + 0] = 2.0;   // out.x takes 2 y
    m[4 * 2 + 1] = -3.0;  // out.y takes -3 z
    m[4 * 0 + 2] = 0.5;   // out.z takes x / 2
    const point in{4.0, 5.0, 6.0};
    point out{};
    TransformPoint(&in, m, &out);
    EXPECT_TRUE(SamePoint(out, point{10.0, -18.0, 2.0}));

    // Terms that cancel only in the x, y, z order:
    // ((1e16 + 1) - 1e16) + 1 = 1, where other groupings give 0 or 2.
    double n[16] = {1e16, 0, 0, 0, 1, 0, 0, 0, -1e16, 0, 0, 0, 1, 0, 0, 0};
    const point ones{1.0, 1.0, 1.0};
    TransformPoint(&ones, n, &out);
    // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16, the subtraction gives 0 and
    // only the final 1 remains.
    EXPECT_EQ(out.x, 1.0);

    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    for (int i = 0; i < 1000; ++i) {
        double a[16];
        for (double& e : a) e = u(rng);
        const point p{u(rng), u(rng), u(rng)};
        // The expected sums add x, y and z terms and then the translation, the order the bitwise
        // check requires.
        const point want{a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12],
                         a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
                         a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
        TransformPoint(&p, a, &out);
        ASSERT_TRUE(SamePoint(out, want)) << i;
    }
}

// ---------------------------------------------------------------------------
// Distances and difference

TEST(PtDistance, ThreeDimensional)
{
    const point a{0.0, 0.0, 5.0}, b{3.0, 4.0, -7.0};
    // The differences are 3, 4 and -12, whose squares add up to 169, so the root is exact.
    EXPECT_EQ(PtDistance(&a, &b), 13.0);
    EXPECT_EQ(PtDistance(&b, &a), 13.0);
    EXPECT_EQ(PtDistance(&a, &a), 0.0);

    const point c{0.1, -0.7, 2.3}, d{-1.9, 0.35, 1.1};
    const double dx = d.x - c.x, dy = d.y - c.y, dz = d.z - c.z;
    // The components are not exact in binary, so this case also fixes the order in which the
    // squares are added.
    EXPECT_TRUE(SameBits(PtDistance(&c, &d), std::sqrt(dx * dx + dy * dy + dz * dz)));
}

TEST(PtDistance2D, IgnoresZAndAcceptsNull)
{
    const point a{0.0, 0.0, 5.0}, b{3.0, 4.0, -7.0};
    // The z values differ by 12, yet only 3 and 4 count, giving 5.
    EXPECT_EQ(PtDistance2D(&a, &b), 5.0);
    // A null point gives +0.0, the same value as two coincident points, so the caller cannot tell
    // the two apart by the result.
    EXPECT_TRUE(SameBits(PtDistance2D(nullptr, &b), 0.0));
    EXPECT_TRUE(SameBits(PtDistance2D(&a, nullptr), 0.0));
    EXPECT_TRUE(SameBits(PtDistance2D(nullptr, nullptr), 0.0));

    const point c{0.1, -0.7, 2.3}, d{-1.9, 0.35, 1.1};
    const double dx = d.x - c.x, dy = d.y - c.y;
    EXPECT_TRUE(SameBits(PtDistance2D(&c, &d), std::sqrt(dx * dx + dy * dy)));
}

TEST(VectorSub, FirstMinusSecond)
{
    EXPECT_TRUE(SamePoint(VectorSub(point{1, 2, 3}, point{4, 5, 6}), point{-3, -3, -3}));
    EXPECT_TRUE(SamePoint(VectorSub(point{4, 5, 6}, point{1, 2, 3}), point{3, 3, 3}));
    EXPECT_TRUE(
        SamePoint(VectorSub(point{0.0, -0.0, 1.0}, point{0.0, 0.0, 1.0}), point{0.0, -0.0, 0.0}));
}

}  // namespace

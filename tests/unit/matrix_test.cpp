// SPDX-License-Identifier: MIT
// SplitMatrix, Det3, Det4, InvertMatrix and InvTransformPoint: worked
// cases, the singularity threshold at its edge, aliasing, and the inverse to
// the last bit against the cofactor construction restated here.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "geom/matrix.h"
#include "quillform/functions.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

using quillform::Det3;
using quillform::Det4;
using quillform::InvertMatrix;

// Sixteen doubles in a struct, so a matrix can be returned and copied by value while .e still
// passes as a plain pointer. Column c occupies elements 4c to 4c+3, which puts a translation at
// 12, 13 and 14.
struct Mat {
    double e[16];
};

Mat Identity() { return Mat{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
Mat Diagonal(double a, double b, double c, double d)
{
    return Mat{{a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, d}};
}
// Mostly used to prefill outputs with a value the expected result does not hold, so that an
// element left unwritten, or written when it should not be, shows up.
Mat Filled(double v)
{
    Mat m;
    for (double& x : m.e) x = v;
    return m;
}

// ---------------------------------------------------------------------------
// The construction restated: Det3 summed in its written order, Det4 by
// expansion along elements 0 to 3, each cofactor as the determinant of src
// with row o and column i (in element terms: 4o..4o+3 and i, i+4, i+8,
// i+12) replaced by the unit entry at 4o + i, stored transposed.

double RefDet3(double a, double b, double c, double d, double e, double f, double g, double h,
               double i)
{
    // One product per statement fixes the order of rounding; summing the same six products in
    // another order can change the last bit. For 1, 2, 3, 4, 5, 6, 7, 8, 10 the running sum is 84,
    // 180, 230, 182, 102, -3.
    double s = b * f * g;
    s = s + c * d * h;
    s = s + a * e * i;
    s = s - a * f * h;
    s = s - b * d * i;
    s = s - c * e * g;
    return s;
}

double RefDet4(const double* m)
{
    // c0 to c3 are the minors of elements 0 to 3: each leaves out the first column and the row of
    // its element, and the signs below alternate from plus.
    const double c0 = RefDet3(m[5], m[9], m[13], m[6], m[10], m[14], m[7], m[11], m[15]);
    const double c1 = RefDet3(m[4], m[8], m[12], m[6], m[10], m[14], m[7], m[11], m[15]);
    const double c2 = RefDet3(m[4], m[8], m[12], m[5], m[9], m[13], m[7], m[11], m[15]);
    const double c3 = RefDet3(m[4], m[8], m[12], m[5], m[9], m[13], m[6], m[10], m[14]);
    double r = m[0] * c0;
    r = r - m[1] * c1;
    r = r + m[2] * c2;
    r = r - m[3] * c3;
    return r;
}

// Returns false before the first write, so a refused matrix leaves dst as it was. Unlike the
// function under test, this one needs dst separate from src, because src is read again for each
// cofactor after dst has begun to fill.
bool RefInvert(const double* src, double* dst)
{
    const double det = RefDet4(src);
    // The comparison is strict, so a determinant of exactly 1e-9 passes. NaN needs its own test
    // because every ordered comparison with it is false. An infinite determinant passes too and
    // makes s zero.
    if (std::fabs(det) < 1e-9 || std::isnan(det)) return false;
    const double s = 1.0 / det;
    for (int o = 0; o < 4; ++o) {
        for (int i = 0; i < 4; ++i) {
            double t[16];
            for (int k = 0; k < 16; ++k) t[k] = src[k];
            // Both clears must come before the unit entry is set, since element 4o + i lies in the
            // cleared column and in the cleared row. The determinant of t is then the cofactor
            // with its sign included: for o = 0, i = 1 only the - m[1] * c1 term can contribute.
            t[4 * o + 0] = t[4 * o + 1] = t[4 * o + 2] = t[4 * o + 3] = 0.0;
            t[i] = t[i + 4] = t[i + 8] = t[i + 12] = 0.0;
            t[4 * o + i] = 1.0;
            // Swapping the indices does the transposition: the cofactor of element 12 (o = 3, i =
            // 0) lands in element 3. Multiplying by the rounded reciprocal can differ in the last
            // bit from dividing by det, so the bitwise comparisons depend on this form.
            dst[4 * i + o] = RefDet4(t) * s;
        }
    }
    return true;
}

// Takes the point's fourth coordinate as 1 and does not divide by a resulting one, so elements 3,
// 7, 11 and 15 have no effect even when the matrix is not affine.
point RefTransform(const point& p, const double* m)
{
    return point{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                 m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Random matrices with plenty of exact zeros of both signs and small
// integers, so that signed zeros reach the results; every fourth one affine.
Mat RandomMatrix(std::mt19937_64& rng, int trial)
{
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::uniform_int_distribution<int> kind(0, 9);
    Mat m;
    for (double& x : m.e) {
        // One entry in ten is drawn as 0.0, one as -0.0 and one as an integer, on average; the
        // other seven are ordinary values. The cast truncates toward zero, so -3.7 becomes -3 and
        // -0.7 becomes a positive zero.
        switch (kind(rng)) {
        case 0: x = 0.0; break;
        case 1: x = -0.0; break;
        case 2: x = static_cast<double>(static_cast<int>(value(rng))); break;
        default: x = value(rng); break;
        }
    }
    if (trial % 4 == 0) {
        m.e[3] = m.e[7] = m.e[11] = 0.0;
        m.e[15] = 1.0;
    }
    return m;
}

// ---------------------------------------------------------------------------

TEST(Det, ValuesOfKnownMatrices)
{
    EXPECT_EQ(Det3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3.0);
    EXPECT_EQ(Det4(Identity().e), 1.0);
    EXPECT_EQ(Det4(Diagonal(2, 4, 8, 1).e), 64.0);
    // Swapping two rows changes the sign.
    Mat m = Identity();
    // Rows run across the columns, so elements 0 and 1 trade places, then 4 and 5. The last two
    // columns hold zeros in both rows and need no swap.
    std::swap(m.e[0], m.e[1]);
    std::swap(m.e[4], m.e[5]);
    EXPECT_EQ(Det4(m.e), -1.0);
}

TEST(Det, ToTheLastBitAgainstTheWrittenOrder)
{
    // The fixed seed repeats the same matrices on each run with a given standard library, so the
    // trial number printed on a failure is enough to find the case again.
    std::mt19937_64 rng(31337);
    std::uniform_real_distribution<double> value(-1e3, 1e3);
    for (int trial = 0; trial < 2000; ++trial) {
        double a[9];
        for (double& x : a) x = value(rng);
        const double d3 = Det3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        const double r3 = RefDet3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        EXPECT_TRUE(SameBits(d3, r3)) << trial;
        const Mat m = RandomMatrix(rng, trial);
        const double d4 = Det4(m.e), r4 = RefDet4(m.e);
        EXPECT_TRUE(SameBits(d4, r4)) << trial;
    }
}

TEST(InvertMatrix, InversesOfKnownMatrices)
{
    Mat dst = Filled(9.0);
    EXPECT_EQ(InvertMatrix(Identity().e, dst.e), 1);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(dst.e[k], Identity().e[k]) << k;

    dst = Filled(9.0);
    // Powers of two keep every step exact, which allows equality here: the determinant is 64 and
    // the cofactors on the diagonal are 32, 16, 8 and 64, giving 0.5, 0.25, 0.125 and 1.
    EXPECT_EQ(InvertMatrix(Diagonal(2, 4, 8, 1).e, dst.e), 1);
    const Mat expected = Diagonal(0.5, 0.25, 0.125, 1);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(dst.e[k], expected.e[k]) << k;
}

TEST(InvertMatrix, SingularLeavesDestinationUntouched)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows 0 and 1 equal (row r is elements r, r + 4, r + 8, r + 12).
    const Mat equal_rows{{1, 1, 5, 2, 2, 2, 6, 0, 3, 3, 7, 1, 4, 4, 8, 9}};
    Mat with_nan = Identity();
    // Element 6 is off the diagonal, where its cofactor is zero, but NaN times zero is still NaN,
    // so the determinant becomes NaN all the same.
    with_nan.e[6] = nan;
    // The 1e-4 diagonal is only a uniform scaling, yet its determinant of 1e-12 falls under the
    // threshold because that is not relative to the size of the entries. The nextafter case is the
    // largest double below 1e-9.
    struct Case {
        const char* what;
        Mat m;
    } cases[] = {
        {"two equal rows", equal_rows},
        {"determinant 1e-12 (absolute threshold)", Diagonal(1e-4, 1e-4, 1e-4, 1)},
        {"determinant just below 1e-9", Diagonal(std::nextafter(1e-9, 0.0), 1, 1, 1)},
        {"zero matrix", Filled(0.0)},
        {"NaN entry", with_nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mat dst = Filled(-5.5);
        EXPECT_EQ(InvertMatrix(c.m.e, dst.e), 0);
        EXPECT_TRUE(SameBits(dst.e, Filled(-5.5).e));
    }
}

TEST(InvertMatrix, DeterminantOfExactly1e9IsInvertible)
{
    // Both signs, because the threshold applies to the magnitude of the determinant.
    for (double d : {1e-9, -1e-9}) {
        Mat dst = Filled(0.0), ref = Filled(0.0);
        EXPECT_EQ(InvertMatrix(Diagonal(d, 1, 1, 1).e, dst.e), 1) << d;
        ASSERT_TRUE(RefInvert(Diagonal(d, 1, 1, 1).e, ref.e));
        EXPECT_TRUE(SameBits(dst.e, ref.e));
        // The cofactor of element 0 is exactly 1, so this element is the reciprocal itself with no
        // further rounding.
        EXPECT_EQ(dst.e[0], 1.0 / d);
        EXPECT_NEAR(dst.e[5], 1.0, 1e-15);  // d * (1 / d)
    }
}

TEST(InvertMatrix, ToTheLastBitAgainstTheCofactorConstruction)
{
    std::mt19937_64 rng(4242);
    int inverted = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const Mat m = RandomMatrix(rng, trial);
        // Both start from the same fill, so when the matrix is refused the bit comparison below
        // also proves that dst was not written.
        Mat ref = Filled(7.0), dst = Filled(7.0);
        const bool ok = RefInvert(m.e, ref.e);
        EXPECT_EQ(InvertMatrix(m.e, dst.e), ok ? 1 : 0) << trial;
        EXPECT_TRUE(SameBits(dst.e, ref.e)) << trial;
        inverted += ok;

        // dst may be src itself: the same bits.
        Mat in_place = m;
        EXPECT_EQ(InvertMatrix(in_place.e, in_place.e), ok ? 1 : 0) << trial;
        EXPECT_TRUE(SameBits(in_place.e, ok ? ref.e : m.e)) << trial;
    }
    // Guards against a run that proves little: if nearly all matrices were refused, the
    // comparisons above would only compare fills.
    EXPECT_GT(inverted, 2000);
}

// Entries far beyond any drawing's scale, infinities and NaNs, where
// products of entries overflow: the inverse is still the construction's,
// bit for bit, whatever it holds.
TEST(InvertMatrix, ExtremeEntriesMatchTheCofactorConstruction)
{
    const double kInf = std::numeric_limits<double>::infinity();
    // Chosen so that products leave the range of a double: -1e155 squared is 1e310 and overflows
    // to infinity, while 1e-200 squared underflows to zero.
    const double extremes[] = {1e100,
                               -1e100,
                               std::nextafter(1e100, 1e300),
                               1e120,
                               -1e155,
                               1e-200,
                               1e300,
                               kInf,
                               -kInf,
                               std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 rng(1234);
    std::uniform_int_distribution<int> pick(0, 15);
    std::uniform_int_distribution<int> which(0, static_cast<int>(std::size(extremes)) - 1);
    int inverted = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        Mat m = RandomMatrix(rng, trial);
        // Replaces one to three entries: trial 5 gives n = 2, 1, 0. The positions are drawn
        // independently, so the same entry can be hit twice.
        for (int n = trial % 3; n >= 0; --n) m.e[pick(rng)] = extremes[which(rng)];
        Mat ref = Filled(7.0), dst = Filled(7.0);
        const bool ok = RefInvert(m.e, ref.e);
        EXPECT_EQ(InvertMatrix(m.e, dst.e), ok ? 1 : 0) << trial;
        EXPECT_TRUE(SameBits(dst.e, ref.e)) << trial;
        inverted += ok;
    }
    EXPECT_GT(inverted, 100);

    // A diagonal of 1e200 and 1e-200: determinant 1, cofactors out of range.
    const Mat wide = Diagonal(1e200, 1e-200, 1, 1);
    Mat ref, dst;
    ASSERT_TRUE(RefInvert(wide.e, ref.e));
    EXPECT_EQ(InvertMatrix(wide.e, dst.e), 1);
    EXPECT_TRUE(SameBits(dst.e, ref.e));
}

// Integer matrices whose cofactors cancel to exact zeros of either sign.
TEST(InvertMatrix, ZeroCofactorsKeepTheirSign)
{
    std::mt19937_64 rng(99);
    std::uniform_int_distribution<int> small(-2, 2);
    int withZeroCofactor = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        Mat m;
        // The second call is a fresh draw and may itself give 0, which converts to positive zero.
        // An entry is therefore zero with probability 1/5 + 4/5 * 1/5 = 9/25, and odd trials mix
        // zeros of both signs.
        for (double& x : m.e) x = small(rng) == 0 ? (trial % 2 ? -0.0 : 0.0) : small(rng);
        Mat ref = Filled(7.0), dst = Filled(7.0);
        const bool ok = RefInvert(m.e, ref.e);
        EXPECT_EQ(InvertMatrix(m.e, dst.e), ok ? 1 : 0) << trial;
        EXPECT_TRUE(SameBits(dst.e, ref.e)) << trial;
        // Counts single negative-zero entries, up to 16 for one matrix, not matrices. The signbit
        // test is needed because -0.0 == 0.0 holds.
        if (ok)
            for (double x : ref.e) withZeroCofactor += x == 0.0 && std::signbit(x);
    }
    EXPECT_GT(withZeroCofactor, 100);  // negative zeros did reach the results
}

// The inverse include/quillform/functions.h gives for InvTransformPoint.
TEST(InvTransformPoint, UndoesATranslationAndAScaling)
{
    const point in{2, 3, 4};
    // Moving (1, 1, 1) by (1, 2, 3) gives the input (2, 3, 4), so the inverse must return (1, 1,
    // 1).
    Mat translation = Identity();
    translation.e[12] = 1;
    translation.e[13] = 2;
    translation.e[14] = 3;
    point out{};
    EXPECT_EQ(InvTransformPoint(&in, &out, translation.e), &in);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 1.0);
    EXPECT_EQ(out.z, 1.0);

    out = point{};
    EXPECT_EQ(InvTransformPoint(&in, &out, Diagonal(2, 4, 8, 1).e), &in);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 0.75);
    EXPECT_EQ(out.z, 0.5);
}

TEST(InvTransformPoint, ToTheLastBitAgainstTheCofactorConstruction)
{
    std::mt19937_64 rng(8675309);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    int inverted = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        Mat m = RandomMatrix(rng, trial);
        const Mat before = m;
        point in{coord(rng), coord(rng), coord(rng)};
        if (trial % 7 == 0) in.y = -0.0;
        const point in_before = in;
        const point sentinel{-1.25, 2.5, -3.75};
        point out = sentinel;

        // Left uninitialised; it is read below only when RefInvert has filled it.
        Mat inverse;
        const bool ok = RefInvert(m.e, inverse.e);
        EXPECT_EQ(InvTransformPoint(&in, &out, m.e), &in) << trial;
        // A singular matrix leaves out as it was.
        EXPECT_TRUE(SameBits(out, ok ? RefTransform(in, inverse.e) : sentinel)) << trial;
        EXPECT_TRUE(SameBits(m.e, before.e)) << trial;  // the caller's matrix is never written
        EXPECT_TRUE(SameBits(in, in_before)) << trial;
        inverted += ok;
    }
    EXPECT_GT(inverted, 2000);
}

TEST(InvTransformPoint, SingularMatrixLeavesOutUntouched)
{
    const point in{2, 3, 4};
    Mat m = Diagonal(1e-4, 1e-4, 1e-4, 1);
    const Mat before = m;
    const point sentinel{9, -9, 0.5};
    point out = sentinel;
    // The input pointer comes back for a singular matrix as well, so the return value does not
    // tell a caller that the inversion failed; only the unchanged out does.
    EXPECT_EQ(InvTransformPoint(&in, &out, m.e), &in);
    EXPECT_TRUE(SameBits(out, sentinel));
    EXPECT_TRUE(SameBits(m.e, before.e));

    Mat zero = Filled(0.0);
    EXPECT_EQ(InvTransformPoint(&in, &out, zero.e), &in);
    EXPECT_TRUE(SameBits(out, sentinel));
}

TEST(SplitMatrix, RotationAndTranslation)
{
    // Read by columns, this is a quarter turn taking x to y and y to -x, followed by a translation
    // of (1, 2, 3).
    const Mat m{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};
    Mat lin = Filled(5.0), tr = Filled(5.0);
    EXPECT_EQ(SplitMatrix(m.e, lin.e, tr.e), 1);
    const Mat expected_lin{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    Mat expected_tr = Identity();
    expected_tr.e[12] = 1;
    expected_tr.e[13] = 2;
    expected_tr.e[14] = 3;
    EXPECT_TRUE(SameBits(lin.e, expected_lin.e));
    EXPECT_TRUE(SameBits(tr.e, expected_tr.e));
}

TEST(SplitMatrix, BottomRowGoesToTheTranslationPart)
{
    Mat m = Identity();
    // Element 3 is the bottom row's entry in the first column. With an identity block the linear
    // part loses it and the translation part equals m.
    m.e[3] = 0.5;
    Mat lin = Filled(5.0), tr = Filled(5.0);
    EXPECT_EQ(SplitMatrix(m.e, lin.e, tr.e), 1);
    EXPECT_TRUE(SameBits(lin.e, Identity().e));
    EXPECT_TRUE(SameBits(tr.e, m.e));
}

TEST(SplitMatrix, NullArguments)
{
    const Mat m{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};
    Mat lin = Filled(5.0), tr = Filled(5.0);
    EXPECT_EQ(SplitMatrix(nullptr, lin.e, tr.e), 0);
    EXPECT_TRUE(SameBits(lin.e, Filled(5.0).e));
    EXPECT_TRUE(SameBits(tr.e, Filled(5.0).e));
    EXPECT_EQ(SplitMatrix(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SplitMatrix(m.e, nullptr, nullptr), 1);

    // The calls with a null source or null outputs left lin and tr at 5.0, so each single-output
    // call below must write its whole matrix to match this two-output split.
    Mat both_lin = Filled(5.0), both_tr = Filled(5.0);
    SplitMatrix(m.e, both_lin.e, both_tr.e);
    EXPECT_EQ(SplitMatrix(m.e, lin.e, nullptr), 1);
    EXPECT_TRUE(SameBits(lin.e, both_lin.e));
    EXPECT_EQ(SplitMatrix(m.e, nullptr, tr.e), 1);
    EXPECT_TRUE(SameBits(tr.e, both_tr.e));
}

TEST(SplitMatrix, EveryElementFromItsSourceOverRandomMatrices)
{
    std::mt19937_64 rng(99);
    for (int trial = 0; trial < 200; ++trial) {
        const Mat m = RandomMatrix(rng, trial);
        Mat lin = Filled(5.0), tr = Filled(5.0);
        ASSERT_EQ(SplitMatrix(m.e, lin.e, tr.e), 1);
        for (int k = 0; k < 16; ++k) {
            // The upper 3x3 block is elements 0 to 2, 4 to 6 and 8 to 10. For k = 5 lin takes the
            // source and tr gets 1; for k = 7 lin gets 0 and tr takes the source.
            const bool block = k < 11 && k != 3 && k != 7;
            const bool diag = k == 0 || k == 5 || k == 10;
            const double want_lin = block ? m.e[k] : (k == 15 ? 1.0 : 0.0);
            const double want_tr = block ? (diag ? 1.0 : 0.0) : m.e[k];
            EXPECT_TRUE(SameBits(lin.e[k], want_lin)) << trial << " " << k;
            EXPECT_TRUE(SameBits(tr.e[k], want_tr)) << trial << " " << k;
        }
    }
}

TEST(SplitMatrix, TranslationPartMayBeTheSourceItself)
{
    std::mt19937_64 rng(123);
    for (int trial = 0; trial < 100; ++trial) {
        const Mat m = RandomMatrix(rng, trial);
        Mat lin = Filled(5.0), tr = Filled(5.0);
        SplitMatrix(m.e, lin.e, tr.e);

        // With tr over the source, the block must reach lin before tr's identity replaces it;
        // otherwise lin2 would receive the identity block.
        Mat in_place = m, lin2 = Filled(5.0);
        EXPECT_EQ(SplitMatrix(in_place.e, lin2.e, in_place.e), 1);
        EXPECT_TRUE(SameBits(in_place.e, tr.e)) << trial;
        EXPECT_TRUE(SameBits(lin2.e, lin.e)) << trial;

        // lin may be the source when tr is null.
        Mat lin_in_place = m;
        EXPECT_EQ(SplitMatrix(lin_in_place.e, lin_in_place.e, nullptr), 1);
        EXPECT_TRUE(SameBits(lin_in_place.e, lin.e)) << trial;
    }
}

TEST(MatrixOrdinals, NineteenAndTwenty)
{
    using Split = int(const double*, double*, double*);
    using Inv = const point*(const point*, point*, const double*);
    // The ordinal lookup carries no type information, so Split and Inv must match the real
    // signatures; calling through a mismatched function type is undefined.
    Split* split = reinterpret_cast<Split*>(QuillformOrdinal(19));
    Inv* inv = reinterpret_cast<Inv*>(QuillformOrdinal(20));
    ASSERT_NE(split, nullptr);
    ASSERT_NE(inv, nullptr);

    const Mat m{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};
    Mat lin1 = Filled(5.0), tr1 = Filled(5.0), lin2 = Filled(5.0), tr2 = Filled(5.0);
    EXPECT_EQ(split(m.e, lin1.e, tr1.e), 1);
    SplitMatrix(m.e, lin2.e, tr2.e);
    EXPECT_TRUE(SameBits(lin1.e, lin2.e));
    EXPECT_TRUE(SameBits(tr1.e, tr2.e));
    EXPECT_EQ(split(nullptr, lin1.e, tr1.e), 0);

    const point in{2, 3, 4};
    point o1{}, o2{};
    EXPECT_EQ(inv(&in, &o1, Diagonal(2, 4, 8, 1).e), &in);
    EXPECT_EQ(o1.x, 1.0);
    EXPECT_EQ(o1.y, 0.75);
    EXPECT_EQ(o1.z, 0.5);
    // Here the named function and the ordinal's are compared on a matrix that both turns and
    // translates, which the diagonal case above does not cover.
    InvTransformPoint(&in, &o2, m.e);
    point o3{};
    inv(&in, &o3, m.e);
    EXPECT_TRUE(SameBits(o2, o3));
}

}  // namespace

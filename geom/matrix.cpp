// SPDX-License-Identifier: MIT
// Matrix operations on 16 doubles in OpenGL's column-major order
// (element 4c + r is row r, column c).
#include "geom/matrix.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "geom/constants.h"
#include "quillform/functions.h"

namespace quillform {

double Det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i)
{
    return b * f * g + c * d * h + a * e * i - a * f * h - b * d * i - c * e * g;
}

namespace {

// The four 3x3 minors along which Det4 expands.
void Det4Minors(const double* m, double* c)
{
    c[0] = Det3(m[5], m[9], m[13], m[6], m[10], m[14], m[7], m[11], m[15]);
    c[1] = Det3(m[4], m[8], m[12], m[6], m[10], m[14], m[7], m[11], m[15]);
    c[2] = Det3(m[4], m[8], m[12], m[5], m[9], m[13], m[7], m[11], m[15]);
    c[3] = Det3(m[4], m[8], m[12], m[5], m[9], m[13], m[6], m[10], m[14]);
}

double Det4FromMinors(const double* m, const double* c)
{
    return ((m[0] * c[0] - m[1] * c[1]) + m[2] * c[2]) - m[3] * c[3];
}

}  // namespace

double Det4(const double* m)
{
    double c[4];
    Det4Minors(m, c);
    return Det4FromMinors(m, c);
}

namespace {

// The cofactor of element 4o + i is Det4 of a copy T of src whose column o
// (elements 4o .. 4o + 3) and row i (elements i, i + 4, i + 8, i + 12) are
// zero but for T[4o + i] = 1. Most of Det4's products then hold a factor
// that is exactly 0 or 1; the fast evaluation below leaves the zero terms
// out and the unit factors unmultiplied, and is otherwise the same
// arithmetic in the same order.
//
// Why that gives the same bits: with finite factors of magnitude at most
// 1e100 no product or 3x3 determinant overflows, so a left-out term is an
// exact zero of some sign, and x * 1 is x. Adding a zero to a non-zero
// partial sum leaves it as it is; adding it to a zero partial sum can only
// change the sign of that zero, which is lost again as soon as a non-zero
// term follows. So only the sign of a zero total can differ, and a zero
// total is evaluated again the full way.
enum class Entry { kZero, kOne, kSource };

constexpr Entry EntryOf(int o, int i, int k)
{
    if (k == 4 * o + i) return Entry::kOne;
    if (k / 4 == o || k % 4 == i) return Entry::kZero;
    return Entry::kSource;
}

// A sum taken left to right over the terms that are kept.
class Sum {
public:
    void Add(double t)
    {
        m_value = m_started ? m_value + t : t;
        m_started = true;
    }
    void Subtract(double t)
    {
        m_value = m_started ? m_value - t : -t;
        m_started = true;
    }
    double value() const { return m_started ? m_value : 0.0; }

private:
    double m_value = 0.0;
    bool m_started = false;
};

template <int O, int I>
class Cofactor {
public:
    explicit Cofactor(const double* src) : m_src(src) {}

    // Det4 along elements 0 to 3: ((T0 C0 - T1 C1) + T2 C2) - T3 C3.
    double Det4() const
    {
        Sum sum;
        Term<0>(
            sum, [this] { return Det3<5, 9, 13, 6, 10, 14, 7, 11, 15>(); }, false);
        Term<1>(
            sum, [this] { return Det3<4, 8, 12, 6, 10, 14, 7, 11, 15>(); }, true);
        Term<2>(
            sum, [this] { return Det3<4, 8, 12, 5, 9, 13, 7, 11, 15>(); }, false);
        Term<3>(
            sum, [this] { return Det3<4, 8, 12, 5, 9, 13, 6, 10, 14>(); }, true);
        return sum.value();
    }

private:
    template <int K>
    static constexpr Entry kEntry = EntryOf(O, I, K);

    template <int K, typename Minor>
    void Term(Sum& sum, Minor minor, bool subtract) const
    {
        if constexpr (kEntry<K> != Entry::kZero) {
            double t = minor();
            if constexpr (kEntry<K> == Entry::kSource) t = m_src[K] * t;
            subtract ? sum.Subtract(t) : sum.Add(t);
        }
    }

    // b f g + c d h + a e i - a f h - b d i - c e g, in that order.
    template <int A, int B, int C, int D, int E, int F, int G, int H, int II>
    double Det3() const
    {
        Sum sum;
        Product<B, F, G>(sum, false);
        Product<C, D, H>(sum, false);
        Product<A, E, II>(sum, false);
        Product<A, F, H>(sum, true);
        Product<B, D, II>(sum, true);
        Product<C, E, G>(sum, true);
        return sum.value();
    }

    // (x * y) * z with the unit factors left out; a term with a zero factor
    // is left out whole.
    template <int X, int Y, int Z>
    void Product(Sum& sum, bool subtract) const
    {
        if constexpr (kEntry<X> != Entry::kZero && kEntry<Y> != Entry::kZero &&
                      kEntry<Z> != Entry::kZero) {
            double p = 1.0;
            bool started = false;
            Factor<X>(p, started);
            Factor<Y>(p, started);
            Factor<Z>(p, started);
            subtract ? sum.Subtract(p) : sum.Add(p);
        }
    }

    template <int K>
    void Factor(double& p, bool& started) const
    {
        if constexpr (kEntry<K> == Entry::kSource) {
            p = started ? p * m_src[K] : m_src[K];
            started = true;
        }
    }

    const double* m_src;
};

// The cofactor the full way: Det4 of the modified copy itself.
double FullCofactor(const double* src, int o, int i)
{
    double t[16];
    std::memcpy(t, src, sizeof t);
    for (int k = 0; k < 4; ++k) t[4 * o + k] = 0.0;
    for (int k = 0; k < 4; ++k) t[i + 4 * k] = 0.0;
    t[4 * o + i] = 1.0;
    return Det4(t);
}

// For o = 0 the modified column is column 0 itself, so Det4(T) keeps one
// term, T[i] C_i = C_i, and C_i is the minor src's own determinant uses
// (row i of T is zero only where C_i does not look): +-c[i].
template <int O, int I>
double CofactorOf(const double* src, const double* minors, bool fast)
{
    if (fast) {
        double c;
        if constexpr (O == 0)
            c = I % 2 == 0 ? minors[I] : -minors[I];
        else
            c = Cofactor<O, I>(src).Det4();
        if (c != 0.0) return c;
    }
    return FullCofactor(src, O, I);
}

// The adjugate over the determinant: dst[4i + o] = cofactor(4o + i) * s.
template <std::size_t... K>
void FillInverse(const double* src, const double* minors, bool fast, double s, double* dst,
                 std::index_sequence<K...>)
{
    ((dst[4 * (K % 4) + K / 4] = CofactorOf<K / 4, K % 4>(src, minors, fast) * s), ...);
}

// Finite entries no larger than 1e100, for which the fast evaluation holds.
bool Moderate(const double* m)
{
    for (int k = 0; k < 16; ++k)
        if (!(std::fabs(m[k]) <= 1e100)) return false;
    return true;
}

}  // namespace

int InvertMatrix(const double* src, double* dst)
{
    double minors[4];
    Det4Minors(src, minors);
    const double det = Det4FromMinors(src, minors);
    if (!(std::fabs(det) >= kSingularDeterminant)) return 0;  // singular, or NaN
    const double s = 1.0 / det;

    // Into a local array first, so that dst may be src itself.
    double result[16];
    FillInverse(src, minors, Moderate(src), s, result, std::make_index_sequence<16>{});
    std::memcpy(dst, result, sizeof result);
    return 1;
}

}  // namespace quillform

extern "C" {

int SplitMatrix(const double* m, double* lin, double* tr)
{
    if (m == nullptr) return 0;
    if (lin != nullptr) {
        static const int block[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        for (int k : block) lin[k] = m[k];
        lin[3] = lin[7] = lin[11] = lin[12] = lin[13] = lin[14] = 0.0;
        lin[15] = 1.0;
    }
    if (tr != nullptr) {
        // The block is set before the rest is copied; the two share no
        // element, so tr may be m itself.
        tr[0] = tr[5] = tr[10] = 1.0;
        tr[1] = tr[2] = tr[4] = tr[6] = tr[8] = tr[9] = 0.0;
        static const int rest[7] = {3, 7, 11, 12, 13, 14, 15};
        for (int k : rest) tr[k] = m[k];
    }
    return 1;
}

const point* InvTransformPoint(const point* in, point* out, const double* m)
{
    double copy[16];
    std::memcpy(copy, m, sizeof copy);
    double inverse[16];
    // A singular matrix has no inverse to apply: out is left as it was, as
    // InvertMatrix leaves its destination.
    if (quillform::InvertMatrix(copy, inverse) == 0) return in;
    return TransformPoint(in, inverse, out);
}

}  // extern "C"

// SPDX-License-Identifier: MIT
// Fixed-point arithmetic of the slow paths of the trigonometric functions.
#include "geom/fixed_point.h"

#include "geom/float_bits.h"

#include <cmath>
#include <cstring>

namespace quillform::crmath {

namespace {

constexpr int N = kFixedWords;
constexpr int F = kFixedWords - 1;

// The position of the highest set bit counted from bit 0 of word 0; -1 for
// zero.
int TopBit(const Fixed& a)
{
    for (int i = N - 1; i >= 0; --i) {
        if (a.w[i] != 0) {
            int b = 31;
            while ((a.w[i] >> b) == 0) --b;
            return 32 * i + b;
        }
    }
    return -1;
}

}  // namespace

Fixed FixFromWords(const std::uint32_t (&words)[kFixedWords])
{
    Fixed r;
    std::memcpy(r.w, words, sizeof r.w);
    return r;
}

Fixed FixFromDouble(double x)
{
    Fixed r{};
    const bool neg = x < 0.0;
    int e;
    const std::uint64_t mant = IntMantissa(x, e);
    // The integer mantissa's lowest bit is at 2^e, bit e + kFractionBits of
    // the words.
    int pos = e + kFractionBits;
    for (int bit = 0; bit < 53; ++bit, ++pos) {
        if (((mant >> bit) & 1u) != 0 && pos >= 0 && pos < 32 * N - 1)
            r.w[pos / 32] |= 1u << (pos % 32);
    }
    return neg ? FixNeg(r) : r;
}

Fixed FixFromInt(std::uint32_t n, int shift)
{
    Fixed r{};
    r.w[F] = n;
    return FixShiftRight(r, shift);
}

bool FixIsNegative(const Fixed& a) { return (a.w[N - 1] >> 31) != 0; }

bool FixIsZero(const Fixed& a)
{
    for (std::uint32_t v : a.w)
        if (v != 0) return false;
    return true;
}

Fixed FixAdd(const Fixed& a, const Fixed& b)
{
    Fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t s = static_cast<std::uint64_t>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

Fixed FixNeg(const Fixed& a)
{
    Fixed r;
    std::uint64_t carry = 1;
    for (int i = 0; i < N; ++i) {
        const std::uint64_t s = static_cast<std::uint64_t>(~a.w[i]) + carry;
        r.w[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

Fixed FixSub(const Fixed& a, const Fixed& b) { return FixAdd(a, FixNeg(b)); }

Fixed FixAbs(const Fixed& a) { return FixIsNegative(a) ? FixNeg(a) : a; }

Fixed FixMul(const Fixed& a, const Fixed& b)
{
    const bool neg = FixIsNegative(a) != FixIsNegative(b);
    const Fixed x = FixAbs(a);
    const Fixed y = FixAbs(b);
    // The full product has 2F fraction words; words F to F + N - 1 are the
    // truncated result.
    std::uint32_t p[2 * N] = {};
    for (int i = 0; i < N; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < N; ++j) {
            const std::uint64_t t = static_cast<std::uint64_t>(x.w[i]) * y.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[i + N] = static_cast<std::uint32_t>(carry);
    }
    Fixed r;
    for (int i = 0; i < N; ++i) r.w[i] = p[F + i];
    return neg ? FixNeg(r) : r;
}

Fixed FixDivSmall(const Fixed& a, std::uint32_t n)
{
    Fixed r;
    std::uint64_t rem = 0;
    for (int i = N - 1; i >= 0; --i) {
        const std::uint64_t cur = (rem << 32) | a.w[i];
        r.w[i] = static_cast<std::uint32_t>(cur / n);
        rem = cur % n;
    }
    return r;
}

Fixed FixShiftLeft(const Fixed& a, int bits)
{
    Fixed r{};
    const int words = bits / 32;
    const int b = bits % 32;
    for (int i = N - 1; i >= words; --i) {
        std::uint32_t v = a.w[i - words] << b;
        if (b != 0 && i - words - 1 >= 0) v |= a.w[i - words - 1] >> (32 - b);
        r.w[i] = v;
    }
    return r;
}

Fixed FixShiftRight(const Fixed& a, int bits)
{
    Fixed r{};
    const int words = bits / 32;
    const int b = bits % 32;
    for (int i = 0; i + words < N; ++i) {
        std::uint32_t v = a.w[i + words] >> b;
        if (b != 0 && i + words + 1 < N) v |= a.w[i + words + 1] << (32 - b);
        r.w[i] = v;
    }
    return r;
}

namespace {

// 1/d for 1 <= d < 2: Newton's iteration y' = y (2 - d y) from the double
// reciprocal doubles the correct bits each step, 53 to over 288 in three.
Fixed Reciprocal(const Fixed& d)
{
    const Fixed two = FixFromInt(2, 0);
    Fixed y = FixFromDouble(1.0 / FixToDouble(d));
    for (int i = 0; i < 4; ++i) y = FixMul(y, FixSub(two, FixMul(d, y)));
    return y;
}

}  // namespace

Fixed FixDiv(const Fixed& n, const Fixed& d)
{
    // d = d' 2^s with 1 <= d' < 2, so n / d = (n / d') 2^-s.
    const int s = TopBit(d) - kFractionBits;
    Fixed dn = s >= 0 ? FixShiftRight(d, s) : FixShiftLeft(d, -s);
    const Fixed q = FixMul(n, Reciprocal(dn));
    return s >= 0 ? FixShiftRight(q, s) : FixShiftLeft(q, -s);
}

Fixed FixSqrt(const Fixed& a)
{
    // a = a' 4^s with 1 <= a' < 4; sqrt(a) = a' y 2^s where y = 1/sqrt(a')
    // comes from Newton's iteration y' = y (3 - a' y^2) / 2.
    int s = (TopBit(a) - kFractionBits) / 2;
    if (TopBit(a) - kFractionBits < 0 && (TopBit(a) - kFractionBits) % 2 != 0) --s;
    const Fixed an = s >= 0 ? FixShiftRight(a, 2 * s) : FixShiftLeft(a, -2 * s);
    const Fixed three = FixFromInt(3, 0);
    Fixed y = FixFromDouble(1.0 / std::sqrt(FixToDouble(an)));
    for (int i = 0; i < 4; ++i)
        y = FixShiftRight(FixMul(y, FixSub(three, FixMul(an, FixMul(y, y)))), 1);
    const Fixed r = FixMul(an, y);
    return s >= 0 ? FixShiftLeft(r, s) : FixShiftRight(r, -s);
}

double FixToDouble(const Fixed& a)
{
    const bool neg = FixIsNegative(a);
    const Fixed m = FixAbs(a);
    const int top = TopBit(m);
    if (top < 0) return 0.0;
    // The 53 bits from the top, the next bit and whether any below is set.
    std::uint64_t mant = 0;
    for (int b = top; b > top - 53; --b) {
        mant <<= 1;
        if (b >= 0) mant |= (m.w[b / 32] >> (b % 32)) & 1u;
    }
    const int rb = top - 53;
    bool round = false, sticky = false;
    if (rb >= 0) {
        round = ((m.w[rb / 32] >> (rb % 32)) & 1u) != 0;
        for (int b = rb - 1; b >= 0 && !sticky; --b) sticky = ((m.w[b / 32] >> (b % 32)) & 1u) != 0;
    }
    if (round && (sticky || (mant & 1u) != 0)) ++mant;
    const double r = static_cast<double>(mant) * Pow2(top - 52 - kFractionBits);
    return neg ? -r : r;
}

}  // namespace quillform::crmath

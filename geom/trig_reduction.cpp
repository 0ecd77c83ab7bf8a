// SPDX-License-Identifier: MIT
// Reduction of a sine's or cosine's argument by pi/2, exact for every double.
//
// x = m 2^e with m a 53-bit integer, and 2/pi = sum b_i 2^-i. The bits with
// e - i >= 2 make m b_i 2^(e-i) a multiple of 4, which leaves the quadrant
// unchanged, so only the bits from i0 = max(1, e - 1) on are needed: the
// product of m and a window of them holds x 2/pi mod 4, whose top two bits
// are the quadrant and whose rest is the fraction.
#include <cstdint>

#include "geom/crmath_detail.h"
#include "geom/float_bits.h"
#include "geom/trig_tables.h"

namespace quillform::crmath {

namespace {

// Bits b_start to b_start+31 of 2/pi, the first the most significant; zero
// past the table (never reached for doubles).
std::uint32_t TwoOverPiBits32(int start)
{
    const int q = (start - 1) / 32;
    const int r = (start - 1) % 32;
    const std::uint32_t a = q < kTwoOverPiWords ? kTwoOverPiBits[q] : 0u;
    if (r == 0) return a;
    const std::uint32_t b = q + 1 < kTwoOverPiWords ? kTwoOverPiBits[q + 1] : 0u;
    return (a << r) | (b >> (32 - r));
}

// Bits low to low+31 of the little-endian integer p of n words.
std::uint32_t Bits32(const std::uint32_t* p, int n, int low)
{
    std::uint32_t v = 0;
    for (int b = 31; b >= 0; --b) {
        const int pos = low + b;
        v <<= 1;
        if (pos >= 0 && pos < 32 * n) v |= (p[pos / 32] >> (pos % 32)) & 1u;
    }
    return v;
}

// The same, a word at a time when low is aligned, the common case being
// unaligned: both halves are taken by shifts.
std::uint32_t Window32(const std::uint32_t* p, int n, int low)
{
    if (low < 0 || low + 32 > 32 * n) return Bits32(p, n, low);
    const int q = low / 32;
    const int r = low % 32;
    if (r == 0) return p[q];
    return (p[q] >> r) | (p[q + 1] << (32 - r));
}

}  // namespace

int ReduceHalfPi(double x, int words, std::uint32_t* f)
{
    int e;
    const std::uint64_t m = IntMantissa(x, e);
    const int i0 = e - 1 > 1 ? e - 1 : 1;

    // B: 32 (words + 3) bits of 2/pi from b_i0, little-endian; the three
    // extra words keep the dropped bits' weight, below m 2^(2 - 32 (words
    // + 3) + 53), far under the fraction's last bit.
    constexpr int kMaxWords = 10 + 3;
    const int nb = words + 3;
    std::uint32_t bw[kMaxWords];
    for (int k = 0; k < nb; ++k) bw[nb - 1 - k] = TwoOverPiBits32(i0 + 32 * k);

    // P = m B, nb + 2 words.
    std::uint32_t p[kMaxWords + 2] = {};
    const std::uint32_t mw[2] = {static_cast<std::uint32_t>(m),
                                 static_cast<std::uint32_t>(m >> 32)};
    for (int i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < nb; ++j) {
            const std::uint64_t t = static_cast<std::uint64_t>(mw[i]) * bw[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[i + nb] = static_cast<std::uint32_t>(carry);
    }

    // x 2/pi = P 2^(e - i0 - 32 nb + 1): s fraction bits.
    const int np = nb + 2;
    const int s = i0 + 32 * nb - 1 - e;
    int quadrant = static_cast<int>(Bits32(p, np, s) & 3u);
    for (int k = 0; k < words; ++k) f[k] = Window32(p, np, s - 32 * (words - k));
    // A fraction of 1/2 or more is f - 1 of the next quadrant: the same
    // words read as two's complement.
    if ((f[words - 1] >> 31) != 0) quadrant = (quadrant + 1) & 3;
    return quadrant;
}

}  // namespace quillform::crmath

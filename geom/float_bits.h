// SPDX-License-Identifier: MIT
// The fields of a double read and written through its bits, so that no
// result depends on how a runtime's frexp or ldexp is written.
#pragma once

#include <cstdint>
#include <cstring>

namespace quillform::crmath {

inline std::uint64_t BitsOf(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

inline double FromBits(std::uint64_t b)
{
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// 2^e for -1022 <= e <= 1023.
inline double Pow2(int e) { return FromBits(static_cast<std::uint64_t>(e + 1023) << 52); }

// x 2^e exactly, for -2044 <= e <= 2046 when x 2^(e/2) and the result are
// normal numbers.
inline double Scale(double x, int e)
{
    const int h = e / 2;
    return x * Pow2(h) * Pow2(e - h);
}

// |x| = m 2^e with m an integer below 2^53 (the leading bit at 2^52 for a
// normal number), for finite x.
inline std::uint64_t IntMantissa(double x, int& e)
{
    const std::uint64_t b = BitsOf(x);
    const int biased = static_cast<int>((b >> 52) & 0x7ffu);
    const std::uint64_t frac = b & 0xfffffffffffffu;
    if (biased == 0) {
        e = -1074;
        return frac;
    }
    e = biased - 1075;
    return frac | (std::uint64_t{1} << 52);
}

// The e of |x| = m 2^e with 1/2 <= m < 1, as frexp gives it, for finite
// nonzero x.
inline int BinaryExponent(double x)
{
    const std::uint64_t b = BitsOf(x);
    const int biased = static_cast<int>((b >> 52) & 0x7ffu);
    if (biased != 0) return biased - 1022;
    int e = -1074;
    for (std::uint64_t m = b & 0xfffffffffffffu; m != 0; m >>= 1) ++e;
    return e;
}

}  // namespace quillform::crmath

// SPDX-License-Identifier: MIT
// Signed fixed-point numbers of 320 bits for the rare arguments whose
// double-double result is too close to halfway between two doubles to round
// with certainty: one 32-bit integer word and nine fraction words (288
// bits), two's complement, least significant word first. Products and
// quotients truncate; every operation is integer arithmetic, so the results
// are the same on every build.
#pragma once

#include <cstdint>

#include "geom/trig_tables.h"

namespace quillform::crmath {

struct Fixed {
    std::uint32_t w[kFixedWords];
};

constexpr int kFractionBits = 32 * (kFixedWords - 1);

Fixed FixFromWords(const std::uint32_t (&words)[kFixedWords]);
// x exactly when |x| < 2^31 and x has no bits below 2^-288; truncated
// toward zero below that.
Fixed FixFromDouble(double x);
// An integer n / 2^shift (0 <= shift <= 288).
Fixed FixFromInt(std::uint32_t n, int shift);
bool FixIsNegative(const Fixed& a);
bool FixIsZero(const Fixed& a);
Fixed FixAdd(const Fixed& a, const Fixed& b);
Fixed FixSub(const Fixed& a, const Fixed& b);
Fixed FixNeg(const Fixed& a);
Fixed FixAbs(const Fixed& a);
Fixed FixMul(const Fixed& a, const Fixed& b);
// Division of a nonnegative number by n > 0.
Fixed FixDivSmall(const Fixed& a, std::uint32_t n);
// Shifts of a nonnegative number by bits >= 0.
Fixed FixShiftLeft(const Fixed& a, int bits);
Fixed FixShiftRight(const Fixed& a, int bits);
// n / d for 0 <= n, 0 < d, the quotient below 2^31.
Fixed FixDiv(const Fixed& n, const Fixed& d);
// The square root of a, 0 < a < 2^31.
Fixed FixSqrt(const Fixed& a);
// The double nearest to a (ties to even), a normal number or zero.
double FixToDouble(const Fixed& a);

}  // namespace quillform::crmath

// SPDX-License-Identifier: MIT
// Constants of the library's sine, cosine, arc cosine and arc tangent,
// generated from MPFR (tests/crmath/make_tables.cpp writes trig_tables.cpp).
#pragma once

#include <cstdint>

namespace quillform::crmath {

constexpr int kTwoOverPiWords = 48;
constexpr int kFixedWords = 10;  // geom/fixed_point.h: 1 integer word, 9 fraction words
constexpr int kSinCos64Rows = 53;
constexpr int kAtan64Rows = 65;

// Bits 32j+1 to 32j+32 after the binary point of 2/pi in word j.
extern const std::uint32_t kTwoOverPiBits[kTwoOverPiWords];
// pi/2 as the sum of four doubles, each the rounded rest of those before.
extern const double kPiOverTwo[4];
// pi as a rounded double and the rounded rest.
extern const double kPi[2];
// 3pi/4 rounded.
extern const double kThreePiOverFour;
// pi/2 and atan(j/8), j = 0..8, in the fixed-point format, truncated.
extern const std::uint32_t kPiOverTwoFixed[kFixedWords];
extern const std::uint32_t kAtanEighthsFixed[9][kFixedWords];
// sin(j/64) and cos(j/64) as {sin hi, sin lo, cos hi, cos lo}, j = 0..52.
extern const double kSinCos64[kSinCos64Rows][4];
// pi/128 as C1 + C2 + C3: C1 of 26 bits below pi/128, C2 of 26 bits, C3 the
// rounded rest.
extern const double kPiOver128[3];
// sin(j pi/128) as {hi, lo, hi rounded to 26 bits}, j = 0..255 (the last
// for exact products, hi less it fitting in 26 bits); cos(j pi/128) is row
// j + 64 mod 256.
extern const double kSinPi128[256][3];
// Rows j = -120..120 (row j + 120): acos(j/128) as {hi, lo}, then
// b0 = 1/sqrt(1 - (j/128)^2) as {hi, lo, hi rounded to 26 bits}, then
// q1..q14, acos(j/128 + d) = acos(j/128) - d (b0 + d q1 + d^2 q2 + ...).
constexpr int kAcos128Rows = 241;
constexpr int kAcos128Columns = 19;
extern const double kAcos128[kAcos128Rows][kAcos128Columns];
// Rows j = 0..64: atan(j/64) as {hi, lo}, then k1 = 1/(1 + (j/64)^2) as
// {hi, lo, hi rounded to 26 bits}, then k2..k10,
// atan(j/64 + e) = atan(j/64) + e (k1 + e k2 + ... + e^9 k10) + ...
constexpr int kAtanTaylorColumns = 14;
extern const double kAtanTaylor64[kAtan64Rows][kAtanTaylorColumns];
// atan(j/64) as {hi, lo}, j = 0..64.
extern const double kAtan64[kAtan64Rows][2];

}  // namespace quillform::crmath

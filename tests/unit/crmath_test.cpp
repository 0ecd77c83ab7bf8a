// SPDX-License-Identifier: MIT
// The library's own sine, cosine, arc cosine and arc tangent on the
// arguments where a runtime's go wrong or where the rules for special values
// decide: the expected values are MPFR's correctly rounded ones (the full
// check against MPFR is tests/crmath/crmath_vs_mpfr.cpp, Linux only; these
// run on every build, Windows included).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom/crmath.h"
#include "same_bits.h"

namespace {

using quillform::CrAcos;
using quillform::CrAtan2;
using quillform::CrCos;
using quillform::CrSin;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;

// qftest::SameBits, except where the expected value is a NaN: there any NaN
// is right, as the rules for special values ask for a NaN and not for its
// sign or payload. Both values are shown in hexadecimal when they differ.
::testing::AssertionResult SameBitsOrAnyNaN(double got, double want)
{
    if (std::isnan(want) ? std::isnan(got) : qftest::SameBits(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << got << ", expected " << want;
}

TEST(CrMath, SineAndCosineFromSubnormalsToTheLargestDouble)
{
    struct Case {
        double x, sin, cos;
    };
    const Case cases[] = {
        {0x1p-1074, 0x1p-1074, 1.0},
        {-0x1p-1022, -0x1p-1022, 1.0},
        {0x1.fffffffffffffp-27, 0x1.fffffffffffffp-27, 0x1.fffffffffffffp-1},
        {0x1p-26, 0x1p-26, 0x1.fffffffffffffp-1},
        // Multiples of pi/2, in double and in the library's 12 digits.
        {0x1.921fb54442d18p+0, 1.0, 0x1.1a62633145c07p-54},
        {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -1.0},
        {0x1.921fb54442d18p+3, -0x1.1a62633145c07p-51, 1.0},
        {1.570796326795, 1.0, -0x1.d1b9676733ae9p-44},
        {3.14159265359, -0x1.d1b9676733ae9p-43, -1.0},
        {6.28318530718, 0x1.d1b9676733ae9p-42, 1.0},
        {4.71238898038, -1.0, -0x1.4a034f272993dp-38},
        // Near multiples of pi among small integers, and beyond the
        // two-product reduction.
        {355.0, -0x1.f9bd0307d1de3p-16, -0x1.fffffffc18e4cp-1},
        {103993.0, -0x1.40efdf1eb8de7p-16, 0x1.fffffffe6da77p-1},
        {0x1.5fdbbe9bba775p+30, -0x1.ee2c2d963a107p-25, 0x1.ffffffffffff1p-1},
        // Exact reduction of huge arguments.
        {1e22, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
        {0x1p+1023, 0x1.205248cbdb76p-1, -0x1.a719f26c232bfp-1},
        {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
        {-0x1.fffffffffffffp+1023, -0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
        // Signed zeros; infinities and NaN give NaN.
        {0.0, 0.0, 1.0},
        {-0.0, -0.0, 1.0},
        {kInf, kNaN, kNaN},
        {-kInf, kNaN, kNaN},
        {kNaN, kNaN, kNaN},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameBitsOrAnyNaN(CrSin(c.x), c.sin)) << "sin " << std::hexfloat << c.x;
        EXPECT_TRUE(SameBitsOrAnyNaN(CrCos(c.x), c.cos)) << "cos " << std::hexfloat << c.x;
    }
}

TEST(CrMath, ArcCosineNearTheEndsAndWhereGlibcMisrounds)
{
    struct Case {
        double x, acos;
    };
    const Case cases[] = {
        {0x1.d288321c784b6p-1, 0x1.b2cf9721d66e5p-2},  // glibc: ...e4p-2
        {0x1.fffffffffffffp-1, 0x1p-26},
        {-0x1.fffffffffffffp-1, 0x1.921fb52442d18p+1},
        {0x1.ep-1, 0x1.6bf3891642142p-2},  // where the series near 1 begins
        {0x1.dffffffffffffp-1, 0x1.6bf3891642147p-2},
        {1.0 - 0.1 / 300.0, 0x1.a70b78d9610d1p-6},
        {0x1.ffffffaa19c47p-1, 0x1.28950343cef55p-13},
        {0x1p-1, 0x1.0c152382d7366p+0},
        {-0x1p-1, 0x1.0c152382d7366p+1},
        {0x1.6a09e667f3bcdp-1, 0x1.921fb54442d18p-1},
        {0x1p-57, kHalfPi},
        {-0x1p-30, 0x1.921fb54842d18p+0},
        {0.0, kHalfPi},
        {-0.0, kHalfPi},
        {1.0, 0.0},
        {-1.0, kPi},
        {0x1.0000000000001p+0, kNaN},
        {-kInf, kNaN},
        {kNaN, kNaN},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameBitsOrAnyNaN(CrAcos(c.x), c.acos)) << std::hexfloat << c.x;
}

TEST(CrMath, ArcTangentOnAxesSignedZerosInfinitiesAndExtremeRatios)
{
    struct Case {
        double y, x, atan2;
    };
    const Case cases[] = {
        // Signed zeros and axes.
        {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},
        {0.0, -0.0, kPi},
        {-0.0, -0.0, -kPi},
        {0.0, -5.0, kPi},
        {-0.0, -5.0, -kPi},
        {0.0, 5.0, 0.0},
        {-0.0, 5.0, -0.0},
        {5.0, 0.0, kHalfPi},
        {5.0, -0.0, kHalfPi},
        {-5.0, 0.0, -kHalfPi},
        // Infinities.
        {kInf, kInf, 0x1.921fb54442d18p-1},
        {-kInf, kInf, -0x1.921fb54442d18p-1},
        {kInf, -kInf, 0x1.2d97c7f3321d2p+1},
        {-kInf, -kInf, -0x1.2d97c7f3321d2p+1},
        {kInf, 3.0, kHalfPi},
        {-kInf, -3.0, -kHalfPi},
        {3.0, kInf, 0.0},
        {-3.0, kInf, -0.0},
        {3.0, -kInf, kPi},
        {-3.0, -kInf, -kPi},
        {kNaN, 1.0, kNaN},
        {1.0, kNaN, kNaN},
        // A quotient exactly halfway between two subnormals: the arc
        // tangent is below it and rounds down (glibc: up, to 2^-1073).
        {3 * 0x1p-1074, 2.0, 0x1p-1074},
        {-3 * 0x1p-1074, 2.0, -0x1p-1074},
        {0x1.8p-1022, 2.0, 0x0.cp-1022},
        {0x1p-1074, 1.5, 0x1p-1074},
        // A quotient just above a midpoint, by less than its cube's third.
        {0x1p-60, 0x1.fffffffffffffp-1, 0x1.0000000000001p-60},
        {1e-20, 1.0, 0x1.79ca10c924223p-67},
        {1e-300, -1e300, kPi},
        {1e300, 1e-300, kHalfPi},
        {-2.0, 0x1p-1074, -kHalfPi},
        {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.921fb54442d18p-1},
        {0x1p-1074, 0x1p-1074, 0x1.921fb54442d18p-1},
        {1.0, 1.0, 0x1.921fb54442d18p-1},
        {-1.0, -1.0, -0x1.2d97c7f3321d2p+1},
        {3.0, -4.0, 0x1.3fc176b7a856p+1},
        {-0.6, 0.8, -0x1.4978fa3269ee1p-1},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameBitsOrAnyNaN(CrAtan2(c.y, c.x), c.atan2))
            << std::hexfloat << c.y << ", " << c.x;
}

}  // namespace

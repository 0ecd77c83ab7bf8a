// SPDX-License-Identifier: MIT
// Arithmetic on unevaluated sums of two doubles (hi + lo, |lo| <= ulp(hi)/2),
// about 106 bits. Every exact product comes from splitting the factors into
// 26-bit halves (Veltkamp), not from a fused multiply-add: the build never
// contracts, and the runtime's fma is not exact hardware everywhere.
#pragma once

namespace quillform::crmath {

struct DD {
    double hi;
    double lo;
};

// a + b exactly as hi + lo, for |a| >= |b| or a = 0.
inline DD FastTwoSum(double a, double b)
{
    const double s = a + b;
    return DD{s, b - (s - a)};
}

// a + b exactly as hi + lo, for any order of magnitude.
inline DD TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return DD{s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with both halves of 26 bits or fewer. The factor is
// 2^27 + 1; |a| must stay below about 2^995.
inline void Split(double a, double& hi, double& lo)
{
    const double t = 134217729.0 * a;
    hi = t - (t - a);
    lo = a - hi;
}

// a * b exactly as hi + lo (Dekker), barring overflow and underflow.
inline DD TwoProd(double a, double b)
{
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    const double p = a * b;
    const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return DD{p, e};
}

inline DD Add(DD a, DD b)
{
    const DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    DD r = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(r.hi, r.lo + t.lo);
}

inline DD Add(DD a, double b)
{
    const DD s = TwoSum(a.hi, b);
    return FastTwoSum(s.hi, s.lo + a.lo);
}

inline DD Neg(DD a) { return DD{-a.hi, -a.lo}; }

inline DD Mul(DD a, DD b)
{
    const DD p = TwoProd(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DD Mul(DD a, double b)
{
    const DD p = TwoProd(a.hi, b);
    return FastTwoSum(p.hi, p.lo + a.lo * b);
}

// a / b, b nonzero and neither near overflow nor underflow, to about 103
// bits: one division for 1/b, the quotient's two halves by multiplication.
inline DD Div(DD a, DD b)
{
    const double inv = 1.0 / b.hi;
    const double q1 = a.hi * inv;
    const DD p = Mul(b, q1);
    const double r = ((a.hi - p.hi) - p.lo) + a.lo;
    return FastTwoSum(q1, r * inv);
}

// The double nearest hi + lo when every value within err of it rounds to
// that double; otherwise sets ok to false. Sound because rounding is
// monotone: the two sums bracket the exact value's rounding once err
// exceeds lo's own rounding error, which the factor covers.
inline double RoundOrFail(DD v, double err, bool& ok)
{
    const double e = err * 1.0000001 + 0x1p-1074;
    const double a = v.hi + (v.lo - e);
    const double b = v.hi + (v.lo + e);
    ok = a == b;
    return a;
}

}  // namespace quillform::crmath

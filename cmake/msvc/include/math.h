/* SPDX-License-Identifier: MIT */
/* The Visual C++ ABI build's <math.h>: the Windows C runtime's own header
 * (wine's msvcrt headers, next on the search path), plus declarations of
 * the C99 functions that header leaves out for msvcrt.dll.
 *
 * libc++'s <cmath> names every C99 function in its using-declarations, so
 * they must be declared to compile, though the library calls none of them.
 * They are only declared: msvcrt.dll has none of them, and a call would fail
 * to link rather than reach some other implementation. (Microsoft's own
 * headers define the long double forms inline on the double ones; long
 * double is double on this ABI.) */
#include_next <math.h>

#ifndef QUILLFORM_MSVC_MATH_H
#define QUILLFORM_MSVC_MATH_H

#ifdef __cplusplus
extern "C" {
#endif

long double __cdecl acoshl(long double);
long double __cdecl acosl(long double);
long double __cdecl asinhl(long double);
long double __cdecl asinl(long double);
long double __cdecl atanhl(long double);
long double __cdecl atanl(long double);
long double __cdecl cbrtl(long double);
long double __cdecl ceill(long double);
long double __cdecl coshl(long double);
long double __cdecl cosl(long double);
long double __cdecl erfcl(long double);
long double __cdecl erfl(long double);
long double __cdecl exp2l(long double);
long double __cdecl expl(long double);
long double __cdecl expm1l(long double);
long double __cdecl fabsl(long double);
long double __cdecl floorl(long double);
long double __cdecl lgammal(long double);
long double __cdecl log10l(long double);
long double __cdecl log1pl(long double);
long double __cdecl log2l(long double);
long double __cdecl logbl(long double);
long double __cdecl logl(long double);
long double __cdecl nearbyintl(long double);
long double __cdecl sinhl(long double);
long double __cdecl sinl(long double);
long double __cdecl sqrtl(long double);
long double __cdecl tanhl(long double);
long double __cdecl tanl(long double);
long double __cdecl tgammal(long double);
long double __cdecl atan2l(long double, long double);
long double __cdecl fdiml(long double, long double);
long double __cdecl fmaxl(long double, long double);
long double __cdecl fminl(long double, long double);
long double __cdecl fmodl(long double, long double);
long double __cdecl hypotl(long double, long double);
long double __cdecl nextafterl(long double, long double);
long double __cdecl nexttowardl(long double, long double);
long double __cdecl powl(long double, long double);
long double __cdecl remainderl(long double, long double);
long double __cdecl frexpl(long double, int*);
int __cdecl ilogbl(long double);
long double __cdecl ldexpl(long double, int);
long double __cdecl modfl(long double, long double*);
long double __cdecl remquol(long double, long double, int*);
long double __cdecl scalblnl(long double, long);
long double __cdecl scalbnl(long double, int);

double __cdecl erfc(double);
float __cdecl erfcf(float);
double __cdecl nexttoward(double, long double);
float __cdecl nexttowardf(float, long double);

#if defined(_M_IX86)
/* For 32-bit x86 the header declares these only for the newer runtimes. */
double __cdecl acosh(double);
float __cdecl acoshf(float);
double __cdecl asinh(double);
float __cdecl asinhf(float);
double __cdecl atanh(double);
float __cdecl atanhf(float);
double __cdecl erf(double);
float __cdecl erff(float);
double __cdecl fdim(double, double);
float __cdecl fdimf(float, float);
double __cdecl fmax(double, double);
float __cdecl fmaxf(float, float);
double __cdecl fmin(double, double);
float __cdecl fminf(float, float);
double __cdecl lgamma(double);
float __cdecl lgammaf(float);
float __cdecl nextafterf(float, float);
float __cdecl remainderf(float, float);
float __cdecl tgammaf(float);
#endif

#ifdef __cplusplus
}
#endif

#endif /* QUILLFORM_MSVC_MATH_H */

// SPDX-License-Identifier: MIT
// Windows: the square root from the system C runtime (msvcrt.dll).
//
// mingw-w64 links its own sqrt ahead of msvcrt's, on the x87 unit. The
// compiler inlines the square root and calls the function only for its
// error cases; this definition takes the link's place and calls the C
// runtime's own through its import pointer. The sine, cosine, arc cosine
// and arc tangent are the library's own (geom/crmath.h) and take nothing
// from a runtime.
//
// An import pointer is "__imp_" and the function's symbol: "__imp_sqrt" on
// x64, "__imp__sqrt" on 32-bit x86, whose C symbols carry a leading
// underscore. The assembler name below is spelt from the compiler's own
// prefix, so one source serves both. msvcrt's functions are __cdecl.
#define QF_CRT_STRING2(x) #x
#define QF_CRT_STRING(x) QF_CRT_STRING2(x)
#define QF_CRT_IMPORT(name) __asm__("__imp_" QF_CRT_STRING(__USER_LABEL_PREFIX__) #name)

extern "C" {

extern double(__cdecl* crt_sqrt)(double) QF_CRT_IMPORT(sqrt);

double __cdecl sqrt(double x) { return crt_sqrt(x); }

}  // extern "C"

/* SPDX-License-Identifier: MIT */
/* The Visual C++ ABI build's <winnt.h>: wine's Windows header, next on the
 * search path, with the interlocked functions it defines inline (where
 * Microsoft's compiler has no intrinsic for them) renamed, because clang in
 * Microsoft mode knows these names as builtins and refuses a definition.
 * The Interlocked* names still reach wine's definitions through the
 * header's own macros. */
#ifndef QUILLFORM_MSVC_WINNT_H
#define QUILLFORM_MSVC_WINNT_H

#if defined(_M_X64)
#define _InterlockedCompareExchange128 quillform_wine_InterlockedCompareExchange128
#elif defined(_M_IX86)
#define _InterlockedAnd64 quillform_wine_InterlockedAnd64
#define _InterlockedCompareExchangePointer quillform_wine_InterlockedCompareExchangePointer
#define _InterlockedExchangeAdd64 quillform_wine_InterlockedExchangeAdd64
#define _InterlockedExchangePointer quillform_wine_InterlockedExchangePointer
#define _InterlockedIncrement64 quillform_wine_InterlockedIncrement64
#define _InterlockedDecrement64 quillform_wine_InterlockedDecrement64
#define _InterlockedOr64 quillform_wine_InterlockedOr64
#define _InterlockedXor64 quillform_wine_InterlockedXor64
#endif

#include_next <winnt.h>

#endif /* QUILLFORM_MSVC_WINNT_H */

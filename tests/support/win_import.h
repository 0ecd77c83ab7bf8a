// SPDX-License-Identifier: MIT
// Windows: the assembler name of a DLL import pointer, for a test that
// defines one itself so that calls made through it reach the test's code.
//
// The pointer is "__imp_" and the function's symbol. On 32-bit x86 a C
// symbol carries a leading underscore and a __stdcall function's symbol
// ends in "@" and its arguments' size in bytes ("__imp__glEnd@0"); on x64
// neither ("__imp_glEnd").
#pragma once

#define QF_IMPORT_STRING2(x) #x
#define QF_IMPORT_STRING(x) QF_IMPORT_STRING2(x)

#if defined(__i386__)
#define QF_STDCALL_SUFFIX(bytes) "@" #bytes
#else
#define QF_STDCALL_SUFFIX(bytes) ""
#endif

// The import pointer of a __cdecl function.
#define QF_IMPORT_CDECL(name) __asm__("__imp_" QF_IMPORT_STRING(__USER_LABEL_PREFIX__) #name)
// The import pointer of a __stdcall function whose arguments take bytes.
#define QF_IMPORT_STDCALL(name, bytes) \
    __asm__("__imp_" QF_IMPORT_STRING(__USER_LABEL_PREFIX__) #name QF_STDCALL_SUFFIX(bytes))

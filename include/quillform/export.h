// SPDX-License-Identifier: MIT
/// \file
/// \brief Symbol visibility and calling convention of the two shared
/// libraries.
///
/// Both libraries build with hidden visibility by default, so only what is
/// marked here reaches the dynamic symbol table. The twenty numbered
/// functions are deliberately left unmarked: hosts reach them by number
/// (see functions.h).
///
/// The classes marked here are exported under the C++ names and calling
/// conventions of the compiler that built the library: g++'s on Linux; on
/// Windows either Visual C++'s (the DLLs built with the toolchain-msvc*
/// files) or mingw-w64's g++'s, each differing between x86 and x64. A host
/// that uses the classes takes the DLLs of its own compiler's ABI for its
/// target; any other host uses the numbered functions.
///
/// On Windows the two libraries are quillform.dll and
/// quillform_framework.dll, both shipped with the host (beside its
/// executable or elsewhere on the DLL search path; one framework DLL per
/// process, shared by the host and the module). They load on Windows Vista
/// or later, the x64 DLLs into 64-bit processes and the x86 DLLs into
/// 32-bit ones, on a processor with SSE2 (the x86 build computes doubles in
/// SSE2 registers, never on the x87 unit). They import only from
/// kernel32.dll, msvcrt.dll, opengl32.dll and glu32.dll besides each other;
/// what else of the compiler's runtime they need is linked in.
#pragma once

#if defined(_WIN32)
#if defined(QUILLFORM_FRAMEWORK_BUILD)
#define QUILLFORM_FRAMEWORK_API __declspec(dllexport)
#else
#define QUILLFORM_FRAMEWORK_API __declspec(dllimport)
#endif
#if defined(QUILLFORM_MODULE_BUILD)
#define QUILLFORM_API __declspec(dllexport)
#else
#define QUILLFORM_API __declspec(dllimport)
#endif
#else
/// \brief Marks what the framework library (quillform_framework) exports:
/// dllexport while it builds and dllimport for its users on Windows,
/// default visibility elsewhere.
#define QUILLFORM_FRAMEWORK_API __attribute__((visibility("default")))
/// \brief Marks what the module (quillform) exports by name: its six
/// classes and QuillformOrdinal(). dllexport while it builds and dllimport
/// for hosts on Windows, default visibility elsewhere.
#define QUILLFORM_API __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
#define QUILLFORM_CDECL __cdecl
#else
/// \brief The calling convention of the twenty numbered functions and of
/// QuillformOrdinal(): plain C, __cdecl (the caller removes the arguments).
///
/// Stated so that a 32-bit Windows host compiled with another default
/// (/Gz, /Gr, /Gv) still calls them right; x64 and Linux have a single
/// convention, and the macro is empty outside Windows.
#define QUILLFORM_CDECL
#endif

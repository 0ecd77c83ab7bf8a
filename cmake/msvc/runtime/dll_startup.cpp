// SPDX-License-Identifier: MIT
// The entry point of a DLL: the loader calls it on process and thread
// attach and detach. On process attach it runs the C++ initialisers before
// DllMain; a DLL that defines no DllMain gets one that accepts every call
// (the linker's alternatename falls back to it).
#include "initializers.h"

namespace {

constexpr unsigned long kProcessAttach = 1;

}  // namespace

extern "C" {

int __stdcall DllMain(void* instance, unsigned long reason, void* reserved);

int __stdcall quillform_default_DllMain(void*, unsigned long, void*) { return 1; }

int __stdcall _DllMainCRTStartup(void* instance, unsigned long reason, void* reserved)
{
    if (reason == kProcessAttach) quillform_vcruntime::RunInitializers();
    return DllMain(instance, reason, reserved);
}

}  // extern "C"

#if defined(_M_IX86)
#pragma comment(linker, "/alternatename:_DllMain@12=_quillform_default_DllMain@12")
#else
#pragma comment(linker, "/alternatename:DllMain=quillform_default_DllMain")
#endif

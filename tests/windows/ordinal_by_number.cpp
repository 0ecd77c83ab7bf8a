// SPDX-License-Identifier: MIT
// QuillformOrdinal for a Windows host test: the DLL exports no resolver,
// since the loader binds by number itself, so the test's by-number reference
// is GetProcAddress with the ordinal on the loaded quillform.dll.
//
// The test calls QuillformOrdinal as a DLL import, through its import
// pointer (__imp_QuillformOrdinal, on 32-bit x86 __imp__QuillformOrdinal);
// defining that pointer here satisfies it. QuillformOrdinal is __cdecl.
#include <windows.h>

#include "win_import.h"

namespace {

void* __cdecl ByOrdinal(unsigned ordinal)
{
    if (ordinal < 1 || ordinal > 20) return nullptr;
    HMODULE module = GetModuleHandleA("quillform.dll");
    if (module == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

}  // namespace

extern "C" {
void*(__cdecl* qfImportQuillformOrdinal)(unsigned)QF_IMPORT_CDECL(QuillformOrdinal) = &ByOrdinal;
}

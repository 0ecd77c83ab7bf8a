/*
 * Forwards each call to the Windows API, casting module handles and function addresses to and from
 * void* so callers never see a Windows type.
 */
#include "win_loader.h"

#include <windows.h>

namespace qftest::win {

void* Load(const char* path) { return reinterpret_cast<void*>(LoadLibraryA(path)); }

bool Free(void* module) { return FreeLibrary(static_cast<HMODULE>(module)) != 0; }

void* ByOrdinal(void* module, unsigned ordinal)
{
    // MAKEINTRESOURCEA puts the number in the pointer's low word, which GetProcAddress reads as an
    // ordinal.
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(module), MAKEINTRESOURCEA(ordinal)));
}

void* ByName(void* module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

unsigned long LastError() { return GetLastError(); }

}  // namespace qftest::win

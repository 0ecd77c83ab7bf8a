// The Windows loader calls the tests make, behind plain pointers: a source
// that includes the framework header cannot include <windows.h> too (the two
// HINSTANCE types differ).
#pragma once

namespace qftest::win {

// LoadLibraryA; null on failure.
void* Load(const char* path);
// FreeLibrary; true on success.
bool Free(void* module);
// GetProcAddress by export ordinal, and by name.
void* ByOrdinal(void* module, unsigned ordinal);
void* ByName(void* module, const char* name);
// GetLastError of the calling thread.
unsigned long LastError();
// ERROR_DLL_INIT_FAILED: an entry point refused process attach.
constexpr unsigned long kDllInitFailed = 1114;

}  // namespace qftest::win

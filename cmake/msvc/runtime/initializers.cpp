// SPDX-License-Identifier: MIT
// The compiler puts a pointer to each initialiser into a section .CRT$XCU;
// the linker sorts the .CRT$XC* sections by name and merges them into
// .CRT, so the entries lie between the markers in .CRT$XCA and .CRT$XCZ.
// Sections of a DLL and of a program each have their own table.
#include "initializers.h"

using Initializer = void (*)();

#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) static const Initializer kFirst = nullptr;
__declspec(allocate(".CRT$XCZ")) static const Initializer kLast = nullptr;

namespace quillform_vcruntime {

void RunInitializers()
{
    // The linker may pad between the entries with zeros.
    for (const Initializer* p = &kFirst + 1; p < &kLast; ++p)
        if (*p != nullptr) (*p)();
}

}  // namespace quillform_vcruntime

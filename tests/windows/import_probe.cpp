// SPDX-License-Identifier: MIT
// An executable that calls the twenty numbered functions by name through the
// import library, for the check of its import table. Run, it also shows the
// loader binding them: it starts only if every ordinal resolves.
#include <cstdio>

#include "frame/numbered_functions.h"
#include "quillform/quillform.h"

int main()
{
    void* const functions[] = {
#define QUILLFORM_ADDRESS(number, name, result, params, args) reinterpret_cast<void*>(&name),
        QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_ADDRESS)
#undef QUILLFORM_ADDRESS
    };
    for (void* f : functions)
        if (f == nullptr) return 1;
    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    if (PtDistance(&a, &b) != 13.0 || PtDistance2D(&a, &b) != 5.0) return 2;
    std::puts("twenty bound");
    return 0;
}

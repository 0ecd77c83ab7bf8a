// SPDX-License-Identifier: MIT
// The export table by number. A loader without export ordinals has only
// names, so the module exports this one resolver and no name for the
// twenty functions (hidden visibility keeps them out of the symbol table).
#include <type_traits>

#include "frame/numbered_functions.h"
#include "quillform/functions.h"

namespace {

template <typename Fn>
void* Address(Fn* fn)
{
    return reinterpret_cast<void*>(fn);
}

// Each declaration in the public header is the one listed.
#define QUILLFORM_CHECK_DECLARATION(n, name, result, params, args) \
    static_assert(std::is_same_v<decltype(name), result params>, #name " is declared as listed");
QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_CHECK_DECLARATION)
#undef QUILLFORM_CHECK_DECLARATION

// The numbers are 1 to 20; the switch below rejects a number listed twice.
#define QUILLFORM_NUMBER(n, name, result, params, args) n,
constexpr unsigned kNumbers[] = {QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_NUMBER)};
#undef QUILLFORM_NUMBER
static_assert(sizeof kNumbers / sizeof kNumbers[0] == QUILLFORM_NUMBERED_COUNT, "twenty functions");

constexpr bool NumbersInRange()
{
    for (unsigned n : kNumbers)
        if (n < 1 || n > QUILLFORM_NUMBERED_COUNT) return false;
    return true;
}
static_assert(NumbersInRange(), "numbers run from 1 to 20");

}  // namespace

extern "C" void* QuillformOrdinal(unsigned ordinal)
{
    switch (ordinal) {
#define QUILLFORM_ORDINAL_CASE(n, name, result, params, args) \
    case n: return Address(&name);
        QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_ORDINAL_CASE)
#undef QUILLFORM_ORDINAL_CASE
    default: return nullptr;
    }
}

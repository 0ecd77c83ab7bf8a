// SPDX-License-Identifier: MIT
// The import library: the twenty numbered functions under their names, each
// bound to the module by its number at its first call, as an import library
// binds on a loader with export ordinals.
#include "frame/numbered_functions.h"
#include "quillform/functions.h"

namespace {

// The module's function with number N, looked up once.
template <unsigned N, typename Fn>
Fn* Bound()
{
    // The static belongs to one pairing of N and Fn, so each function resolves once and later
    // calls reuse the pointer; C++ makes this initialisation thread-safe. N must lie in 1 to 20:
    // outside that range the resolver answers null, which would be kept here and then called.
    static Fn* const fn = reinterpret_cast<Fn*>(QuillformOrdinal(N));
    return fn;
}

}  // namespace

#define QUILLFORM_IMPORT(n, name, result, params, args) \
    extern "C" result name params { return Bound<n, decltype(name)>() args; }
QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_IMPORT)
#undef QUILLFORM_IMPORT

// SPDX-License-Identifier: MIT
// The C++ initialisers of the image being started (constructors of static
// objects), as the compiler records them in the .CRT$XC* sections.
#pragma once

namespace quillform_vcruntime {

// Runs them in the order the linker laid them out.
void RunInitializers();

}  // namespace quillform_vcruntime

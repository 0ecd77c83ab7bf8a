// SPDX-License-Identifier: MIT
// The virtual table of type_info ("??_7type_info@@6B@"), which every RTTI
// type descriptor the compiler emits points at. Its one slot is the
// destructor; type descriptors are static data and never destroyed, so the
// slot ends the program if it is ever called. C++ cannot spell the
// decorated name, so the table takes it as its assembler name.
#include <cstdlib>

namespace {

void TypeInfoDestructor() { std::abort(); }

}  // namespace

extern void (*const kTypeInfoVftable[1])() __asm__("??_7type_info@@6B@");
void (*const kTypeInfoVftable[1])() = {&TypeInfoDestructor};

// SPDX-License-Identifier: MIT
// The drawing benchmarks' set-up: the tests' EGL context
// (tests/support/gl_context.h), current and in the test view.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl_context.h"

namespace qfbench {

// Makes the process's one context current, creating it on the first call,
// and sets the test view: viewport 800 x 600, glOrtho(0, 800, 0, 600, -1, 1),
// identity model-view, colour white, line width 1. A program that cannot make
// the context stops here with the reason and exit status 1: none of its
// numbers would mean anything without one.
inline void UseTestView()
{
    std::string why;
    if (!qftest::MakeGlContextCurrent(&why)) {
        std::fprintf(stderr, "no OpenGL context: %s\n", why.c_str());
        std::exit(1);
    }
    qftest::ResetGlState();
}

}  // namespace qfbench

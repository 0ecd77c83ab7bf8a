// SPDX-License-Identifier: MIT
// The entry point of a console program: the arguments as the C runtime
// splits them (msvcrt.dll's __getmainargs), the C++ initialisers, then
// main, whose result is the exit status (exit also flushes the C streams).
#include <cstdlib>

#include "initializers.h"

extern "C" {

struct quillform_startupinfo {
    int newmode;
};
int __cdecl __getmainargs(int* argc, char*** argv, char*** env, int expand,
                          quillform_startupinfo* info);

int main(int argc, char** argv);

// A program may not call main, but its runtime's entry point does.
#pragma clang diagnostic ignored "-Wmain"

int mainCRTStartup()
{
    int argc = 0;
    char** argv = nullptr;
    char** env = nullptr;
    quillform_startupinfo info{0};
    if (__getmainargs(&argc, &argv, &env, 0, &info) < 0) std::exit(255);
    quillform_vcruntime::RunInitializers();
    std::exit(main(argc, argv));
}

}  // extern "C"

/* SPDX-License-Identifier: MIT */
/* The Visual C++ ABI build's <time.h>: the Windows C runtime's own header
 * (wine's msvcrt headers, next on the search path), plus struct timespec,
 * which libc++'s <ctime> names and which that header gives only for the
 * universal C runtime. Its layout is the universal C runtime's. */
#include_next <time.h>

#ifndef QUILLFORM_MSVC_TIME_H
#define QUILLFORM_MSVC_TIME_H

#ifndef _TIMESPEC_DEFINED
#define _TIMESPEC_DEFINED
struct timespec {
    time_t tv_sec;
    long tv_nsec;
};
#endif

#endif /* QUILLFORM_MSVC_TIME_H */

// SPDX-License-Identifier: MIT
// The Visual C++ ABI test hosts check themselves: there is no GoogleTest
// for that ABI here (it needs a C++ library, and this build has libc++'s
// headers only). Each check prints one line; Finish prints the tally as
// "N passed, N failed" and gives the exit status, 1 when any check failed.
// Output goes straight to the console handle: the C runtime's printf family
// is not in msvcrt.dll under the names the universal C runtime's headers
// use.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace qfcheck {

inline int g_passed = 0;
inline int g_failed = 0;

inline void Print(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(std::strlen(text)),
              &written, nullptr);
}

// The value in decimal, into a buffer of at least 21 characters.
inline const char* Decimal(long long value, char* buffer)
{
    char digits[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10u);
        v /= 10u;
    } while (v != 0);
    char* out = buffer;
    if (value < 0) *out++ = '-';
    while (n > 0) *out++ = digits[--n];
    *out = '\0';
    return buffer;
}

// The value as 0x and sixteen hexadecimal digits, into a buffer of at least
// 19 characters.
inline const char* Hex(std::uint64_t value, char* buffer)
{
    buffer[0] = '0';
    buffer[1] = 'x';
    for (int i = 0; i < 16; ++i) buffer[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xfu];
    buffer[18] = '\0';
    return buffer;
}

// One check: "ok: WHAT" or "FAILED: WHAT".
inline bool Check(bool passed, const char* what)
{
    Print(passed ? "ok: " : "FAILED: ");
    Print(what);
    Print("\n");
    (passed ? g_passed : g_failed) += 1;
    return passed;
}

inline int Finish()
{
    char number[24];
    Print(Decimal(g_passed, number));
    Print(" passed, ");
    Print(Decimal(g_failed, number));
    Print(" failed\n");
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

}  // namespace qfcheck

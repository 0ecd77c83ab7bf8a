// SPDX-License-Identifier: MIT
// 32-bit x86: the compiler divides unsigned 64-bit integers by calling
// _aulldiv and takes their remainder by calling _aullrem (dividend and
// divisor on the stack, removed by the callee, the result in EDX:EAX: the
// __stdcall convention, under undecorated names, which the assembler names
// give them).
//
// The quotient from the processor's 64-by-32-bit division: two of them
// when the divisor fits 32 bits, otherwise one on the normalised operands
// and a correction of at most one (Hacker's Delight, 9-3, "divdu").
#include <cstdint>

namespace {

// (hi:lo) / d with hi < d, so that the quotient fits 32 bits.
inline std::uint32_t Divide64By32(std::uint32_t hi, std::uint32_t lo, std::uint32_t d,
                                  std::uint32_t* remainder)
{
    std::uint32_t q, r;
    __asm__("divl %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
    *remainder = r;
    return q;
}

inline int LeadingZeros(std::uint32_t x) { return __builtin_clz(x); }

}  // namespace

extern "C" std::uint64_t __stdcall quillform_aulldiv(std::uint64_t n,
                                                     std::uint64_t d) __asm__("__aulldiv");
extern "C" std::uint64_t __stdcall quillform_aullrem(std::uint64_t n,
                                                     std::uint64_t d) __asm__("__aullrem");

std::uint64_t __stdcall quillform_aulldiv(std::uint64_t n, std::uint64_t d)
{
    const std::uint32_t dhi = static_cast<std::uint32_t>(d >> 32);
    std::uint32_t r;
    if (dhi == 0) {
        const std::uint32_t d32 = static_cast<std::uint32_t>(d);
        const std::uint32_t nhi = static_cast<std::uint32_t>(n >> 32);
        // d32 == 0 faults in the division, as a division by zero does.
        const std::uint32_t qhi = Divide64By32(0, nhi, d32, &r);
        const std::uint32_t qlo = Divide64By32(r, static_cast<std::uint32_t>(n), d32, &r);
        return (static_cast<std::uint64_t>(qhi) << 32) | qlo;
    }
    const int s = LeadingZeros(dhi);
    const std::uint32_t top = static_cast<std::uint32_t>((d << s) >> 32);
    const std::uint64_t half = n >> 1;
    const std::uint32_t q1 = Divide64By32(static_cast<std::uint32_t>(half >> 32),
                                          static_cast<std::uint32_t>(half), top, &r);
    std::uint64_t q0 = (static_cast<std::uint64_t>(q1) << s) >> 31;
    if (q0 != 0) --q0;
    if (n - q0 * d >= d) ++q0;
    return q0;
}

std::uint64_t __stdcall quillform_aullrem(std::uint64_t n, std::uint64_t d)
{
    return n - quillform_aulldiv(n, d) * d;
}

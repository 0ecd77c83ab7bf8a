// SPDX-License-Identifier: MIT
// Bit-for-bit equality of plain records: doubles, floats, points, boxes,
// arrays of them. -0.0 and +0.0 differ, and a NaN equals a NaN of the same
// bits, as the library's results are compared to the last bit.
#pragma once

#include <cstring>
#include <type_traits>

namespace qftest {

template <typename T>
bool SameBits(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable_v<T>, "plain records only");
    static_assert(!std::is_pointer_v<T>, "compare what the pointers address, not the pointers");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace qftest

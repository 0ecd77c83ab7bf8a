// SPDX-License-Identifier: GPL-2.0-or-later
// An allocator for the large arrays that chaining reads at random. From
// 1 MiB up, an array is aligned to 2 MiB and the kernel is asked to back it
// with huge pages (where it leaves that to programs, as with transparent
// huge pages on "madvise"): a read anywhere in it then needs one TLB entry
// for each 2 MiB instead of one for each 4 KiB (at a million elements the
// lookups took a sixth less time).
// Smaller arrays, and systems without the advice, get plain memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quillview {

template <class T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > (std::numeric_limits<std::size_t>::max() - 2 * kAlign) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
        // Whole huge pages, room for the alignment and, just below the
        // aligned start, the address to free.
        const std::size_t pages = (bytes + kAlign - 1) / kAlign * kAlign;
        auto* raw = static_cast<unsigned char*>(::operator new(pages + kAlign));
        const auto at = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
        unsigned char* aligned =
            raw + ((at + kAlign - 1) / kAlign * kAlign - reinterpret_cast<std::uintptr_t>(raw));
        reinterpret_cast<void**>(aligned)[-1] = raw;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(aligned, pages, MADV_HUGEPAGE);  // advice: its failure changes nothing
#endif
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLarge) {
            ::operator delete(p);
            return;
        }
        ::operator delete(reinterpret_cast<void**>(p)[-1]);
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const HugePageAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    static constexpr std::size_t kAlign = std::size_t{2} << 20;
    static constexpr std::size_t kLarge = std::size_t{1} << 20;
};

}  // namespace quillview

// SPDX-License-Identifier: MIT
// Control of the framework's allocator from tests.
#pragma once

#include <cstddef>

#include "quillform/framework.h"

namespace qftest {

// While alive, every allocation through the framework is refused.
class RefuseAllocations {
public:
    RefuseAllocations() : m_previous(AfxSetAllocHook(&Refuse)) {}
    ~RefuseAllocations() { AfxSetAllocHook(m_previous); }
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;

private:
    static bool Refuse(std::size_t) { return false; }
    AFX_ALLOC_HOOK m_previous;
};

// While alive, counts the allocations through the framework and lets the
// first `allow` of them through (all of them when allow is negative).
class CountAllocations {
public:
    explicit CountAllocations(long allow = -1) : m_previous(AfxSetAllocHook(&Count))
    {
        s_count = 0;
        s_allow = allow;
    }
    ~CountAllocations() { AfxSetAllocHook(m_previous); }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    long count() const { return s_count; }

private:
    static bool Count(std::size_t)
    {
        ++s_count;
        return s_allow < 0 || s_count <= s_allow;
    }
    static inline long s_count = 0;
    static inline long s_allow = -1;
    AFX_ALLOC_HOOK m_previous;
};

}  // namespace qftest

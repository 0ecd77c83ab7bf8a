// SPDX-License-Identifier: MIT
// The framework's allocator: ::operator new behind a hook that may refuse.
#include <atomic>
#include <new>

#include "quillform/framework.h"

namespace {
std::atomic<AFX_ALLOC_HOOK> g_allocHook{nullptr};
}

AFX_ALLOC_HOOK AfxSetAllocHook(AFX_ALLOC_HOOK pfnNewHook)
{
    return g_allocHook.exchange(pfnNewHook);
}

void* AfxAllocMemory(std::size_t nSize) noexcept
{
    const AFX_ALLOC_HOOK hook = g_allocHook.load();
    if (hook != nullptr && !hook(nSize)) return nullptr;
    return ::operator new(nSize, std::nothrow);
}

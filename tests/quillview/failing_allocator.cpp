// SPDX-License-Identifier: MIT
// A preload library for quillview's fault-injection test: replaces the
// global operator new and delete, counts the allocations the program makes
// on its own behalf and fails the k-th of them.
//
//   QUILLVIEW_FAIL_ALLOCATION=k     fail the k-th counted allocation (1 the
//                                   first); 0 or unset fails none
//   QUILLVIEW_ALLOCATION_REPORT=F   at exit, write "<counted> <failed>" to F
//
// Counted are the allocations made by quillview, the module, the framework
// and dxflib, directly or through the C++ library; those of the OpenGL
// driver stack (Mesa, LLVM) pass uncounted and never fail: the driver does
// not survive a failure and is not the program under test. An allocation
// is the program's when the first frame outside the C++ runtime belongs to
// one of its objects. Memory comes from malloc and goes back to free, so
// that a sanitizer's allocator (which provides those) still tracks and
// checks every block.
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<long> g_counted{0};
std::atomic<bool> g_failed{false};
thread_local bool t_inside = false;  // while classifying: allocations then pass

long FailAt()
{
    static const long k = [] {
        const char* v = std::getenv("QUILLVIEW_FAIL_ALLOCATION");
        return v != nullptr ? std::strtol(v, nullptr, 10) : 0L;
    }();
    return k;
}

bool Contains(const char* s, const char* part)
{
    return s != nullptr && std::strstr(s, part) != nullptr;
}

struct Object {
    const char* name = nullptr;  // null when no loaded object holds the address
    bool mainProgram = false;
};

// The loaded object that holds address, found from the program headers
// (dladdr would search each object's symbol table, far too slow for
// every allocation of a large library).
Object ObjectOf(void* address)
{
    struct Query {
        std::uintptr_t address;
        Object found;
        bool first = true;
    } q{reinterpret_cast<std::uintptr_t>(address), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Query* q = static_cast<Query*>(data);
            const bool first = q->first;
            q->first = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (h.p_type != PT_LOAD) continue;
                const std::uintptr_t start = info->dlpi_addr + h.p_vaddr;
                if (q->address >= start && q->address < start + h.p_memsz) {
                    q->found.name = info->dlpi_name != nullptr ? info->dlpi_name : "";
                    q->found.mainProgram = first;  // the first entry is the main program
                    return 1;
                }
            }
            return 0;
        },
        &q);
    return q.found;
}

bool IsRuntime(const char* object)
{
    return Contains(object, "libstdc++") || Contains(object, "libgcc_s") ||
           Contains(object, "failing_allocator");
}

bool IsProgram(const Object& o)
{
    return o.mainProgram || Contains(o.name, "libquillform") || Contains(o.name, "libdxflib");
}

// Whether the allocation whose operator new returns to caller is the
// program's.
bool ProgramAllocates(void* caller)
{
    Object o = ObjectOf(caller);
    if (o.name == nullptr) return false;
    if (!IsRuntime(o.name)) return IsProgram(o);
    void* frames[48];
    const int n = backtrace(frames, 48);
    for (int i = 0; i < n; ++i) {
        o = ObjectOf(frames[i]);
        if (o.name == nullptr) return false;
        if (!IsRuntime(o.name)) return IsProgram(o);
    }
    return false;
}

// True when this allocation is to fail.
bool Refuse(void* caller)
{
    if (t_inside) return false;
    t_inside = true;
    bool refuse = false;
    if (ProgramAllocates(caller)) {
        const long k = g_counted.fetch_add(1) + 1;
        if (k == FailAt()) {
            g_failed = true;
            refuse = true;
        }
    }
    t_inside = false;
    return refuse;
}

// As the library's operator new: on failure the new-handler is called (it
// throws, or frees memory and lets the allocation try again), and with no
// handler std::bad_alloc is thrown.
void* Allocate(std::size_t size, void* caller)
{
    for (;;) {
        void* p = Refuse(caller) ? nullptr : std::malloc(size != 0 ? size : 1);
        if (p != nullptr) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t align, void* caller)
{
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    for (;;) {
        void* p = nullptr;
        if (!Refuse(caller) && posix_memalign(&p, a, size != 0 ? size : 1) == 0) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

template <typename F>
void* OrNull(F allocate) noexcept
{
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

__attribute__((destructor)) void Report()
{
    const char* path = std::getenv("QUILLVIEW_ALLOCATION_REPORT");
    if (path == nullptr) return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[64];
    const int n =
        std::snprintf(line, sizeof line, "%ld %d\n", g_counted.load(), g_failed.load() ? 1 : 0);
    if (n > 0 && write(fd, line, static_cast<std::size_t>(n)) != n) {
        // Nothing to tell anyone from inside a finaliser.
    }
    close(fd);
}

}  // namespace

#define CALLER __builtin_return_address(0)

void* operator new(std::size_t n) { return Allocate(n, CALLER); }
void* operator new[](std::size_t n) { return Allocate(n, CALLER); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    void* caller = CALLER;
    return OrNull([&] { return Allocate(n, caller); });
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    void* caller = CALLER;
    return OrNull([&] { return Allocate(n, caller); });
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a, CALLER); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a, CALLER); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    void* caller = CALLER;
    return OrNull([&] { return AllocateAligned(n, a, caller); });
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    void* caller = CALLER;
    return OrNull([&] { return AllocateAligned(n, a, caller); });
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/memory_watch.h"

#include <atomic>
#include <new>

namespace quillview {

namespace {

std::atomic<bool> g_failed{false};

// operator new calls this when it finds no memory; throwing ends the
// attempt as the default would.
void OnAllocationFailure()
{
    g_failed = true;
    throw std::bad_alloc();
}

}  // namespace

void WatchAllocationFailures() { std::set_new_handler(OnAllocationFailure); }

void ThrowIfAllocationFailed()
{
    if (g_failed) throw std::bad_alloc();
}

}  // namespace quillview

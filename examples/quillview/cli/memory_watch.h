// SPDX-License-Identifier: GPL-2.0-or-later
// Allocation failures that a library absorbs. The C++ streams turn a failed
// allocation into a stream error, and a reader built on them reads on as if
// the file said less; the framework's allocator answers with null. A
// new-handler notes every failure of the global operator new before it
// throws, and each step of a run checks the note when it ends: a run that
// has run out of memory anywhere says so, instead of going on with what a
// library made of the failure.
#pragma once

namespace quillview {

// Installs the new-handler.
void WatchAllocationFailures();

// Throws std::bad_alloc once any allocation has failed.
void ThrowIfAllocationFailed();

}  // namespace quillview

// SPDX-License-Identifier: MIT
// The Windows loader's notifications: the DLL entry point runs the load
// steps at process attach and the unload step at process detach. Returning
// 0 from process attach makes LoadLibrary fail.
//
// WINAPI is __stdcall: on x86 the C runtime's start-up code calls DllMain@12.
#include <windows.h>

#include "frame/module_frame.h"

namespace {

// Whether process attach was accepted. After a refused attach the C runtime
// still calls the entry point for process detach; the module has no
// membership to end then and does nothing.
bool g_attached = false;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    using namespace quillform::frame;
    (void)reserved;
    if (reason == kProcessAttach) {
        g_attached = ModuleMain(instance, reason) != 0;
        return g_attached ? TRUE : FALSE;
    }
    if (reason == kProcessDetach && !g_attached) return TRUE;
    if (reason == kProcessDetach) g_attached = false;
    return ModuleMain(instance, reason);
}

// The Windows loader's notifications: the DLL entry point runs the load
// steps at process attach and the unload step at process detach. Returning
// 0 from process attach makes LoadLibrary fail.
//
// <windows.h> is not included: its HINSTANCE differs from the framework's.
// The entry point is declared with the types they stand for on x64
// (BOOL = int, DWORD = unsigned long, HINSTANCE and LPVOID = pointers).
#include "frame/module_frame.h"

namespace {

// Whether process attach was accepted. After a refused attach the C runtime
// still calls the entry point for process detach; the module has no
// membership to end then and does nothing.
bool g_attached = false;

}  // namespace

extern "C" __stdcall int DllMain(HINSTANCE instance, unsigned long reason, void* reserved)
{
    using namespace quillform::frame;
    (void)reserved;
    if (reason == kProcessAttach) {
        g_attached = ModuleMain(instance, reason) != 0;
        return g_attached ? 1 : 0;
    }
    if (reason == kProcessDetach && !g_attached) return 1;
    if (reason == kProcessDetach) g_attached = false;
    return ModuleMain(instance, reason);
}

// SPDX-License-Identifier: MIT
// The ELF loader's notifications: a constructor when the module is mapped
// and a destructor when it is unmapped. The instance handle is the module's
// load address, as it is on a loader with instance handles.
#include <dlfcn.h>

#include "frame/module_frame.h"

namespace {

HINSTANCE ModuleInstance()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleInstance), &info) == 0) return nullptr;
    return info.dli_fbase;
}

__attribute__((constructor)) void OnModuleMapped()
{
    using namespace quillform::frame;
    // ELF has no way to refuse a load from a constructor; a refusal leaves
    // the module mapped but unknown to the framework, which is what a host
    // can observe of a refused load.
    ModuleMain(ModuleInstance(), kProcessAttach);
}

__attribute__((destructor)) void OnModuleUnmapped()
{
    using namespace quillform::frame;
    ModuleMain(ModuleInstance(), kProcessDetach);
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
#include "scene/module_api.h"

#include <dlfcn.h>
#include <link.h>

#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "cli/paths.h"

namespace quillview {

namespace {

// The plain members carry their C++ names in the module's dynamic symbol
// table. On this ABI (Itanium C++, as on every Linux target) a non-virtual
// member function is an ordinary function whose first argument is the
// object, and none of the members bound here returns a record by value, so
// the flat pointer has exactly the member's calling convention. The name is
// "_ZN" (or "_ZNK" for a const member) followed by the class, member and
// argument part given here.
template <typename M>
bool Bind(void* handle, FlatMember<M>* slot, const char* nameTail, std::string* missing)
{
    const std::string name = std::string(Flat<M>::isConst ? "_ZNK" : "_ZN") + nameTail;
    void* address = dlsym(handle, name.c_str());
    if (address == nullptr) {
        *missing = name;
        return false;
    }
    *slot = reinterpret_cast<FlatMember<M>>(address);
    return true;
}

#define QUILLVIEW_BIND(field, member, tail) \
    Bind<decltype(&member)>(api->handle, &api->field, tail, missing)

bool BindMembers(ModuleApi* api, std::string* missing)
{
    return QUILLVIEW_BIND(arcGetAngle, CArc::GetAngle, "4CArc8GetAngleEv") &&
           QUILLVIEW_BIND(groupAddTail, CCurveGroop::AddTail, "11CCurveGroop7AddTailEP7CBaseEl") &&
           QUILLVIEW_BIND(groupGetLength, CCurveGroop::GetLength, "11CCurveGroop9GetLengthEv") &&
           QUILLVIEW_BIND(compositeAddTail, CCurveCmp::AddTail, "9CCurveCmp7AddTailEP7CBaseEl") &&
           QUILLVIEW_BIND(compositeDraw, CCurveCmp::draw, "9CCurveCmp4drawEv") &&
           QUILLVIEW_BIND(compositeGetBox, CCurveCmp::GetBox, "9CCurveCmp6GetBoxEv") &&
           QUILLVIEW_BIND(compositeFreeSel, CCurveCmp::FreeSel, "9CCurveCmp7FreeSelEv") &&
           QUILLVIEW_BIND(compositeGetFirstPt, CCurveCmp::GetFirstPt,
                          "9CCurveCmp10GetFirstPtEP5point") &&
           QUILLVIEW_BIND(compositeGetEndPt, CCurveCmp::GetEndPt, "9CCurveCmp8GetEndPtEP5point") &&
           QUILLVIEW_BIND(compositeGetLength, CCurveCmp::GetLength, "9CCurveCmp9GetLengthEv");
}

#undef QUILLVIEW_BIND

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The folder of the framework library this executable runs with: the
// module is installed beside it, and the build tree keeps them together too.
// The module state lives inside the framework library (an exported object
// such as a class record may be copied into the executable at link time).
std::string FrameworkDir()
{
    Dl_info info{};
    if (dladdr(AfxGetModuleState(), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string file = info.dli_fname;
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

std::string FindModule(const std::string& explicitPath)
{
    if (!explicitPath.empty()) return explicitPath;
    for (const std::string& dir : {ExecutableDir(), FrameworkDir()}) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" QUILLVIEW_MODULE_NAME;
        if (Exists(candidate)) return candidate;
    }
    return QUILLVIEW_MODULE_NAME;
}

bool LoadModule(const std::string& path, ModuleApi* api, std::string* error)
{
    *api = ModuleApi{};
    api->path = path;
    dlerror();
    api->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (api->handle == nullptr) {
        const char* why = dlerror();
        *error = "cannot load module " + path + ": " + (why != nullptr ? why : "unknown error");
        return false;
    }
    // Found by the loader on its path: report the file it took.
    link_map* map = nullptr;
    if (path.find('/') == std::string::npos && dlinfo(api->handle, RTLD_DI_LINKMAP, &map) == 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0')
        api->path = map->l_name;
    auto fail = [&](const std::string& why) {
        *error = "cannot use module " + path + ": " + why;
        UnloadModule(api);
        return false;
    };

    api->lineClass = CRuntimeClass::FromName("CLine");
    api->arcClass = CRuntimeClass::FromName("CArc");
    api->groupClass = CRuntimeClass::FromName("CCurveGroop");
    api->compositeClass = CRuntimeClass::FromName("CCurveCmp");
    if (api->lineClass == nullptr || api->arcClass == nullptr || api->groupClass == nullptr ||
        api->compositeClass == nullptr)
        return fail("its classes are not registered with the framework");

    auto ordinal = reinterpret_cast<void* (*)(unsigned)>(dlsym(api->handle, "QuillformOrdinal"));
    if (ordinal == nullptr) return fail("no QuillformOrdinal export");
    api->screenToWorld = reinterpret_cast<int (*)(const point*, point*)>(ordinal(1));
    api->arcToPoints = reinterpret_cast<point* (*)(const CArc*, int*, double)>(ordinal(10));
    if (api->screenToWorld == nullptr || api->arcToPoints == nullptr)
        return fail("numbered functions 1 and 10 are missing");

    std::string missing;
    if (!BindMembers(api, &missing)) return fail("no exported member " + missing);
    return true;
}

void UnloadModule(ModuleApi* api)
{
    if (api->handle != nullptr) dlclose(api->handle);
    // Moved, not copied: this runs in destructors, where nothing may throw.
    std::string path = std::move(api->path);
    *api = ModuleApi{};
    api->path = std::move(path);
}

}  // namespace quillview

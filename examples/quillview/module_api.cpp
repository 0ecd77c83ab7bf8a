#include "module_api.h"

#include <dlfcn.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "paths.h"

namespace quillview {

namespace {

// The plain members carry their C++ names in the module's dynamic symbol
// table. On this ABI (Itanium C++, x86-64 and the other Linux targets) a
// non-virtual member function is an ordinary function whose first argument is
// the object, and none of the members bound here returns a record by value,
// so the bound pointer has exactly the member's calling convention.
struct MemberName {
    const char* symbol;
    void** slot;
};

template <typename F>
void** Slot(F* f)
{
    return reinterpret_cast<void**>(f);
}

bool BindMembers(ModuleApi* api, std::string* missing)
{
    const MemberName names[] = {
        {"_ZN4CArc8GetAngleEv", Slot(&api->arcGetAngle)},
        {"_ZN11CCurveGroop7AddTailEP7CBaseEl", Slot(&api->groupAddTail)},
        {"_ZNK11CCurveGroop9GetLengthEv", Slot(&api->groupGetLength)},
        {"_ZN9CCurveCmp7AddTailEP7CBaseEl", Slot(&api->compositeAddTail)},
        {"_ZN9CCurveCmp4drawEv", Slot(&api->compositeDraw)},
        {"_ZN9CCurveCmp6GetBoxEv", Slot(&api->compositeGetBox)},
        {"_ZN9CCurveCmp7FreeSelEv", Slot(&api->compositeFreeSel)},
        {"_ZNK9CCurveCmp10GetFirstPtEP5point", Slot(&api->compositeGetFirstPt)},
        {"_ZNK9CCurveCmp8GetEndPtEP5point", Slot(&api->compositeGetEndPt)},
        {"_ZNK9CCurveCmp9GetLengthEv", Slot(&api->compositeGetLength)},
    };
    for (const MemberName& m : names) {
        void* address = dlsym(api->handle, m.symbol);
        if (address == nullptr) {
            *missing = m.symbol;
            return false;
        }
        *m.slot = address;
    }
    return true;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

}  // namespace

std::string FindModule(const std::string& explicitPath)
{
    if (!explicitPath.empty()) return explicitPath;
    const std::string exeDir = ExecutableDir();
    std::vector<std::string> candidates;
    if (!exeDir.empty()) {
        candidates.push_back(exeDir + "/libquillform.so");
        candidates.push_back(exeDir + "/../" QUILLVIEW_INSTALL_LIBDIR "/libquillform.so");
    }
#ifdef QUILLVIEW_BUILD_MODULE
    candidates.push_back(QUILLVIEW_BUILD_MODULE);
#endif
    for (const std::string& c : candidates)
        if (Exists(c)) return c;
    // None exists: let the loader search its own path, and report that.
    return "libquillform.so";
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
    std::string path = api->path;
    *api = ModuleApi{};
    api->path = path;
}

}  // namespace quillview

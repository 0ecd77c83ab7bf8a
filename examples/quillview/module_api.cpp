#include "module_api.h"

#include <dlfcn.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "paths.h"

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
           QUILLVIEW_BIND(compositeGetFirstPt, CCurveCmp::GetFirstPt, "9CCurveCmp10GetFirstPtEP5point") &&
           QUILLVIEW_BIND(compositeGetEndPt, CCurveCmp::GetEndPt, "9CCurveCmp8GetEndPtEP5point") &&
           QUILLVIEW_BIND(compositeGetLength, CCurveCmp::GetLength, "9CCurveCmp9GetLengthEv");
}

#undef QUILLVIEW_BIND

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

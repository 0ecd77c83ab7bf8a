// SPDX-License-Identifier: MIT
// A Visual C++ ABI host that links only the framework and loads the module
// with LoadLibrary: the classes are known from the load to the unload and
// made through their records' factories, the twenty are found by number
// and not by name, and a second load after the unload works alike.
#include "frame/numbered_functions.h"
#include "quillform/quillform.h"

#include <windows.h>

#include "self_check.h"

namespace {

using qfcheck::Check;

const char* const kClasses[] = {"CBaseEl", "CLine", "CArc", "CNPoint", "CCurveGroop", "CCurveCmp"};
// The names by number, from the one list of the twenty; [0] is unused.
const char* const kNumbered[21] = {nullptr,
#define QUILLFORM_NAME(number, name, result, params, args) #name,
                                   QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_NAME)
#undef QUILLFORM_NAME
};

bool NoClassKnown()
{
    for (const char* name : kClasses)
        if (CRuntimeClass::FromName(name) != nullptr) return false;
    return true;
}

void OneRound()
{
    HMODULE module = LoadLibraryA("quillform.dll");
    if (!Check(module != nullptr, "LoadLibrary loads quillform.dll")) return;

    bool found = true, named = true, made = true;
    for (const char* name : kClasses) {
        CRuntimeClass* record = CRuntimeClass::FromName(name);
        if (record == nullptr || std::strcmp(record->m_lpszClassName, name) != 0 ||
            record->m_wSchema != 1) {
            found = false;
            continue;
        }
        CObject* object = record->CreateObject();
        if (object == nullptr || object->GetRuntimeClass() != record || !object->IsKindOf(record) ||
            !object->IsKindOf(RUNTIME_CLASS(CObject)))
            made = false;
        delete object;
    }
    Check(found, "FromName finds the six classes, each with its name and schema 1");
    Check(made, "each record's factory makes an object of its class, deleted through CObject");

    void* addresses[21] = {};
    bool distinct = true;
    for (unsigned n = 1; n <= 20; ++n) {
        addresses[n] = reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(n)));
        if (addresses[n] == nullptr) distinct = false;
        for (unsigned k = 1; k < n; ++k)
            if (addresses[k] == addresses[n]) distinct = false;
        if (GetProcAddress(module, kNumbered[n]) != nullptr) named = false;
    }
    Check(distinct, "ordinals 1 to 20 are twenty functions");
    Check(named, "none of the twenty is found by name");
    Check(GetProcAddress(module, "QuillformOrdinal") == nullptr, "no QuillformOrdinal export");

    using PtDistanceFn = double __cdecl(const point*, const point*);
    const point a{0.0, 0.0, 5.0}, b{3.0, 4.0, -7.0};
    Check(reinterpret_cast<PtDistanceFn*>(addresses[5])(&a, &b) == 13.0,
          "ordinal 5 is PtDistance: 13 from (0, 0, 5) to (3, 4, -7)");

    Check(FreeLibrary(module) != 0, "FreeLibrary unloads quillform.dll");
    Check(NoClassKnown(), "after the unload no class is known");
    Check(AfxGetModuleState()->m_libraryList == nullptr, "after the unload no module is joined");
}

}  // namespace

int main()
{
    Check(NoClassKnown(), "before the load no class is known");
    qfcheck::Print("-- first load\n");
    OneRound();
    qfcheck::Print("-- second load\n");
    OneRound();
    return qfcheck::Finish();
}

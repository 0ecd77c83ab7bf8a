// The module as this host reaches it: loaded with dlopen, its classes found
// through the framework's records, its numbered functions bound by number and
// the plain members it calls bound by their exported names.
#pragma once

#include <string>

#include "quillform/quillform.h"

namespace quillview {

struct ModuleApi {
    void* handle = nullptr;
    std::string path;

    CRuntimeClass* lineClass = nullptr;
    CRuntimeClass* arcClass = nullptr;
    CRuntimeClass* groupClass = nullptr;
    CRuntimeClass* compositeClass = nullptr;

    // Non-virtual members, called with the object as first argument.
    double (*arcGetAngle)(CArc*) = nullptr;
    POSITION (*groupAddTail)(CCurveGroop*, CBaseEl*) = nullptr;
    double (*groupGetLength)(const CCurveGroop*) = nullptr;
    void (*compositeAddTail)(CCurveCmp*, CBaseEl*) = nullptr;
    void (*compositeDraw)(CCurveCmp*) = nullptr;
    EncircleBox* (*compositeGetBox)(CCurveCmp*) = nullptr;
    void (*compositeFreeSel)(CCurveCmp*) = nullptr;
    void (*compositeGetFirstPt)(const CCurveCmp*, point*) = nullptr;
    void (*compositeGetEndPt)(const CCurveCmp*, point*) = nullptr;
    double (*compositeGetLength)(const CCurveCmp*) = nullptr;

    // Numbered functions.
    int (*screenToWorld)(const point*, point*) = nullptr;                // 1
    point* (*arcToPoints)(const CArc*, int*, double) = nullptr;          // 10
};

// The module file to load: explicit (--module) if given, else the first that
// exists of: beside the executable, the install prefix's library folder, the
// module of the build tree this executable was built in.
std::string FindModule(const std::string& explicitPath);

// Loads the module at path and binds everything above. False with a one-line
// reason (naming the path and the loader's message) in *error.
bool LoadModule(const std::string& path, ModuleApi* api, std::string* error);

// Unloads the module; every object made from it must be deleted first.
void UnloadModule(ModuleApi* api);

}  // namespace quillview

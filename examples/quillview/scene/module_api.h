// SPDX-License-Identifier: GPL-2.0-or-later
// The module as this host reaches it: loaded with dlopen, its classes found
// through the framework's records, its numbered functions bound by number and
// the plain members it calls bound by their exported names.
#pragma once

#include <string>

#include "quillform/quillform.h"

namespace quillview {

// A member function type R (C::*)(A...) [const] as the plain function type
// R (*)([const] C*, A...), and whether the member is const (which its
// exported name records).
template <typename M>
struct Flat;
template <typename R, typename C, typename... A>
struct Flat<R (C::*)(A...)> {
    using type = R (*)(C*, A...);
    static constexpr bool isConst = false;
};
template <typename R, typename C, typename... A>
struct Flat<R (C::*)(A...) const> {
    using type = R (*)(const C*, A...);
    static constexpr bool isConst = true;
};
template <typename M>
using FlatMember = typename Flat<M>::type;

struct ModuleApi {
    void* handle = nullptr;
    std::string path;

    CRuntimeClass* lineClass = nullptr;
    CRuntimeClass* arcClass = nullptr;
    CRuntimeClass* groupClass = nullptr;
    CRuntimeClass* compositeClass = nullptr;

    // Non-virtual members, called with the object as first argument. The
    // types follow the headers' declarations (const members take a const
    // object).
    FlatMember<decltype(&CArc::GetAngle)> arcGetAngle = nullptr;
    FlatMember<decltype(&CCurveGroop::AddTail)> groupAddTail = nullptr;
    FlatMember<decltype(&CCurveGroop::GetLength)> groupGetLength = nullptr;
    FlatMember<decltype(&CCurveCmp::AddTail)> compositeAddTail = nullptr;
    FlatMember<decltype(&CCurveCmp::draw)> compositeDraw = nullptr;
    FlatMember<decltype(&CCurveCmp::GetBox)> compositeGetBox = nullptr;
    FlatMember<decltype(&CCurveCmp::FreeSel)> compositeFreeSel = nullptr;
    FlatMember<decltype(&CCurveCmp::GetFirstPt)> compositeGetFirstPt = nullptr;
    FlatMember<decltype(&CCurveCmp::GetEndPt)> compositeGetEndPt = nullptr;
    FlatMember<decltype(&CCurveCmp::GetLength)> compositeGetLength = nullptr;

    // Numbered functions.
    int (*screenToWorld)(const point*, point*) = nullptr;        // 1
    point* (*arcToPoints)(const CArc*, int*, double) = nullptr;  // 10
};

// The module file to load: explicit (--module) if given, else the first that
// exists of: beside the executable, beside the framework library it runs
// with (where the install puts the module, and where the build tree keeps
// it); else the module's file name alone, for the loader to look up on its
// path.
std::string FindModule(const std::string& explicitPath);

// Loads the module at path and binds everything above. False with a one-line
// reason (naming the path and the loader's message) in *error.
bool LoadModule(const std::string& path, ModuleApi* api, std::string* error);

// Unloads the module; every object made from it must be deleted first.
void UnloadModule(ModuleApi* api);

}  // namespace quillview

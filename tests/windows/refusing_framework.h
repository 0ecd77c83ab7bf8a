// SPDX-License-Identifier: MIT
// A framework whose AfxInitExtensionModule refuses every module, built as
// quillform_framework.dll into a folder of its own with a copy of
// quillform.dll, so that a test can watch the module's load being refused.
#pragma once

#ifdef QUILLFORM_FRAMEWORK_BUILD
#define QF_REFUSING_API __declspec(dllexport)
#else
#define QF_REFUSING_API __declspec(dllimport)
#endif

struct QfRefusalCounts {
    int initCalls;       // AfxInitExtensionModule
    int termCalls;       // AfxTermExtensionModule
    int libraries;       // CDynLinkLibrary constructions
    void* lastInstance;  // the instance handle the last init call got
};

extern "C" QF_REFUSING_API const QfRefusalCounts* QfRefusals();

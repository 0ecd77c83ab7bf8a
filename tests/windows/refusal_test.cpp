// SPDX-License-Identifier: MIT
// A refused AfxInitExtensionModule makes LoadLibrary fail: this executable
// runs beside a framework that refuses every module and a copy of
// quillform.dll.
#include <windows.h>

#include <gtest/gtest.h>

#include "quillform/quillform.h"
#include "refusing_framework.h"

namespace {

TEST(WindowsRefusedLoad, LoadLibraryFailsAndTheModuleLeavesNothing)
{
    CRuntimeClass* const classesBefore = AfxGetModuleState()->m_classList;
    ASSERT_EQ(QfRefusals()->initCalls, 0);

    HMODULE module = LoadLibraryA("quillform.dll");
    const DWORD error = GetLastError();
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DLL_INIT_FAILED));

    // Asked once, with the DLL's instance handle; no registration object;
    // and after the refusal the module did no further work, not even at the
    // process detach that follows it.
    EXPECT_EQ(QfRefusals()->initCalls, 1);
    EXPECT_NE(QfRefusals()->lastInstance, nullptr);
    EXPECT_EQ(QfRefusals()->libraries, 0);
    EXPECT_EQ(QfRefusals()->termCalls, 0);
    EXPECT_EQ(AfxGetModuleState()->m_classList, classesBefore);
    EXPECT_EQ(CRuntimeClass::FromName("CLine"), nullptr);
    EXPECT_EQ(AfxGetModuleState()->m_libraryList, nullptr);
    if (module != nullptr) FreeLibrary(module);
}

}  // namespace

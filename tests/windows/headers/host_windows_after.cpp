// SPDX-License-Identifier: MIT
// A host that includes the library's headers before <windows.h>: both
// compile together, and the framework's instance handle goes to the Windows
// API as it is.
#include "quillform/quillform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

static_assert(std::is_same_v<decltype(AFX_EXTENSION_MODULE::hModule), HMODULE>);
static_assert(std::is_same_v<decltype(CDynLinkLibrary::m_hModule), HINSTANCE>);

TEST(WindowsHeaders, QuillformFirstThenWindows)
{
    HMODULE module = LoadLibraryA("quillform.dll");
    ASSERT_NE(module, nullptr) << "LoadLibrary error " << GetLastError();
    const CDynLinkLibrary* library = AfxGetModuleState()->m_libraryList;
    ASSERT_NE(library, nullptr);
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(library->m_hModule, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    const char* name = std::strrchr(path, '\\');
    EXPECT_STREQ(name != nullptr ? name + 1 : path, "quillform.dll");
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace

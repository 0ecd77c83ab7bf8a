// SPDX-License-Identifier: MIT
// A host that includes <windows.h> before the library's headers, as most
// Windows hosts do: both compile together, and the instance handle the
// framework keeps for the loaded module is the loader's own.
#include <windows.h>

#include <gtest/gtest.h>

#include "quillform/quillform.h"

namespace {

TEST(WindowsHeaders, WindowsFirstThenQuillform)
{
    HMODULE module = LoadLibraryA("quillform.dll");
    ASSERT_NE(module, nullptr) << "LoadLibrary error " << GetLastError();
    const CDynLinkLibrary* library = AfxGetModuleState()->m_libraryList;
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->m_hModule, module);
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace

// SPDX-License-Identifier: MIT
// The module as a host sees it: loaded with dlopen, its classes found by
// name through the framework, its functions bound by number.
#ifndef _WIN32
#include <dlfcn.h>
#endif
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gl_context.h"
#include "numbered_cases.h"
#include "quillform/quillform.h"

#ifdef _WIN32
#include <windows.h>

namespace {

// The loader calls below, made with LoadLibrary, GetProcAddress and
// FreeLibrary.
constexpr int RTLD_NOW = 0;
// Both flags are 0 because the wrapper below ignores its mode argument; they exist so that
// OpenModule's call compiles unchanged.
constexpr int RTLD_LOCAL = 0;

void* dlopen(const char* path, int) { return reinterpret_cast<void*>(LoadLibraryA(path)); }
// FreeLibrary returns nonzero on success and dlclose returns 0, so the result is turned round for
// the tests that expect 0.
int dlclose(void* module) { return FreeLibrary(static_cast<HMODULE>(module)) ? 0 : 1; }
void* dlsym(void* module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
std::string dlerror() { return "LoadLibrary error " + std::to_string(GetLastError()); }

}  // namespace
#endif

namespace {

struct ClassCase {
    const char* name;
    int size;
    const char* base;
};

// The sizes are those this test was compiled with, so comparing them with the records' sizes shows
// whether host and module agree on each layout.
const ClassCase kClasses[] = {
    {"CBaseEl", sizeof(CBaseEl), "CObject"},
    {"CLine", sizeof(CLine), "CBaseEl"},
    {"CArc", sizeof(CArc), "CBaseEl"},
    {"CNPoint", sizeof(CNPoint), "CBaseEl"},
    {"CCurveGroop", sizeof(CCurveGroop), "CBaseEl"},
    {"CCurveCmp", sizeof(CCurveCmp), "CBaseEl"},
};

// A failed load is recorded here but does not end the test, since a fatal assertion needs a void
// function. Callers must therefore assert on the handle themselves.
void* OpenModule()
{
    void* module = dlopen(QUILLFORM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module, nullptr) << dlerror();
    return module;
}

TEST(ModuleHost, ClassesAreKnownOnlyWhileTheModuleIsLoaded)
{
    // This holds only if nothing else in the process still has the module loaded, which is why
    // each test closes the handle it opened.
    for (const ClassCase& c : kClasses)
        EXPECT_EQ(CRuntimeClass::FromName(c.name), nullptr) << c.name;

    void* module = OpenModule();
    ASSERT_NE(module, nullptr);
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        CRuntimeClass* record = CRuntimeClass::FromName(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->m_lpszClassName, c.name);
        EXPECT_EQ(record->m_nObjectSize, c.size);
        EXPECT_EQ(record->m_wSchema, 1u);
        ASSERT_NE(record->m_pfnGetBaseClass, nullptr);
        EXPECT_STREQ(record->m_pfnGetBaseClass()->m_lpszClassName, c.base);
        EXPECT_TRUE(record->IsDerivedFrom(&CObject::classCObject));

        CObject* object = record->CreateObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), record);
        EXPECT_TRUE(object->IsKindOf(record));
        // The object must go before dlclose, as its virtual destructor is code inside the module.
        delete object;
    }
    // CObject is reachable through the base links checked above, yet a lookup by name does not
    // find it.
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);

    ASSERT_EQ(dlclose(module), 0);
    for (const ClassCase& c : kClasses)
        EXPECT_EQ(CRuntimeClass::FromName(c.name), nullptr) << c.name;
}

#ifdef _WIN32
// Windows: the export table binds by number itself, so the DLL exports no
// resolver; GetProcAddress with the ordinal stands in for it.
void* g_module = nullptr;
// The resolver's signature has room for a number only, so the handle comes from g_module, which
// must be set first. The range check precedes MAKEINTRESOURCEA because that macro keeps just the
// low 16 bits: 65541 would otherwise pass as ordinal 5.
void* ByOrdinal(unsigned n)
{
    if (n < 1 || n > 20) return nullptr;
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(g_module), MAKEINTRESOURCEA(n)));
}
#endif

TEST(ModuleHost, NumberedFunctionsAreBoundByOrdinal)
{
    void* module = OpenModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(dlsym(module, "PtDistance"), nullptr);
    EXPECT_EQ(dlsym(module, "Normalize"), nullptr);

#ifdef _WIN32
    EXPECT_EQ(dlsym(module, "QuillformOrdinal"), nullptr);
    g_module = module;
    auto ordinal = &ByOrdinal;
#else
    auto ordinal = reinterpret_cast<void* (*)(unsigned)>(dlsym(module, "QuillformOrdinal"));
#endif
    ASSERT_NE(ordinal, nullptr);
    EXPECT_EQ(ordinal(0), nullptr);
    EXPECT_EQ(ordinal(21), nullptr);
    EXPECT_EQ(ordinal(0xFFFFFFFFu), nullptr);
    for (unsigned n = 1; n <= 20; ++n) EXPECT_NE(ordinal(n), nullptr) << n;

    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    auto ptDistance = reinterpret_cast<double (*)(const point*, const point*)>(ordinal(5));
    auto ptDistance2D = reinterpret_cast<double (*)(const point*, const point*)>(ordinal(12));
    auto zeroVectorAngle = reinterpret_cast<double (*)()>(ordinal(8));
    // The differences are 3, 4 and -12, so the full distance is sqrt(9 + 16 + 144) = 13, while the
    // 2D one leaves z out and gives 5. Different answers tell the two functions apart.
    EXPECT_EQ(ptDistance(&a, &b), 13.0);
    EXPECT_EQ(ptDistance2D(&a, &b), 5.0);
    EXPECT_EQ(ptDistance2D(nullptr, &b), 0.0);
    EXPECT_EQ(zeroVectorAngle(), 1.5707963267948966);

    ASSERT_EQ(dlclose(module), 0);
}

class ModuleHostView : public qftest::GlTest {};

TEST_F(ModuleHostView, EachNumberLeadsToItsOwnFunction)
{
    void* module = OpenModule();
    ASSERT_NE(module, nullptr);
#ifdef _WIN32
    g_module = module;
    qftest::Resolver ordinal = &ByOrdinal;
#else
    auto ordinal = reinterpret_cast<qftest::Resolver>(dlsym(module, "QuillformOrdinal"));
#endif
    ASSERT_NE(ordinal, nullptr);
    // The arc case creates its object through the module's class record, so the module has to stay
    // loaded until this call returns.
    qftest::ExpectEachNumberIsItsOwnFunction(ordinal);
    ASSERT_EQ(dlclose(module), 0);
}

}  // namespace

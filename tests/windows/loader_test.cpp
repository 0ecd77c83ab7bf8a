// SPDX-License-Identifier: MIT
// quillform.dll under the Windows loader: the export table by number and by
// name, the classes known from LoadLibrary to FreeLibrary, thread
// notifications, and a second load after an unload.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#include "frame/numbered_functions.h"
#include "quillform/quillform.h"

#include <windows.h>

namespace {

void* ByOrdinal(HMODULE module, unsigned ordinal)
{
    return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

void* ByName(HMODULE module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

// The names by number; kNumbered[0] is unused.
const char* const* NumberedNames()
{
    static const char* names[21] = {};
#define QUILLFORM_NAME(number, name, result, params, args) names[number] = #name;
    QUILLFORM_NUMBERED_FUNCTIONS(QUILLFORM_NAME)
#undef QUILLFORM_NAME
    return names;
}
const char* const* const kNumbered = NumberedNames();

const char* const kClasses[] = {"CBaseEl", "CLine", "CArc", "CNPoint", "CCurveGroop", "CCurveCmp"};

HMODULE LoadModule()
{
    HMODULE module = LoadLibraryA("quillform.dll");
    EXPECT_NE(module, nullptr) << "LoadLibrary error " << GetLastError();
    return module;
}

template <typename Fn>
Fn* Numbered(HMODULE module, unsigned n)
{
    return reinterpret_cast<Fn*>(ByOrdinal(module, n));
}

TEST(WindowsLoader, TheTwentyAreFoundByNumberAndNotByName)
{
    HMODULE module = LoadModule();
    ASSERT_NE(module, nullptr);
    std::set<void*> addresses;
    for (unsigned n = 1; n <= 20; ++n) {
        SCOPED_TRACE(kNumbered[n]);
        void* f = ByOrdinal(module, n);
        EXPECT_NE(f, nullptr);
        addresses.insert(f);
        EXPECT_EQ(ByName(module, kNumbered[n]), nullptr);
    }
    EXPECT_EQ(addresses.size(), 20u);
    EXPECT_EQ(ByName(module, "QuillformOrdinal"), nullptr);

    // Each number leads to its own function.
    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    EXPECT_EQ(Numbered<decltype(PtDistance)>(module, 5)(&a, &b), 13.0);
    EXPECT_EQ(Numbered<decltype(PtDistance2D)>(module, 12)(&a, &b), 5.0);
    EXPECT_EQ(Numbered<decltype(ZeroVectorAngle)>(module, 8)(), 1.5707963267948966);
    point v{0.0, -2.5, 0.0};
    EXPECT_EQ(Numbered<decltype(Normalize)>(module, 6)(&v), 1);
    EXPECT_EQ(v.y, -1.0);
    const point d = Numbered<decltype(VectorSub)>(module, 16)(b, a);
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, 4.0);
    EXPECT_EQ(d.z, -12.0);
    const point o{0, 0, 0}, ex{1, 0, 0}, ey{0, 1, 0};
    EXPECT_EQ(Numbered<decltype(TriangleArea)>(module, 14)(&o, &ex, &ey), 0.5);
    point z{};
    EXPECT_EQ(Numbered<decltype(VectorCross)>(module, 17)(&ex, &ey, &z), &ex);
    EXPECT_EQ(z.z, 1.0);

    // The classes by name: the exported record is the one the framework finds.
    EXPECT_EQ(ByName(module, "_ZN5CLine10classCLineE"), CRuntimeClass::FromName("CLine"));
    EXPECT_NE(ByName(module, "_ZNK5CLine4drawEv"), nullptr);
    ASSERT_TRUE(FreeLibrary(module));
}

TEST(WindowsLoader, ClassesAreKnownFromLoadToUnload)
{
    for (const char* name : kClasses) EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HMODULE module = LoadModule();
        ASSERT_NE(module, nullptr);
        for (const char* name : kClasses) {
            CRuntimeClass* record = CRuntimeClass::FromName(name);
            ASSERT_NE(record, nullptr) << name;
            EXPECT_STREQ(record->m_lpszClassName, name);
            CObject* object = record->CreateObject();
            ASSERT_NE(object, nullptr) << name;
            EXPECT_EQ(object->GetRuntimeClass(), record);
            delete object;
        }
        ASSERT_TRUE(FreeLibrary(module));
        for (const char* name : kClasses) EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
        EXPECT_EQ(AfxGetModuleState()->m_libraryList, nullptr);
    }
}

TEST(WindowsLoader, ThreadStartAndEndChangeNothing)
{
    HMODULE module = LoadModule();
    ASSERT_NE(module, nullptr);
    AFX_MODULE_STATE before;
    std::memcpy(&before, AfxGetModuleState(), sizeof before);
    std::thread([] {}).join();
    std::thread([] {}).join();
    const AFX_MODULE_STATE* after = AfxGetModuleState();
    EXPECT_EQ(after->m_classList, before.m_classList);
    EXPECT_EQ(after->m_factoryList, before.m_factoryList);
    EXPECT_EQ(after->m_pClassInit, before.m_pClassInit);
    EXPECT_EQ(after->m_pFactoryInit, before.m_pFactoryInit);
    EXPECT_EQ(after->m_libraryList, before.m_libraryList);
    EXPECT_NE(CRuntimeClass::FromName("CArc"), nullptr);
    ASSERT_TRUE(FreeLibrary(module));
}

// What a host built with another compiler can use: LoadLibrary, the twenty
// by number as __cdecl functions, and the framework's operator delete for
// ordinal 10's array. As a static member that operator is a plain __cdecl
// function of one pointer, and its name is the same in the x86 and the x64
// build (its operator new's is not: it takes a size_t).
std::size_t g_framework_allocations = 0;

bool CountAllocation(std::size_t)
{
    ++g_framework_allocations;
    return true;
}

TEST(WindowsLoader, ArcPointsGoBackThroughTheFrameworksOperatorDelete)
{
    HMODULE module = LoadModule();
    ASSERT_NE(module, nullptr);
    HMODULE framework = LoadLibraryA("quillform_framework.dll");
    ASSERT_NE(framework, nullptr);
    using Release = void __cdecl(void*);
    auto* release = reinterpret_cast<Release*>(ByName(framework, "_ZN7CObjectdlEPv"));
    ASSERT_NE(release, nullptr);
    using ArcToPointsFn = point* __cdecl(const CArc*, int*, double);
    auto* arcToPoints = reinterpret_cast<ArcToPointsFn*>(ByOrdinal(module, 10));
    ASSERT_NE(arcToPoints, nullptr);

    // A half turn counter-clockwise about (1, 1), radius 2, with the angles
    // GetAngle would derive written in directly, as such a host would.
    CObject* object = CRuntimeClass::FromName("CArc")->CreateObject();
    ASSERT_NE(object, nullptr);
    CArc* arc = static_cast<CArc*>(object);
    arc->m_dRadius = 2.0;
    arc->m_ptCenter = point{1, 1, 0};
    arc->m_ptStart = point{3, 1, 0};
    arc->m_ptEnd = point{-1, 1, 0};
    arc->m_dStAngle = 0.0;
    arc->m_dSweep = std::acos(-1.0);

    const AFX_ALLOC_HOOK previous = AfxSetAllocHook(&CountAllocation);
    g_framework_allocations = 0;
    int count = -1;
    point* points = arcToPoints(arc, &count, 0.01);
    AfxSetAllocHook(previous);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(g_framework_allocations, 1u);  // the array came from the framework
    ASSERT_GT(count, 1);
    // Every point of the half turn lies on the circle, from start to end.
    EXPECT_EQ(points[0].x, 3.0);
    EXPECT_EQ(points[0].y, 1.0);
    for (int i = 0; i <= count; ++i)
        EXPECT_NEAR(std::hypot(points[i].x - 1.0, points[i].y - 1.0), 2.0, 1e-12) << i;
    EXPECT_NEAR(points[count].x, -1.0, 1e-12);
    release(points);

    delete object;
    ASSERT_TRUE(FreeLibrary(framework));
    ASSERT_TRUE(FreeLibrary(module));
}

}  // namespace

// quillform.dll under the Windows loader: the export table by number and by
// name, the classes known from LoadLibrary to FreeLibrary, thread
// notifications, and a second load after an unload.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

#include "quillform/quillform.h"
#include "win_loader.h"

namespace {

using qftest::win::ByName;
using qftest::win::ByOrdinal;

// The order carries the numbers: entry i names the function with ordinal i + 1, so PtDistance at
// index 4 is ordinal 5.
const char* const kNumbered[20] = {
    "ScreenToWorld", "WorldToScreen",  "GetPixelSize", "GetAxisScreenDirs", "PtDistance",
    "Normalize",     "VectorAngle",    "ZeroVectorAngle", "TransformPoint", "ArcToPoints",
    "UnitDirection", "PtDistance2D",   "LineHitTriangle", "TriangleArea",   "UnitCross",
    "VectorSub",     "VectorCross",    "Normalize3",      "SplitMatrix",    "InvTransformPoint",
};

const char* const kClasses[] = {"CBaseEl", "CLine", "CArc", "CNPoint", "CCurveGroop", "CCurveCmp"};

// EXPECT_NE only records a failed load, since a fatal assertion cannot be used in a function that
// returns a value; each caller therefore stops itself with ASSERT_NE.
void* LoadModule()
{
    void* module = qftest::win::Load("quillform.dll");
    EXPECT_NE(module, nullptr) << "LoadLibrary error " << qftest::win::LastError();
    return module;
}

// Fn is a function type taken with decltype from the header's declaration. The cast checks
// nothing, so the number and the type passed must belong to the same function.
template <typename Fn>
Fn* Numbered(void* module, unsigned n)
{
    return reinterpret_cast<Fn*>(ByOrdinal(module, n));
}

TEST(WindowsLoader, TheTwentyAreFoundByNumberAndNotByName)
{
    void* module = LoadModule();
    ASSERT_NE(module, nullptr);
    std::set<void*> addresses;
    for (unsigned n = 1; n <= 20; ++n) {
        SCOPED_TRACE(kNumbered[n - 1]);
        void* f = ByOrdinal(module, n);
        EXPECT_NE(f, nullptr);
        addresses.insert(f);
        EXPECT_EQ(ByName(module, kNumbered[n - 1]), nullptr);
    }
    // The set drops duplicates, so a size of 20 means no two ordinals share an address.
    EXPECT_EQ(addresses.size(), 20u);
    EXPECT_EQ(ByName(module, "QuillformOrdinal"), nullptr);

    // Each number leads to its own function.
    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    // The differences are 3, 4 and -12, giving sqrt(9 + 16 + 144) = 13; the 2D distance leaves out
    // z and gives sqrt(9 + 16) = 5.
    EXPECT_EQ(Numbered<decltype(PtDistance)>(module, 5)(&a, &b), 13.0);
    EXPECT_EQ(Numbered<decltype(PtDistance2D)>(module, 12)(&a, &b), 5.0);
    EXPECT_EQ(Numbered<decltype(ZeroVectorAngle)>(module, 8)(), 1.5707963267948966);
    // The length is 2.5, so y becomes -2.5 / 2.5 = -1.
    point v{0.0, -2.5, 0.0};
    EXPECT_EQ(Numbered<decltype(Normalize)>(module, 6)(&v), 1);
    EXPECT_EQ(v.y, -1.0);
    // Swapped operands would flip every sign: b - a has z = -7 - 5 = -12.
    const point d = Numbered<decltype(VectorSub)>(module, 16)(b, a);
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, 4.0);
    EXPECT_EQ(d.z, -12.0);
    const point o{0, 0, 0}, ex{1, 0, 0}, ey{0, 1, 0};
    EXPECT_EQ(Numbered<decltype(TriangleArea)>(module, 14)(&o, &ex, &ey), 0.5);
    point z{};
    // The result goes to the third argument, while the returned pointer is the first one.
    EXPECT_EQ(Numbered<decltype(VectorCross)>(module, 17)(&ex, &ey, &z), &ex);
    EXPECT_EQ(z.z, 1.0);

    // The classes by name: the exported record is the one the framework finds.
    EXPECT_EQ(ByName(module, "_ZN5CLine10classCLineE"), CRuntimeClass::FromName("CLine"));
    EXPECT_NE(ByName(module, "_ZNK5CLine4drawEv"), nullptr);
    ASSERT_TRUE(qftest::win::Free(module));
}

// The opening check needs the module unloaded, so the other tests here must free what they load.
// The second round shows that the first unload left the framework able to register the classes
// again.
TEST(WindowsLoader, ClassesAreKnownFromLoadToUnload)
{
    for (const char* name : kClasses) EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        void* module = LoadModule();
        ASSERT_NE(module, nullptr);
        for (const char* name : kClasses) {
            CRuntimeClass* record = CRuntimeClass::FromName(name);
            ASSERT_NE(record, nullptr) << name;
            EXPECT_STREQ(record->m_lpszClassName, name);
            CObject* object = record->CreateObject();
            ASSERT_NE(object, nullptr) << name;
            EXPECT_EQ(object->GetRuntimeClass(), record);
            // The object must go before Free, which may unmap the code its virtual calls run.
            delete object;
        }
        ASSERT_TRUE(qftest::win::Free(module));
        for (const char* name : kClasses) EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
        EXPECT_EQ(AfxGetModuleState()->m_libraryList, nullptr);
    }
}

TEST(WindowsLoader, ThreadStartAndEndChangeNothing)
{
    void* module = LoadModule();
    ASSERT_NE(module, nullptr);
    AFX_MODULE_STATE before;
    // A byte copy keeps the list heads as they were, while the pointer read later sees the live
    // state.
    std::memcpy(&before, AfxGetModuleState(), sizeof before);
    // Starting and ending a thread sends attach and detach notifications to loaded DLLs that have
    // not disabled them; join waits for the thread to end before the comparison.
    std::thread([] {}).join();
    std::thread([] {}).join();
    const AFX_MODULE_STATE* after = AfxGetModuleState();
    EXPECT_EQ(after->m_classList, before.m_classList);
    EXPECT_EQ(after->m_factoryList, before.m_factoryList);
    EXPECT_EQ(after->m_pClassInit, before.m_pClassInit);
    EXPECT_EQ(after->m_pFactoryInit, before.m_pFactoryInit);
    EXPECT_EQ(after->m_libraryList, before.m_libraryList);
    EXPECT_NE(CRuntimeClass::FromName("CArc"), nullptr);
    ASSERT_TRUE(qftest::win::Free(module));
}

}  // namespace

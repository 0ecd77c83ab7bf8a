// SPDX-License-Identifier: MIT
// The module's load and unload steps, driven directly: the pre-initialisation
// hook, the class registration, the load handler and the thread
// notifications, each against the framework's module state.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "alloc_hooks.h"
#include "frame/module_frame.h"
#include "quillform/quillform.h"

namespace {

using namespace quillform::frame;

CRuntimeClass* const kModuleRecords[] = {
    &CArc::classCArc,           &CBaseEl::classCBaseEl,
    &CCurveCmp::classCCurveCmp, &CCurveGroop::classCCurveGroop,
    &CLine::classCLine,         &CNPoint::classCNPoint,
};

// A class of the host's own, registered before the module loads.
CRuntimeClass classHostView = {"QfHostView", 8, 1, nullptr, nullptr, nullptr};

// Any non-null address serves as the module's instance handle.
char g_instanceByte;
const HINSTANCE g_instance = reinterpret_cast<HINSTANCE>(&g_instanceByte);
int g_factoryMarker;

// The records reachable from head through the next links, at most limit of
// them (a cycle would otherwise never end).
std::vector<CRuntimeClass*> Walk(CRuntimeClass* head, std::size_t limit = 32)
{
    std::vector<CRuntimeClass*> out;
    for (CRuntimeClass* c = head; c != nullptr && out.size() < limit; c = c->m_pNextClass)
        out.push_back(c);
    return out;
}

bool ReachesAModuleRecord(CRuntimeClass* head)
{
    for (CRuntimeClass* c : Walk(head))
        for (CRuntimeClass* r : kModuleRecords)
            if (c == r) return true;
    return false;
}

::testing::AssertionResult SameState(const AFX_MODULE_STATE& a, const AFX_MODULE_STATE& b)
{
    if (a.m_classList == b.m_classList && a.m_factoryList == b.m_factoryList &&
        a.m_pClassInit == b.m_pClassInit && a.m_pFactoryInit == b.m_pFactoryInit &&
        a.m_libraryList == b.m_libraryList)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "module state differs";
}

::testing::AssertionResult SameExtension(const AFX_EXTENSION_MODULE& a,
                                         const AFX_EXTENSION_MODULE& b)
{
    if (a.bInitialized == b.bInitialized && a.hModule == b.hModule &&
        a.pFirstSharedClass == b.pFirstSharedClass &&
        a.pFirstSharedFactory == b.pFirstSharedFactory)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "extension-module record differs";
}

// Each test starts with a host that has one class of its own and a factory
// list, and no module loaded; afterwards any membership is ended and the
// framework, the extension record and the records' links are put back.
class ModuleFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedState = *AfxGetModuleState();
        m_savedExtension = ExtensionModule();
        m_savedHostNext = classHostView.m_pNextClass;
        for (CRuntimeClass* r : kModuleRecords) m_savedNext.push_back(r->m_pNextClass);

        AfxClassInit(&classHostView);
        AfxGetModuleState()->m_factoryList = &g_factoryMarker;
        m_host = *AfxGetModuleState();
    }
    void TearDown() override
    {
        if (ExtensionModule().bInitialized) AfxTermExtensionModule(ExtensionModule(), 0);
        *AfxGetModuleState() = m_savedState;
        ExtensionModule() = m_savedExtension;
        classHostView.m_pNextClass = m_savedHostNext;
        for (std::size_t i = 0; i < m_savedNext.size(); ++i)
            kModuleRecords[i]->m_pNextClass = m_savedNext[i];
    }

    void ExpectModuleClassesUnknown()
    {
        for (CRuntimeClass* r : kModuleRecords)
            EXPECT_EQ(CRuntimeClass::FromName(r->m_lpszClassName), nullptr) << r->m_lpszClassName;
        EXPECT_EQ(CRuntimeClass::FromName("QfHostView"), &classHostView);
    }
    void ExpectModuleClassesKnown()
    {
        for (CRuntimeClass* r : kModuleRecords)
            EXPECT_EQ(CRuntimeClass::FromName(r->m_lpszClassName), r) << r->m_lpszClassName;
        EXPECT_EQ(CRuntimeClass::FromName("QfHostView"), &classHostView);
    }

    AFX_MODULE_STATE m_host{};  // the state the module meets at load

private:
    AFX_MODULE_STATE m_savedState{};
    AFX_EXTENSION_MODULE m_savedExtension{};
    CRuntimeClass* m_savedHostNext = nullptr;
    std::vector<CRuntimeClass*> m_savedNext;
};

TEST_F(ModuleFrameTest, PreInitHookSavesAndEmptiesTheLists)
{
    for (HINSTANCE instance : {g_instance, HINSTANCE{nullptr}}) {
        *AfxGetModuleState() = m_host;
        EXPECT_EQ(PreInitHook(instance, kProcessAttach), 1);  // never refuses
        const AFX_MODULE_STATE& s = *AfxGetModuleState();
        EXPECT_EQ(s.m_pClassInit, &classHostView);
        EXPECT_EQ(s.m_pFactoryInit, &g_factoryMarker);
        EXPECT_EQ(s.m_classList, nullptr);
        EXPECT_EQ(s.m_factoryList, nullptr);
        EXPECT_EQ(s.m_libraryList, m_host.m_libraryList);
    }
}

TEST_F(ModuleFrameTest, PreInitHookDoesNothingForOtherNotifications)
{
    for (unsigned long reason : {kProcessDetach, kThreadAttach, kThreadDetach}) {
        EXPECT_EQ(PreInitHook(g_instance, reason), 1) << reason;
        EXPECT_TRUE(SameState(*AfxGetModuleState(), m_host)) << reason;
    }
}

TEST_F(ModuleFrameTest, RegistersTheSixClassesInTheirFixedOrder)
{
    PreInitHook(g_instance, kProcessAttach);
    RegisterClasses();
    // Each registration goes to the head of the list, so the list read from
    // its tail is the registration order; the pre-initialisation left
    // nothing else in it.
    std::vector<CRuntimeClass*> registered = Walk(AfxGetModuleState()->m_classList);
    std::vector<CRuntimeClass*> order(registered.rbegin(), registered.rend());
    EXPECT_EQ(order,
              (std::vector<CRuntimeClass*>(std::begin(kModuleRecords), std::end(kModuleRecords))));
    EXPECT_EQ(AfxGetModuleState()->m_factoryList, nullptr);
}

TEST_F(ModuleFrameTest, RefusedLoadMakesNoRegistrationObjectAndKeepsNoModuleClass)
{
    PreInitHook(nullptr, kProcessAttach);
    RegisterClasses();
    EXPECT_EQ(LoadHandler(nullptr, kProcessAttach), 0);

    const AFX_MODULE_STATE& s = *AfxGetModuleState();
    EXPECT_EQ(s.m_libraryList, m_host.m_libraryList);
    EXPECT_EQ(s.m_classList, &classHostView);
    EXPECT_EQ(s.m_factoryList, &g_factoryMarker);
    EXPECT_FALSE(ReachesAModuleRecord(s.m_classList));
    EXPECT_FALSE(ExtensionModule().bInitialized);
    ExpectModuleClassesUnknown();

    // The whole sequence as the loader runs it refuses the same way.
    EXPECT_EQ(ModuleMain(nullptr, kProcessAttach), 0);
    EXPECT_EQ(AfxGetModuleState()->m_libraryList, m_host.m_libraryList);
    EXPECT_FALSE(ReachesAModuleRecord(AfxGetModuleState()->m_classList));
    ExpectModuleClassesUnknown();
}

TEST_F(ModuleFrameTest, LoadMakesTheSixClassesKnownAndUnloadEndsIt)
{
    ExpectModuleClassesUnknown();
    PreInitHook(g_instance, kProcessAttach);
    RegisterClasses();
    EXPECT_EQ(LoadHandler(g_instance, kProcessAttach), 1);

    const AFX_MODULE_STATE& s = *AfxGetModuleState();
    // One registration object, for this module, ahead of the host's.
    ASSERT_NE(s.m_libraryList, m_host.m_libraryList);
    ASSERT_NE(s.m_libraryList, nullptr);
    EXPECT_EQ(s.m_libraryList->m_hModule, g_instance);
    EXPECT_EQ(s.m_libraryList->m_pNextDLL, m_host.m_libraryList);
    // The host's own lists are back as the module found them.
    EXPECT_EQ(s.m_classList, &classHostView);
    EXPECT_EQ(s.m_factoryList, &g_factoryMarker);
    EXPECT_FALSE(ReachesAModuleRecord(s.m_classList));
    ExpectModuleClassesKnown();

    EXPECT_EQ(LoadHandler(g_instance, kProcessDetach), 1);
    EXPECT_EQ(AfxGetModuleState()->m_libraryList, m_host.m_libraryList);
    EXPECT_FALSE(ExtensionModule().bInitialized);
    ExpectModuleClassesUnknown();
}

TEST_F(ModuleFrameTest, ModuleMainRunsTheStepsAndTheModuleCanLoadAgain)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ModuleMain(g_instance, kProcessAttach), 1);
        ExpectModuleClassesKnown();
        EXPECT_EQ(AfxGetModuleState()->m_classList, &classHostView);
        EXPECT_EQ(ModuleMain(g_instance, kProcessDetach), 1);
        ExpectModuleClassesUnknown();
        EXPECT_EQ(AfxGetModuleState()->m_classList, &classHostView);
        EXPECT_EQ(AfxGetModuleState()->m_libraryList, m_host.m_libraryList);
    }
}

TEST_F(ModuleFrameTest, LoadSucceedsWithoutARegistrationObjectWhenAllocationFails)
{
    PreInitHook(g_instance, kProcessAttach);
    RegisterClasses();
    {
        qftest::RefuseAllocations refuse;
        EXPECT_EQ(LoadHandler(g_instance, kProcessAttach), 1);
    }
    EXPECT_EQ(AfxGetModuleState()->m_libraryList, m_host.m_libraryList);
    EXPECT_EQ(AfxGetModuleState()->m_classList, &classHostView);
    ExpectModuleClassesUnknown();

    EXPECT_EQ(LoadHandler(g_instance, kProcessDetach), 1);
    EXPECT_EQ(AfxGetModuleState()->m_libraryList, m_host.m_libraryList);
}

TEST_F(ModuleFrameTest, ThreadNotificationsChangeNothing)
{
    auto expectNoChange = [this](bool loaded) {
        const AFX_MODULE_STATE state = *AfxGetModuleState();
        const AFX_EXTENSION_MODULE extension = ExtensionModule();
        for (unsigned long reason : {kThreadAttach, kThreadDetach}) {
            SCOPED_TRACE(::testing::Message() << "reason " << reason << (loaded ? ", loaded" : ""));
            EXPECT_EQ(LoadHandler(g_instance, reason), 1);
            EXPECT_EQ(PreInitHook(g_instance, reason), 1);
            EXPECT_EQ(ModuleMain(g_instance, reason), 1);
            EXPECT_EQ(ModuleMain(nullptr, reason), 1);
            EXPECT_TRUE(SameState(*AfxGetModuleState(), state));
            EXPECT_TRUE(SameExtension(ExtensionModule(), extension));
            if (loaded)
                ExpectModuleClassesKnown();
            else
                ExpectModuleClassesUnknown();
        }
    };
    expectNoChange(false);
    ASSERT_EQ(ModuleMain(g_instance, kProcessAttach), 1);
    expectNoChange(true);
    ASSERT_EQ(ModuleMain(g_instance, kProcessDetach), 1);
    expectNoChange(false);
}

}  // namespace

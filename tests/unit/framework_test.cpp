// SPDX-License-Identifier: MIT
// The host class framework stand-in: runtime class records, lookup by name,
// extension-module membership, the pointer list and the allocator.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "alloc_hooks.h"
#include "quillform/framework.h"
#include "quillform/line.h"

namespace {

// Two classes of the test's own, with records, factories and counters.
class ProbeBase : public CObject {
public:
    // Runs for a ProbeDerived as well, as its base part, so creating either class adds exactly one
    // to the counter.
    ProbeBase() { ++s_constructed; }
    // The override matters: the tests delete through a CObject pointer, and the count moves only
    // if that delete reaches this destructor.
    ~ProbeBase() override { ++s_destroyed; }
    CRuntimeClass* GetRuntimeClass() const override { return &classProbeBase; }
    // Passes on whatever new gives, so under a refusing allocator the factory answers null.
    static CObject* CreateObject() { return new ProbeBase; }
    // The record stores the address of this function rather than of the base record, so a walk up
    // the hierarchy calls one such function per step.
    static CRuntimeClass* _GetBaseClass() { return &CObject::classCObject; }
    static CRuntimeClass classProbeBase;
    static inline int s_constructed = 0;
    static inline int s_destroyed = 0;
    int m_payload = 42;
};

// Has no counters of its own; ProbeBase counts its constructions and destructions. Two levels
// below the root give IsDerivedFrom a chain longer than one link.
class ProbeDerived : public ProbeBase {
public:
    CRuntimeClass* GetRuntimeClass() const override { return &classProbeDerived; }
    static CObject* CreateObject() { return new ProbeDerived; }
    static CRuntimeClass* _GetBaseClass() { return &ProbeBase::classProbeBase; }
    static CRuntimeClass classProbeDerived;
    double m_more = 1.5;
};

// The link to the next record starts null and is filled in when AfxClassInit puts the record on
// the module state's list.
CRuntimeClass ProbeBase::classProbeBase = {
    "QfProbeBase", sizeof(ProbeBase), 1, &ProbeBase::CreateObject, &ProbeBase::_GetBaseClass,
    nullptr};
CRuntimeClass ProbeDerived::classProbeDerived = {"QfProbeDerived",
                                                 sizeof(ProbeDerived),
                                                 1,
                                                 &ProbeDerived::CreateObject,
                                                 &ProbeDerived::_GetBaseClass,
                                                 nullptr};

// Records that stand for the classes of two extension modules; they are
// never instantiated.
CRuntimeClass classModuleA1 = {"QfModuleA1", 8, 1, nullptr, nullptr, nullptr};
// No factory and no base function: these records serve as list entries that are compared by
// address and looked up by name.
CRuntimeClass classModuleA2 = {"QfModuleA2", 8, 1, nullptr, nullptr, nullptr};
CRuntimeClass classModuleB1 = {"QfModuleB1", 8, 1, nullptr, nullptr, nullptr};

// The fixture saves and restores the list links of these records. A record that a new test
// registers has to be added here, or its link would carry over into later tests.
CRuntimeClass* const kTestRecords[] = {&ProbeBase::classProbeBase, &ProbeDerived::classProbeDerived,
                                       &classModuleA1, &classModuleA2, &classModuleB1};

// Fake instance handles: any distinct non-null addresses.
char g_instanceBytes[2];
// Two elements of one array cannot share an address, so the handles differ. The tests compare them
// and never read through them.
const HINSTANCE g_instanceA = reinterpret_cast<HINSTANCE>(&g_instanceBytes[0]);
const HINSTANCE g_instanceB = reinterpret_cast<HINSTANCE>(&g_instanceBytes[1]);

// Puts the module state and the test records' links back as they were, so
// that every test starts from the same framework.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy by value keeps the heads of the lists, but not the links inside the records on
        // them; those are saved separately below.
        m_savedState = *AfxGetModuleState();
        for (CRuntimeClass* r : kTestRecords) m_savedNext.push_back(r->m_pNextClass);
    }
    void TearDown() override
    {
        *AfxGetModuleState() = m_savedState;
        // Entry i belongs to kTestRecords[i], because SetUp pushed the links in that order.
        // Restoring the state alone would not do, since AfxClassInit also rewrites m_pNextClass in
        // the records.
        for (std::size_t i = 0; i < m_savedNext.size(); ++i)
            kTestRecords[i]->m_pNextClass = m_savedNext[i];
    }

    // What a module's pre-initialisation does: the current lists move to the
    // initial-value slots and the lists start empty.
    static void PreInitialise()
    {
        // With the old heads kept in the initial-value slots and the lists empty, whatever
        // AfxClassInit adds next belongs to the module alone. A successful or refused
        // AfxInitExtensionModule then puts the host's list back.
        AFX_MODULE_STATE* s = AfxGetModuleState();
        s->m_pClassInit = s->m_classList;
        s->m_pFactoryInit = s->m_factoryList;
        s->m_classList = nullptr;
        s->m_factoryList = nullptr;
    }

    // One extension module joined with the given classes; the registration
    // object is returned.
    static CDynLinkLibrary* JoinModule(AFX_EXTENSION_MODULE& ext, HINSTANCE instance,
                                       std::initializer_list<CRuntimeClass*> classes)
    {
        // Must come before the AfxClassInit calls; otherwise the module's records would be chained
        // in front of the host's classes on the same list.
        PreInitialise();
        for (CRuntimeClass* c : classes) AfxClassInit(c);
        // Zero means the initialisation was refused. The caller also gets null if the allocator
        // refuses the registration object.
        if (AfxInitExtensionModule(ext, instance) == 0) return nullptr;
        // The object stays on the library list after this returns, and the caller ends it with
        // AfxTermExtensionModule rather than with delete.
        return new CDynLinkLibrary(ext, 0);
    }

    AFX_MODULE_STATE m_savedState{};
    std::vector<CRuntimeClass*> m_savedNext;
};

// ---------------------------------------------------------------------------
// Runtime class records

TEST_F(FrameworkTest, CreateObjectRunsTheFactory)
{
    // The counters are static and run on through the whole program, so the tests compare
    // differences and not absolute values.
    const int constructed = ProbeBase::s_constructed;
    CObject* object = ProbeDerived::classProbeDerived.CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ProbeBase::s_constructed, constructed + 1);
    EXPECT_EQ(object->GetRuntimeClass(), &ProbeDerived::classProbeDerived);
    // The cast is good because the factory made a ProbeDerived. The values 42 and 1.5 come from
    // the member initialisers of the two classes, so both parts were constructed.
    EXPECT_EQ(static_cast<ProbeDerived*>(object)->m_payload, 42);
    EXPECT_EQ(static_cast<ProbeDerived*>(object)->m_more, 1.5);

    const int destroyed = ProbeBase::s_destroyed;
    delete object;  // through the virtual destructor of the root class
    EXPECT_EQ(ProbeBase::s_destroyed, destroyed + 1);

    // The root class has no factory.
    EXPECT_EQ(CObject::classCObject.CreateObject(), nullptr);
}

TEST_F(FrameworkTest, IsDerivedFromFollowsTheBaseLinks)
{
    // The three records form the chain derived, base, root.
    CRuntimeClass* root = &CObject::classCObject;
    CRuntimeClass* base = &ProbeBase::classProbeBase;
    CRuntimeClass* derived = &ProbeDerived::classProbeDerived;
    struct Case {
        const CRuntimeClass* cls;
        const CRuntimeClass* of;
        bool derives;
    };
    // A class counts as derived from itself, and the relation runs upwards only: derived reaches
    // root in two steps, while root never reaches base. A null target and an unrelated record both
    // give false.
    const Case cases[] = {
        {derived, derived, true}, {derived, base, true},     {derived, root, true},
        {base, root, true},       {base, derived, false},    {root, base, false},
        {root, root, true},       {derived, nullptr, false}, {base, &classModuleA1, false},
    };
    // One row has a null target, so the message must not read a name from it.
    for (const Case& c : cases)
        EXPECT_EQ(c.cls->IsDerivedFrom(c.of), c.derives)
            << c.cls->m_lpszClassName << " of " << (c.of ? c.of->m_lpszClassName : "null");

    ProbeDerived object;
    EXPECT_TRUE(object.IsKindOf(base));
    EXPECT_TRUE(object.IsKindOf(root));
    EXPECT_FALSE(object.IsKindOf(&classModuleA1));
    // Asked through a CObject reference, so the answer has to come from the virtual override and
    // not from the static type.
    EXPECT_EQ(static_cast<CObject&>(object).GetRuntimeClass(), derived);
}

TEST_F(FrameworkTest, FromNameRejectsNullAndUnknownNames)
{
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfNoSuchClass"), nullptr);
    // The record exists as a static object, yet lookup does not see it until AfxClassInit. This
    // also relies on TearDown having undone the registrations of earlier tests.
    EXPECT_EQ(CRuntimeClass::FromName("QfProbeBase"), nullptr);  // not registered
}

TEST_F(FrameworkTest, HostClassesAreFoundOnceRegistered)
{
    AFX_MODULE_STATE* s = AfxGetModuleState();
    // The list need not be empty at this point, so the last link is compared with the earlier head
    // and not with null.
    CRuntimeClass* before = s->m_classList;
    AfxClassInit(&ProbeBase::classProbeBase);
    AfxClassInit(&ProbeDerived::classProbeDerived);

    // Each registration goes to the head of the list.
    EXPECT_EQ(s->m_classList, &ProbeDerived::classProbeDerived);
    // The list now reads derived, base, then whatever was there before.
    EXPECT_EQ(ProbeDerived::classProbeDerived.m_pNextClass, &ProbeBase::classProbeBase);
    EXPECT_EQ(ProbeBase::classProbeBase.m_pNextClass, before);

    EXPECT_EQ(CRuntimeClass::FromName("QfProbeBase"), &ProbeBase::classProbeBase);
    EXPECT_EQ(CRuntimeClass::FromName("QfProbeDerived"), &ProbeDerived::classProbeDerived);
    // The start of two registered names is not a match; the whole name has to agree.
    EXPECT_EQ(CRuntimeClass::FromName("QfProbe"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfNoSuchClass"), nullptr);
}

// ---------------------------------------------------------------------------
// Extension modules

TEST_F(FrameworkTest, InitRefusesANullInstanceAndKeepsNothingOfTheModule)
{
    // Gives the host's list a known entry, so that restoring the list can be told from merely
    // emptying it.
    AfxClassInit(&ProbeBase::classProbeBase);  // a host class
    AFX_MODULE_STATE* s = AfxGetModuleState();
    CRuntimeClass* hostList = s->m_classList;
    CDynLinkLibrary* libraries = s->m_libraryList;

    PreInitialise();
    AfxClassInit(&classModuleA1);
    AFX_EXTENSION_MODULE ext{};
    // The module's record is already on the list when the call is refused, so the refusal has to
    // take it off again as well as answer 0.
    EXPECT_EQ(AfxInitExtensionModule(ext, nullptr), 0);

    // The list no longer reaches the module's records.
    EXPECT_EQ(s->m_classList, hostList);
    // A refused module adds no registration object either.
    EXPECT_EQ(s->m_libraryList, libraries);
    EXPECT_FALSE(ext.bInitialized);
    EXPECT_EQ(ext.hModule, nullptr);
    EXPECT_EQ(ext.pFirstSharedClass, nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfProbeBase"), &ProbeBase::classProbeBase);
}

TEST_F(FrameworkTest, RegistrationObjectMakesTheModuleClassesKnownUntilTerm)
{
    // Must stay findable through all the stages below: before, during and after the module's
    // membership.
    AfxClassInit(&ProbeBase::classProbeBase);  // a host class
    AFX_MODULE_STATE* s = AfxGetModuleState();
    CRuntimeClass* hostList = s->m_classList;
    CDynLinkLibrary* libraries = s->m_libraryList;

    PreInitialise();
    AfxClassInit(&classModuleA1);
    AfxClassInit(&classModuleA2);
    AFX_EXTENSION_MODULE ext{};
    ASSERT_NE(AfxInitExtensionModule(ext, g_instanceA), 0);

    // The module's classes went with the extension record; the host's list
    // is what it was before the module.
    EXPECT_TRUE(ext.bInitialized);
    EXPECT_EQ(s->m_classList, hostList);
    // Initialising moves the classes into ext, but lookup does not reach them there until a
    // registration object is on the library list.
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), nullptr);

    CDynLinkLibrary* dll = new CDynLinkLibrary(ext, 0);
    ASSERT_NE(dll, nullptr);
    // The constructor puts the new object at the head of the library list; no separate call is
    // needed.
    EXPECT_EQ(s->m_libraryList, dll);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), &classModuleA1);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA2"), &classModuleA2);
    EXPECT_EQ(CRuntimeClass::FromName("QfProbeBase"), &ProbeBase::classProbeBase);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleB1"), nullptr);

    AfxTermExtensionModule(ext, 0);  // deletes dll
    // The pointer dll is dangling from here on, so the checks look at the list and at lookup
    // instead.
    EXPECT_EQ(s->m_libraryList, libraries);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA2"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfProbeBase"), &ProbeBase::classProbeBase);
    EXPECT_FALSE(ext.bInitialized);
}

// A second initialisation of a record already initialised answers 1 and
// changes nothing: neither the record (module handle, class list) nor the
// module state's lists.
TEST_F(FrameworkTest, SecondInitOfAnInitialisedRecordChangesNothing)
{
    AFX_MODULE_STATE* s = AfxGetModuleState();
    PreInitialise();
    AfxClassInit(&classModuleA1);
    AFX_EXTENSION_MODULE ext{};
    ASSERT_EQ(AfxInitExtensionModule(ext, g_instanceA), 1);
    // A copy of the record after the first call, against which each later call is compared.
    const AFX_EXTENSION_MODULE first = ext;
    ASSERT_EQ(first.pFirstSharedClass, &classModuleA1);

    // Another module's registration under way, then a second call on the
    // same record, with the same and with another instance.
    PreInitialise();
    // Now m_classList holds B1 and m_pClassInit the host's list. If the second call repeated the
    // hand-over, B1 would move into ext and the list would fall back, and the checks below would
    // show both.
    AfxClassInit(&classModuleB1);
    // Factory lists that differ, so that putting either back shows.
    int factoryInit = 0, factoryList = 0;
    // Only the addresses matter. They point at locals, but TearDown overwrites both slots with the
    // saved state.
    s->m_pFactoryInit = &factoryInit;
    s->m_factoryList = &factoryList;
    // Taken after all the set-up, so the loop measures the effect of the repeated calls alone.
    const AFX_MODULE_STATE before = *s;
    // With g_instanceB the handle in the record must still be g_instanceA, the one from the first
    // call.
    for (HINSTANCE instance : {g_instanceA, g_instanceB}) {
        EXPECT_EQ(AfxInitExtensionModule(ext, instance), 1);
        EXPECT_TRUE(ext.bInitialized);
        EXPECT_EQ(ext.hModule, first.hModule);
        EXPECT_EQ(ext.pFirstSharedClass, first.pFirstSharedClass);
        EXPECT_EQ(ext.pFirstSharedFactory, first.pFirstSharedFactory);
        EXPECT_EQ(s->m_classList, before.m_classList);
        EXPECT_EQ(s->m_pClassInit, before.m_pClassInit);
        EXPECT_EQ(s->m_factoryList, before.m_factoryList);
        EXPECT_EQ(s->m_pFactoryInit, before.m_pFactoryInit);
        EXPECT_EQ(s->m_libraryList, before.m_libraryList);
    }
}

TEST_F(FrameworkTest, TermEndsOnlyItsOwnModuleUnlessAllAreAsked)
{
    AFX_MODULE_STATE* s = AfxGetModuleState();
    CDynLinkLibrary* libraries = s->m_libraryList;

    // Each module needs its own extension record, since termination picks the registrations to end
    // by it.
    AFX_EXTENSION_MODULE extA{};
    AFX_EXTENSION_MODULE extB{};
    ASSERT_NE(JoinModule(extA, g_instanceA, {&classModuleA1, &classModuleA2}), nullptr);
    ASSERT_NE(JoinModule(extB, g_instanceB, {&classModuleB1}), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA2"), &classModuleA2);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleB1"), &classModuleB1);

    // B joined last, so the list reads B, A, then the earlier entries. Ending A therefore unlinks
    // from behind the head.
    AfxTermExtensionModule(extA, 0);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA2"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleB1"), &classModuleB1);
    // Asserted because the next two lines read through the pointer.
    ASSERT_NE(s->m_libraryList, nullptr);
    EXPECT_EQ(s->m_libraryList->m_hModule, g_instanceB);
    // B now links straight to what stood behind A.
    EXPECT_EQ(s->m_libraryList->m_pNextDLL, libraries);

    AfxTermExtensionModule(extB, 0);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleB1"), nullptr);
    EXPECT_EQ(s->m_libraryList, libraries);

    // bAll: every registration ends.
    AFX_EXTENSION_MODULE extC{};
    AFX_EXTENSION_MODULE extD{};
    ASSERT_NE(JoinModule(extC, g_instanceA, {&classModuleA1}), nullptr);
    ASSERT_NE(JoinModule(extD, g_instanceB, {&classModuleB1}), nullptr);
    // Only extC is passed, yet the registration made for extD ends too.
    AfxTermExtensionModule(extC, 1);
    EXPECT_EQ(s->m_libraryList, libraries);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleB1"), nullptr);
}

TEST_F(FrameworkTest, RegistrationObjectIsNullWhenTheAllocatorRefuses)
{
    AFX_MODULE_STATE* s = AfxGetModuleState();
    CDynLinkLibrary* libraries = s->m_libraryList;
    PreInitialise();
    AfxClassInit(&classModuleA1);
    AFX_EXTENSION_MODULE ext{};
    ASSERT_NE(AfxInitExtensionModule(ext, g_instanceA), 0);
    {
        // Refusal lasts as long as this object lives, hence the inner block.
        qftest::RefuseAllocations refuse;
        EXPECT_EQ(new CDynLinkLibrary(ext, 0), nullptr);
    }
    // The constructor did not run, so nothing was linked into the library list, and the module's
    // classes stay unknown.
    EXPECT_EQ(s->m_libraryList, libraries);
    EXPECT_EQ(CRuntimeClass::FromName("QfModuleA1"), nullptr);
    // Ending a module that never got its registration object is allowed and leaves the list alone.
    AfxTermExtensionModule(ext, 0);
    EXPECT_EQ(s->m_libraryList, libraries);
}

// ---------------------------------------------------------------------------
// CPtrList

TEST(PtrList, StartsEmpty)
{
    CPtrList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsEmpty());
    // Null is also what ends a walk, so a loop over an empty list does not start.
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(PtrList, KeepsInsertionOrder)
{
    // With blocks of 10 nodes, 25 entries fill two blocks and half of a third, so the walk has to
    // cross block boundaries.
    int values[25];
    CPtrList list(10);
    std::vector<POSITION> positions;
    for (int& v : values) {
        POSITION pos = list.AddTail(&v);
        ASSERT_NE(pos, nullptr);
        // Kept to show that positions handed out early still name the same entries after the list
        // has grown.
        positions.push_back(pos);
        EXPECT_EQ(list.GetTail(), &v);
    }
    EXPECT_EQ(list.GetCount(), 25);
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.GetHead(), &values[0]);
    EXPECT_EQ(list.GetTail(), &values[24]);

    // The walk visits head to tail and ends on a null position.
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(pos, positions[0]);
    for (int i = 0; i < 25; ++i) {
        ASSERT_NE(pos, nullptr) << i;
        EXPECT_EQ(pos, positions[static_cast<std::size_t>(i)]) << i;
        // GetNext returns the entry at pos and moves pos on to the next one, which is why pos is
        // checked for null before each call.
        EXPECT_EQ(list.GetNext(pos), &values[i]) << i;
    }
    EXPECT_EQ(pos, nullptr);

    // The same through a const list.
    const CPtrList& view = list;
    POSITION cpos = view.GetHeadPosition();
    int seen = 0;
    while (cpos != nullptr) {
        EXPECT_EQ(view.GetNext(cpos), &values[seen]);
        ++seen;
    }
    EXPECT_EQ(seen, 25);
    EXPECT_EQ(view.GetHead(), &values[0]);
    EXPECT_EQ(view.GetTail(), &values[24]);

    // The head and tail are the stored entries themselves.
    int other = 0;
    // On a non-const list GetHead gives a reference to the stored pointer, so assigning to it
    // replaces the entry; values[0] itself is untouched.
    list.GetHead() = &other;
    list.GetTail() = &other;
    POSITION first = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(first), &other);
    // A copy, because GetNext moves the position it is given.
    POSITION last = positions.back();
    EXPECT_EQ(list.GetNext(last), &other);
}

TEST(PtrList, RemoveAllLeavesThePointeesAlone)
{
    // Reports its destruction through a pointer to the test's counter, so a deletion by the list
    // would show.
    struct Counted {
        ~Counted() { ++*destroyed; }
        int* destroyed;
    };
    int destroyed = 0;
    std::vector<Counted*> objects;
    // Nine entries in blocks of four take three blocks, so RemoveAll has more than one block to
    // give back.
    CPtrList list(4);
    for (int i = 0; i < 9; ++i) {
        objects.push_back(new Counted{&destroyed});
        ASSERT_NE(list.AddTail(objects.back()), nullptr);
    }
    list.RemoveAll();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);

    // Usable again afterwards.
    ASSERT_NE(list.AddTail(objects[3]), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), objects[3]);
    EXPECT_EQ(list.GetTail(), objects[3]);

    // The test still owns the objects. The total of nine shows that each was destroyed once,
    // including the one whose pointer went back into the list.
    for (Counted* c : objects) delete c;
    EXPECT_EQ(destroyed, 9);
}

TEST(PtrList, NodesComeInBlocksThroughTheFrameworkAllocator)
{
    struct Case {
        int entries;
        int blockSize;
        long blocks;
    };
    // The expected number is entries divided by block size, rounded up: 7 entries in blocks of 3
    // need 3 blocks, filled 3, 3 and 1. An empty list takes none.
    const Case cases[] = {
        {0, 10, 0},  {1, 10, 1}, {10, 10, 1}, {11, 10, 2},  {25, 10, 3},
        {30, 10, 3}, {5, 1, 5},  {7, 3, 3},   {100, 64, 2},
    };
    int dummy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entries << " entries, block " << c.blockSize);
        CPtrList list(c.blockSize);
        // Counting starts after the list is constructed, so the figure covers the AddTail calls
        // alone.
        qftest::CountAllocations count;
        for (int i = 0; i < c.entries; ++i) ASSERT_NE(list.AddTail(&dummy), nullptr);
        EXPECT_EQ(count.count(), c.blocks);
        EXPECT_EQ(list.GetCount(), c.entries);
    }

    // The default block size is 10; RemoveAll gives the blocks back, so the
    // next entry needs a new one.
    CPtrList list;
    qftest::CountAllocations count;
    for (int i = 0; i < 10; ++i) list.AddTail(&dummy);
    EXPECT_EQ(count.count(), 1);
    list.AddTail(&dummy);
    EXPECT_EQ(count.count(), 2);
    list.RemoveAll();
    list.AddTail(&dummy);
    // The second block had nine unused nodes. A count of 3 shows that RemoveAll did not keep them
    // for later use.
    EXPECT_EQ(count.count(), 3);
}

TEST(PtrList, AddTailUnderARefusingAllocatorLeavesTheListUnchanged)
{
    int values[12];
    {
        // The very first entry needs a block, so refusal strikes at once and the list must stay
        // empty.
        CPtrList empty;
        qftest::RefuseAllocations refuse;
        EXPECT_EQ(empty.AddTail(&values[0]), nullptr);
        EXPECT_EQ(empty.GetCount(), 0);
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(empty.GetHeadPosition(), nullptr);
    }

    CPtrList list(10);
    // Exactly fills the first block, so the next AddTail has to allocate.
    for (int i = 0; i < 10; ++i) ASSERT_NE(list.AddTail(&values[i]), nullptr);
    {
        qftest::RefuseAllocations refuse;
        EXPECT_EQ(list.AddTail(&values[10]), nullptr);  // the block is full
    }
    // The failed call must leave the count, the tail and the chain as they were; the walk below
    // checks that no half-linked node was left at the end.
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetHead(), &values[0]);
    EXPECT_EQ(list.GetTail(), &values[9]);
    POSITION pos = list.GetHeadPosition();
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(list.GetNext(pos), &values[i]);
    }
    EXPECT_EQ(pos, nullptr);

    // Once the allocator gives again the list grows as usual.
    ASSERT_NE(list.AddTail(&values[10]), nullptr);
    EXPECT_EQ(list.GetCount(), 11);
    EXPECT_EQ(list.GetTail(), &values[10]);

    // A free node left in the current block needs no allocation.
    qftest::RefuseAllocations refuse;
    // The eleventh entry brought in a second block of ten, so the twelfth finds a node there even
    // though the allocator now refuses.
    EXPECT_NE(list.AddTail(&values[11]), nullptr);
    EXPECT_EQ(list.GetCount(), 12);
    EXPECT_EQ(list.GetTail(), &values[11]);
}

// ---------------------------------------------------------------------------
// Allocator

bool AllowAll(std::size_t) { return true; }
// A hook answers whether a request may go ahead; false makes the allocation yield null.
bool AllowNone(std::size_t) { return false; }

// A hook is a plain function pointer and cannot carry data of its own, so the sizes are collected
// in a global.
std::vector<std::size_t> g_askedSizes;
bool RecordSize(std::size_t n)
{
    g_askedSizes.push_back(n);
    return true;
}

TEST(Allocator, SetAllocHookReturnsThePreviousHook)
{
    // Each call returns the hook set by the one before: AllowAll, AllowNone, then null. The last
    // call also puts the original back for later tests.
    const AFX_ALLOC_HOOK original = AfxSetAllocHook(&AllowAll);
    EXPECT_EQ(AfxSetAllocHook(&AllowNone), &AllowAll);
    EXPECT_EQ(AfxSetAllocHook(nullptr), &AllowNone);
    EXPECT_EQ(AfxSetAllocHook(original), nullptr);
}

TEST(Allocator, TheHookIsAskedWithTheSizeAndMayRefuse)
{
    // The vector outlives the test, so sizes from an earlier run are dropped first.
    g_askedSizes.clear();
    const AFX_ALLOC_HOOK original = AfxSetAllocHook(&RecordSize);
    void* block = AfxAllocMemory(123);
    CLine* line = new CLine;
    // Restored before the assertions, since a failing ASSERT returns at once and would leave
    // RecordSize installed.
    AfxSetAllocHook(original);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(line, nullptr);
    // The second size shows that new on an element class asks the same hook as a direct
    // AfxAllocMemory call.
    EXPECT_EQ(g_askedSizes, (std::vector<std::size_t>{123, sizeof(CLine)}));
    ::operator delete(block);
    delete line;

    qftest::RefuseAllocations refuse;
    EXPECT_EQ(AfxAllocMemory(1), nullptr);
}

TEST(Allocator, NewYieldsNullAndConstructsNothingWhenRefused)
{
    const int constructed = ProbeBase::s_constructed;
    qftest::RefuseAllocations refuse;
    EXPECT_EQ(new ProbeDerived, nullptr);
    EXPECT_EQ(new ProbeBase, nullptr);
    // The factory goes through the same new, so creation by record is refused in the same way.
    EXPECT_EQ(ProbeBase::classProbeBase.CreateObject(), nullptr);
    // Covers all three attempts, as a ProbeDerived would have raised this counter too.
    EXPECT_EQ(ProbeBase::s_constructed, constructed);
    EXPECT_EQ(new CLine, nullptr);
}

}  // namespace

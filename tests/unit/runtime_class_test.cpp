// SPDX-License-Identifier: MIT
// The six runtime class records: their fields, their factories and their
// base links, and the objects the factories make.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "quillform/quillform.h"

namespace {

// Checks each runtime class record against one table of expected values, from the stored fields up
// to the objects made through it. The tests walk the table and compare a record's fields, follow
// its base links to the root, and create objects both through the record and by calling the
// factory directly. One test instead builds the objects on the stack and pairs them with table
// rows by position. The last swaps in an allocation hook that refuses requests and logs their
// sizes in a shared vector, so it must put the former hook back before the next record.
struct RecordCase {
    CRuntimeClass* record;
    const char* name;
    std::size_t size;
    CObject* (*factory)();
    CRuntimeClass* base;
    const std::type_info& type;
};

// Row order matters: the stack object test indexes this table in parallel with its own array. The
// base column holds the direct base, not the root.
const RecordCase kRecords[] = {
    {&CBaseEl::classCBaseEl, "CBaseEl", sizeof(CBaseEl), &CBaseEl::CreateObject,
     &CObject::classCObject, typeid(CBaseEl)},
    {&CLine::classCLine, "CLine", sizeof(CLine), &CLine::CreateObject, &CBaseEl::classCBaseEl,
     typeid(CLine)},
    {&CArc::classCArc, "CArc", sizeof(CArc), &CArc::CreateObject, &CBaseEl::classCBaseEl,
     typeid(CArc)},
    {&CNPoint::classCNPoint, "CNPoint", sizeof(CNPoint), &CNPoint::CreateObject,
     &CBaseEl::classCBaseEl, typeid(CNPoint)},
    {&CCurveGroop::classCCurveGroop, "CCurveGroop", sizeof(CCurveGroop), &CCurveGroop::CreateObject,
     &CBaseEl::classCBaseEl, typeid(CCurveGroop)},
    {&CCurveCmp::classCCurveCmp, "CCurveCmp", sizeof(CCurveCmp), &CCurveCmp::CreateObject,
     &CBaseEl::classCBaseEl, typeid(CCurveCmp)},
};

TEST(RuntimeClassRecords, FieldsInOrder)
{
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        const CRuntimeClass& r = *c.record;
        ASSERT_NE(r.m_lpszClassName, nullptr);
        EXPECT_STREQ(r.m_lpszClassName, c.name);
        EXPECT_EQ(r.m_nObjectSize, static_cast<int>(c.size));
        EXPECT_EQ(r.m_wSchema, 1u);
        EXPECT_EQ(r.m_pfnCreateObject, c.factory);
        // Fatal on null, because the next check calls through this pointer.
        ASSERT_NE(r.m_pfnGetBaseClass, nullptr);
        EXPECT_EQ(r.m_pfnGetBaseClass(), c.base);
        EXPECT_EQ(r.m_pNextClass, nullptr);  // the framework's, set only by registration
    }
}

TEST(RuntimeClassRecords, BaseLinksEndAtTheRootRecord)
{
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        std::vector<const CRuntimeClass*> chain;
        // The cap of 8 ends the walk even if the links form a loop; the root and depth checks then
        // fail instead of the test hanging. For CLine the chain is CLine, CBaseEl, CObject, so its
        // size is 3.
        for (const CRuntimeClass* r = c.record; r != nullptr && chain.size() < 8;
             r = r->m_pfnGetBaseClass != nullptr ? r->m_pfnGetBaseClass() : nullptr)
            chain.push_back(r);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back(), &CObject::classCObject);
        // CBaseEl sits right under the root; the others one step further down.
        const std::size_t depth = c.record == &CBaseEl::classCBaseEl ? 2 : 3;
        EXPECT_EQ(chain.size(), depth);
        EXPECT_TRUE(c.record->IsDerivedFrom(&CBaseEl::classCBaseEl));
        EXPECT_TRUE(c.record->IsDerivedFrom(&CObject::classCObject));
    }
    // No record of the library derives from another one but CBaseEl's.
    for (const RecordCase& a : kRecords) {
        for (const RecordCase& b : kRecords) {
            // IsDerivedFrom also holds for a record and itself, so the diagonal is skipped.
            if (a.record != b.record && b.record != &CBaseEl::classCBaseEl) {
                EXPECT_FALSE(a.record->IsDerivedFrom(b.record)) << a.name << " / " << b.name;
            }
        }
    }
}

TEST(RuntimeClassRecords, FactoriesMakeAnObjectOfTheirOwnClass)
{
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        CObject* object = c.record->CreateObject();
        ASSERT_NE(object, nullptr);
        // Dereferencing makes typeid report the dynamic type, so a factory that built only a
        // CBaseEl would fail here for the derived classes.
        EXPECT_TRUE(typeid(*object) == c.type);
        EXPECT_EQ(object->GetRuntimeClass(), c.record);
        EXPECT_EQ(static_cast<CBaseEl*>(object)->GetRuntimeClass(), c.record);
        EXPECT_TRUE(object->IsKindOf(&CBaseEl::classCBaseEl));
        delete object;

        // The same factory without the record in between.
        CObject* direct = c.factory();
        ASSERT_NE(direct, nullptr);
        EXPECT_EQ(direct->GetRuntimeClass(), c.record);
        delete direct;
    }
}

TEST(RuntimeClassRecords, ObjectsOnTheStackReportTheirRecord)
{
    CBaseEl base;
    CLine line;
    CArc arc;
    CNPoint pt;
    CCurveGroop group;
    CCurveCmp cmp;
    // Same order as kRecords, since index i selects both the object and its expected record.
    const CObject* objects[] = {&base, &line, &arc, &pt, &group, &cmp};
    for (std::size_t i = 0; i < std::size(objects); ++i)
        EXPECT_EQ(objects[i]->GetRuntimeClass(), kRecords[i].record) << kRecords[i].name;
}

// Global because the hook is a plain function and cannot capture a local.
std::vector<std::size_t> g_refusedSizes;
bool RefuseAndRecord(std::size_t n)
{
    g_refusedSizes.push_back(n);
    return false;
}

TEST(RuntimeClassRecords, FactoriesYieldNullWhenTheAllocatorRefuses)
{
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        // Emptied per record, so the size check sees just this record's two requests.
        g_refusedSizes.clear();
        const AFX_ALLOC_HOOK previous = AfxSetAllocHook(&RefuseAndRecord);
        CObject* viaRecord = c.record->CreateObject();
        CObject* viaFactory = c.factory();
        // Restored before the expectations, which keeps the refusal to the two creation calls.
        AfxSetAllocHook(previous);
        EXPECT_EQ(viaRecord, nullptr);
        EXPECT_EQ(viaFactory, nullptr);
        // One request each, for one object of the class.
        EXPECT_EQ(g_refusedSizes, (std::vector<std::size_t>{c.size, c.size}));
    }
}

}  // namespace

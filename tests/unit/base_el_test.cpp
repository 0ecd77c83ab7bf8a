// SPDX-License-Identifier: MIT
// The element base and the point element: constructor defaults, field
// layout, the virtual slots, destruction through the base, and redraw.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "gl_context.h"
#include "gl_recorder.h"
#include "quillform/quillform.h"

namespace {

// Byte distance of a member from the start of its object.
template <typename T, typename M>
std::ptrdiff_t OffsetIn(const T& object, const M& member)
{
    return reinterpret_cast<const unsigned char*>(&member) -
           reinterpret_cast<const unsigned char*>(&object);
}

// An object built on storage filled with a pattern first, so that a member
// the constructor forgets cannot pass for zero by chance.
template <typename T>
class OnDirtyStorage {
public:
    OnDirtyStorage()
    {
        std::memset(m_bytes, 0xA5, sizeof m_bytes);
        m_object = ::new (static_cast<void*>(m_bytes)) T;
    }
    ~OnDirtyStorage() { m_object->~T(); }
    OnDirtyStorage(const OnDirtyStorage&) = delete;
    OnDirtyStorage& operator=(const OnDirtyStorage&) = delete;
    T& operator*() { return *m_object; }
    T* operator->() { return m_object; }

private:
    alignas(T) unsigned char m_bytes[sizeof(T)];
    T* m_object;
};

bool IsPositiveZero(double d)
{
    const double zero = 0.0;
    return std::memcmp(&d, &zero, sizeof d) == 0;
}

template <typename T>
void ExpectBaseDefaults(const char* name)
{
    SCOPED_TRACE(name);
    OnDirtyStorage<T> object;
    const CBaseEl& el = *object;
    EXPECT_EQ(el.m_qwHostData, 0u);
    EXPECT_EQ(el.m_nType, 0);  // neither a line nor an arc until the host says so
    EXPECT_EQ(el.m_bySelect, 0u);
    EXPECT_EQ(el.m_color, 0x0000FF00u);
    EXPECT_EQ(el.m_fWidth, 1.0f);
}

TEST(BaseElement, EveryClassStartsWithTheBaseDefaults)
{
    ExpectBaseDefaults<CBaseEl>("CBaseEl");
    ExpectBaseDefaults<CNPoint>("CNPoint");
    ExpectBaseDefaults<CLine>("CLine");
    ExpectBaseDefaults<CArc>("CArc");
    ExpectBaseDefaults<CCurveGroop>("CCurveGroop");
    ExpectBaseDefaults<CCurveCmp>("CCurveCmp");
}

TEST(BaseElement, PointStartsAtTheOrigin)
{
    OnDirtyStorage<CNPoint> pt;
    EXPECT_TRUE(IsPositiveZero(pt->m_pt.x));
    EXPECT_TRUE(IsPositiveZero(pt->m_pt.y));
    EXPECT_TRUE(IsPositiveZero(pt->m_pt.z));
    EXPECT_EQ(pt->GetRuntimeClass(), &CNPoint::classCNPoint);
    EXPECT_EQ(pt->GetRuntimeClass()->m_pfnGetBaseClass(), &CBaseEl::classCBaseEl);

    OnDirtyStorage<CBaseEl> base;
    EXPECT_EQ(base->GetRuntimeClass(), &CBaseEl::classCBaseEl);
    EXPECT_EQ(base->GetRuntimeClass()->m_pfnGetBaseClass(), &CObject::classCObject);
}

TEST(BaseElement, LineLeavesTheGroupColorFlagClear)
{
    OnDirtyStorage<CLine> line;
    EXPECT_EQ(line->m_bGroupColor, 0u);
}

// The field types and their declared order, without gaps.
static_assert(std::is_same_v<decltype(CBaseEl::m_qwHostData), std::uint64_t>);
static_assert(std::is_same_v<decltype(CBaseEl::m_dwHostWord), std::uint32_t>);
static_assert(std::is_same_v<decltype(CBaseEl::m_nType), std::int32_t>);
static_assert(std::is_same_v<decltype(CBaseEl::m_bySelect), std::uint8_t>);
static_assert(sizeof(CBaseEl::m_abyHostBytes) == 7);
static_assert(std::is_same_v<decltype(CBaseEl::m_color), std::uint32_t>);
static_assert(std::is_same_v<decltype(CBaseEl::m_fWidth), float>);
static_assert(sizeof(float) == 4);

TEST(BaseElement, FieldsLieInTheDeclaredOrder)
{
    CBaseEl el;
    const std::ptrdiff_t qw = OffsetIn(el, el.m_qwHostData);
    // The 8-byte value is the record's first field, right after the root
    // class's part (which holds only the virtual table pointer), at its own
    // alignment: on 32-bit Windows 4 bytes of padding follow the pointer.
    constexpr std::size_t align = alignof(std::uint64_t);
    EXPECT_EQ(qw, static_cast<std::ptrdiff_t>((sizeof(CObject) + align - 1) / align * align));
    EXPECT_EQ(OffsetIn(el, el.m_dwHostWord), qw + 8);
    EXPECT_EQ(OffsetIn(el, el.m_nType), qw + 12);
    EXPECT_EQ(OffsetIn(el, el.m_bySelect), qw + 16);
    EXPECT_EQ(OffsetIn(el, el.m_abyHostBytes), qw + 17);
    EXPECT_EQ(OffsetIn(el, el.m_color), qw + 24);
    EXPECT_EQ(OffsetIn(el, el.m_fWidth), qw + 28);

    // The point's position follows the base fields.
    CNPoint pt;
    EXPECT_GE(OffsetIn(pt, pt.m_pt), OffsetIn(pt, pt.m_fWidth) + 4);
    EXPECT_EQ(OffsetIn(pt, pt.m_qwHostData), qw);
}

// The root class's virtual operations, with their signatures; the library
// overrides GetRuntimeClass and the destructor and inherits the other three
// (a member pointer's type names the class that declares the member).
static_assert(std::is_polymorphic_v<CObject>);
static_assert(std::has_virtual_destructor_v<CObject>);
static_assert(std::has_virtual_destructor_v<CBaseEl>);
static_assert(
    std::is_same_v<decltype(&CObject::GetRuntimeClass), CRuntimeClass* (CObject::*)() const>);
static_assert(std::is_same_v<decltype(&CObject::Serialize), void (CObject::*)(CArchive&)>);
static_assert(std::is_same_v<decltype(&CObject::AssertValid), void (CObject::*)() const>);
static_assert(std::is_same_v<decltype(&CObject::Dump), void (CObject::*)(CDumpContext&) const>);

template <typename T>
constexpr bool InheritsTheEmptySlots()
{
    return std::is_same_v<decltype(&T::Serialize), void (CObject::*)(CArchive&)> &&
           std::is_same_v<decltype(&T::AssertValid), void (CObject::*)() const> &&
           std::is_same_v<decltype(&T::Dump), void (CObject::*)(CDumpContext&) const> &&
           std::is_same_v<decltype(&T::GetRuntimeClass), CRuntimeClass* (T::*)() const> &&
           std::has_virtual_destructor_v<T>;
}
static_assert(InheritsTheEmptySlots<CBaseEl>());
static_assert(InheritsTheEmptySlots<CNPoint>());
static_assert(InheritsTheEmptySlots<CLine>());
static_assert(InheritsTheEmptySlots<CArc>());
static_assert(InheritsTheEmptySlots<CCurveGroop>());
static_assert(InheritsTheEmptySlots<CCurveCmp>());

// Classes of the test's own on top of the library's, to see destruction
// reach the most derived class when it starts from a base pointer.
std::vector<std::string> g_destroyed;

struct LoggedMember {
    ~LoggedMember() { g_destroyed.push_back("member"); }
};

class ProbeLine : public CLine {
public:
    ~ProbeLine() override { g_destroyed.push_back("~ProbeLine"); }
    LoggedMember m_member;
};

class ProbePoint : public CNPoint {
public:
    ~ProbePoint() override { g_destroyed.push_back("~ProbePoint"); }
    LoggedMember m_member;
};

TEST(BaseElement, DeleteThroughTheBaseDestroysTheWholeObject)
{
    const std::vector<std::string> lineOrder{"~ProbeLine", "member"};
    g_destroyed.clear();
    CBaseEl* el = new ProbeLine;
    ASSERT_NE(el, nullptr);
    delete el;
    EXPECT_EQ(g_destroyed, lineOrder);

    g_destroyed.clear();
    CObject* obj = new ProbeLine;
    ASSERT_NE(obj, nullptr);
    delete obj;
    EXPECT_EQ(g_destroyed, lineOrder);

    g_destroyed.clear();
    CBaseEl* pt = new ProbePoint;
    ASSERT_NE(pt, nullptr);
    delete pt;
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"~ProbePoint", "member"}));
}

TEST(BaseElement, RootClassSlotsAreEmpty)
{
    CNPoint pt;
    pt.m_pt = point{1.0, 2.0, 3.0};
    pt.AssertValid();
    EXPECT_EQ(pt.m_pt.x, 1.0);
    EXPECT_EQ(pt.m_color, 0x0000FF00u);
}

// redraw of every class that has one: no OpenGL call, no change.
class Redraw : public qftest::GlTest {};

template <typename T>
void ExpectRedrawDoesNothing(const char* name)
{
    SCOPED_TRACE(name);
    T object;
    object.m_color = 0x00123456;
    object.m_fWidth = 3.5f;
    object.m_bySelect = 0x96;
    object.m_nType = 101;
    GLfloat colorBefore[4];
    glGetFloatv(GL_CURRENT_COLOR, colorBefore);
    {
        qftest::GlRecording rec;
        static_cast<const T&>(object).redraw();
        EXPECT_TRUE(rec.calls().empty());
    }
    GLfloat colorAfter[4];
    glGetFloatv(GL_CURRENT_COLOR, colorAfter);
    EXPECT_EQ(std::memcmp(colorBefore, colorAfter, sizeof colorBefore), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(object.m_color, 0x00123456u);
    EXPECT_EQ(object.m_fWidth, 3.5f);
    EXPECT_EQ(object.m_bySelect, 0x96u);
    EXPECT_EQ(object.m_nType, 101);
}

TEST_F(Redraw, IssuesNoOpenGlCallAndChangesNothing)
{
    ExpectRedrawDoesNothing<CNPoint>("CNPoint");
    ExpectRedrawDoesNothing<CLine>("CLine");
    ExpectRedrawDoesNothing<CArc>("CArc");
    ExpectRedrawDoesNothing<CCurveGroop>("CCurveGroop");
    ExpectRedrawDoesNothing<CCurveCmp>("CCurveCmp");
}

}  // namespace

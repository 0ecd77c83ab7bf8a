// SPDX-License-Identifier: MIT
#include "gl_recorder.h"

#ifdef _WIN32
#include <windows.h>

#include "win_import.h"
#else
#include <dlfcn.h>
#endif

#include <cstdlib>

#ifdef _WIN32
// Windows: code calls OpenGL through import pointers (__imp_glColor3f and so
// on), so the recorder's entry points get their own names and the import
// pointers, defined below, lead to them; the real entry points are
// opengl32.dll's. Entry points and pointers carry OpenGL's calling
// convention (APIENTRY, __stdcall on 32-bit x86).
#define QF_RECORDED(name) qfRecorded_##name
#else
// Here the definitions take OpenGL's own names, so the dynamic linker finds the executable's
// symbols ahead of libGL's and calls land in them.
#define QF_RECORDED(name) name
#endif

namespace qftest {

namespace {

// Points at the call list of the living GlRecording without owning it; null means calls are
// forwarded but not kept.
std::vector<GlCall>* g_sink = nullptr;

void Record(const GlCall& call)
{
    if (g_sink != nullptr) g_sink->push_back(call);
}

// The real entry point behind ours.
template <typename Fn>
Fn* Real(const char* name)
{
#ifdef _WIN32
    // Reads the DLL's export table, so the import pointers redefined below have no effect on it.
    // GetModuleHandleA does not load the DLL; it must already be in the process.
    void* sym = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
#else
    // RTLD_NEXT searches only the objects after this one. An ordinary lookup could find the
    // recorder's own function, which would then call itself without end.
    void* sym = dlsym(RTLD_NEXT, name);
#endif
    if (sym == nullptr) std::abort();
    return reinterpret_cast<Fn*>(sym);
}

}  // namespace

// The sink is replaced, not stacked, so keep one recording alive at a time. It holds the address
// of a member, which is why the class cannot be copied.
GlRecording::GlRecording() { g_sink = &m_calls; }

GlRecording::~GlRecording() { g_sink = nullptr; }

// Returns copies, which stay valid after Clear or the recording's end.
std::vector<GlCall> GlRecording::Of(GlCall::Kind kind) const
{
    std::vector<GlCall> out;
    for (const GlCall& c : m_calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

// The glBegin and glEnd boundaries are dropped: two primitives of two vertices each come back as
// four vertices in a row.
std::vector<Vertex> GlRecording::Vertices() const
{
    std::vector<Vertex> out;
    for (const GlCall& c : m_calls)
        if (c.kind == GlCall::kVertex3d) out.push_back(Vertex{c.v[0], c.v[1], c.v[2]});
    return out;
}

}  // namespace qftest

using qftest::GlCall;

extern "C" {

void APIENTRY QF_RECORDED(glColor3f)(GLfloat red, GLfloat green, GLfloat blue)
{
    // The lookup runs once, on the first call. The decltype supplies the exact function type,
    // calling convention included.
    static auto real = qftest::Real<decltype(::glColor3f)>("glColor3f");
    GlCall c{GlCall::kColor3f};
    c.f[0] = red;
    c.f[1] = green;
    c.f[2] = blue;
    // Recorded before forwarding, as in the other entry points, so the list follows the order of
    // the calls.
    qftest::Record(c);
    real(red, green, blue);
}

void APIENTRY QF_RECORDED(glLineWidth)(GLfloat width)
{
    static auto real = qftest::Real<decltype(::glLineWidth)>("glLineWidth");
    GlCall c{GlCall::kLineWidth};
    c.f[0] = width;
    qftest::Record(c);
    real(width);
}

void APIENTRY QF_RECORDED(glBegin)(GLenum mode)
{
    static auto real = qftest::Real<decltype(::glBegin)>("glBegin");
    GlCall c{GlCall::kBegin};
    c.mode = mode;
    qftest::Record(c);
    real(mode);
}

void APIENTRY QF_RECORDED(glVertex3d)(GLdouble x, GLdouble y, GLdouble z)
{
    static auto real = qftest::Real<decltype(::glVertex3d)>("glVertex3d");
    GlCall c{GlCall::kVertex3d};
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = z;
    qftest::Record(c);
    real(x, y, z);
}

void APIENTRY QF_RECORDED(glEnd)(void)
{
    static auto real = qftest::Real<decltype(::glEnd)>("glEnd");
    qftest::Record(GlCall{GlCall::kEnd});
    real();
}

void APIENTRY QF_RECORDED(glGetDoublev)(GLenum pname, GLdouble* params)
{
    static auto real = qftest::Real<decltype(::glGetDoublev)>("glGetDoublev");
    GlCall c{GlCall::kGetDoublev};
    // Only the queried name is kept; the values that the real function writes to params are not
    // recorded.
    c.mode = pname;
    qftest::Record(c);
    real(pname, params);
}

void APIENTRY QF_RECORDED(glGetIntegerv)(GLenum pname, GLint* params)
{
    static auto real = qftest::Real<decltype(::glGetIntegerv)>("glGetIntegerv");
    GlCall c{GlCall::kGetIntegerv};
    c.mode = pname;
    qftest::Record(c);
    real(pname, params);
}

#ifdef _WIN32
// The number is the size of the arguments in bytes, which the 32-bit symbol name carries: three
// 4-byte floats make 12, three 8-byte doubles 24.
void(APIENTRY* qfImportColor3f)(GLfloat, GLfloat, GLfloat)
    QF_IMPORT_STDCALL(glColor3f, 12) = &QF_RECORDED(glColor3f);
void(APIENTRY* qfImportLineWidth)(GLfloat)
    QF_IMPORT_STDCALL(glLineWidth, 4) = &QF_RECORDED(glLineWidth);
void(APIENTRY* qfImportBegin)(GLenum) QF_IMPORT_STDCALL(glBegin, 4) = &QF_RECORDED(glBegin);
void(APIENTRY* qfImportVertex3d)(GLdouble, GLdouble, GLdouble)
    QF_IMPORT_STDCALL(glVertex3d, 24) = &QF_RECORDED(glVertex3d);
void(APIENTRY* qfImportEnd)(void) QF_IMPORT_STDCALL(glEnd, 0) = &QF_RECORDED(glEnd);
// A 4-byte enum and a 4-byte pointer make 8. On x64 the pointer is wider, but the suffix is empty
// there and the number is unused.
void(APIENTRY* qfImportGetDoublev)(GLenum, GLdouble*)
    QF_IMPORT_STDCALL(glGetDoublev, 8) = &QF_RECORDED(glGetDoublev);
void(APIENTRY* qfImportGetIntegerv)(GLenum, GLint*)
    QF_IMPORT_STDCALL(glGetIntegerv, 8) = &QF_RECORDED(glGetIntegerv);
#endif

}  // extern "C"

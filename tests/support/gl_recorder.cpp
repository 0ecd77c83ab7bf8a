/*
 * Puts wrappers in front of seven OpenGL functions, so that a test can see the arguments the
 * library passes. Each wrapper fills a GlCall, hands it to the live recording through one global
 * pointer, and then calls the real function, so drawing and queries still take effect. GL
 * functions without a wrapper here leave no trace in a recording.
 */
#include "gl_recorder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdlib>

#ifdef _WIN32
// Windows: code calls OpenGL through import pointers (__imp_glColor3f and so
// on), so the recorder's entry points get their own names and the import
// pointers, defined below, lead to them; the real entry points are
// opengl32.dll's.
#define QF_RECORDED(name) qfRecorded_##name
#else
// The executable's own symbol is found before libGL's, so calls by the plain name arrive here.
#define QF_RECORDED(name) name
#endif

namespace qftest {

namespace {

// Borrowed pointer to the live recording's list; null means calls are forwarded but not kept.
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
    void* sym = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
#else
    // RTLD_NEXT starts searching after this object; a plain lookup could find the wrapper itself,
    // which would then call itself without end.
    void* sym = dlsym(RTLD_NEXT, name);
#endif
    if (sym == nullptr) std::abort();
    return reinterpret_cast<Fn*>(sym);
}

}  // namespace

GlRecording::GlRecording() { g_sink = &m_calls; }

// Clears the pointer rather than restoring an earlier one, so recordings must not overlap.
GlRecording::~GlRecording() { g_sink = nullptr; }

std::vector<GlCall> GlRecording::Of(GlCall::Kind kind) const
{
    std::vector<GlCall> out;
    for (const GlCall& c : m_calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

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

void QF_RECORDED(glColor3f)(GLfloat red, GLfloat green, GLfloat blue)
{
    // Looked up on the first call and reused afterwards, as in the other wrappers.
    static auto real = qftest::Real<void(GLfloat, GLfloat, GLfloat)>("glColor3f");
    GlCall c{GlCall::kColor3f};
    c.f[0] = red;
    c.f[1] = green;
    c.f[2] = blue;
    qftest::Record(c);
    real(red, green, blue);
}

void QF_RECORDED(glLineWidth)(GLfloat width)
{
    static auto real = qftest::Real<void(GLfloat)>("glLineWidth");
    GlCall c{GlCall::kLineWidth};
    c.f[0] = width;
    qftest::Record(c);
    real(width);
}

void QF_RECORDED(glBegin)(GLenum mode)
{
    static auto real = qftest::Real<void(GLenum)>("glBegin");
    GlCall c{GlCall::kBegin};
    c.mode = mode;
    qftest::Record(c);
    real(mode);
}

void QF_RECORDED(glVertex3d)(GLdouble x, GLdouble y, GLdouble z)
{
    static auto real = qftest::Real<void(GLdouble, GLdouble, GLdouble)>("glVertex3d");
    GlCall c{GlCall::kVertex3d};
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = z;
    qftest::Record(c);
    real(x, y, z);
}

void QF_RECORDED(glEnd)(void)
{
    static auto real = qftest::Real<void()>("glEnd");
    qftest::Record(GlCall{GlCall::kEnd});
    real();
}

void QF_RECORDED(glGetDoublev)(GLenum pname, GLdouble* params)
{
    static auto real = qftest::Real<void(GLenum, GLdouble*)>("glGetDoublev");
    // Recorded before the query runs, so only the parameter name is kept, not the values returned.
    GlCall c{GlCall::kGetDoublev};
    c.mode = pname;
    qftest::Record(c);
    real(pname, params);
}

void QF_RECORDED(glGetIntegerv)(GLenum pname, GLint* params)
{
    static auto real = qftest::Real<void(GLenum, GLint*)>("glGetIntegerv");
    GlCall c{GlCall::kGetIntegerv};
    c.mode = pname;
    qftest::Record(c);
    real(pname, params);
}

#ifdef _WIN32
// A newly recorded function needs a pointer here as well as its wrapper, and the two signatures
// must match.
void (*__imp_glColor3f)(GLfloat, GLfloat, GLfloat) = &QF_RECORDED(glColor3f);
void (*__imp_glLineWidth)(GLfloat) = &QF_RECORDED(glLineWidth);
void (*__imp_glBegin)(GLenum) = &QF_RECORDED(glBegin);
void (*__imp_glVertex3d)(GLdouble, GLdouble, GLdouble) = &QF_RECORDED(glVertex3d);
void (*__imp_glEnd)(void) = &QF_RECORDED(glEnd);
void (*__imp_glGetDoublev)(GLenum, GLdouble*) = &QF_RECORDED(glGetDoublev);
void (*__imp_glGetIntegerv)(GLenum, GLint*) = &QF_RECORDED(glGetIntegerv);
#endif

}  // extern "C"

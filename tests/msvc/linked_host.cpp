// SPDX-License-Identifier: MIT
// A Visual C++ ABI host as such hosts are written: it links the module's
// and the framework's import libraries, so the classes bind by their
// decorated names and the twenty by number, and checks what the mingw
// build's suite checks across the boundary: records, factories and
// IsKindOf; the twenty by number and not by name; a line and an arc drawn
// into a WGL context (read back through OpenGL's feedback mode); a
// composite that owns and frees elements of the host's own class, on the
// framework's one heap; and the seeded workload's hashes equal to the
// pinned ones.
#include "quillform/quillform.h"

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <malloc.h>

#include "determinism_workload.h"
#include "self_check.h"

namespace {

using qfcheck::Check;

// A static object initialised at run time: the program's startup runs the
// C++ initialisers before main.
int StartupValue()
{
    volatile int seven = 7;
    return seven * 6;
}
const int g_initialised = StartupValue();

void CheckRecords()
{
    struct Case {
        const char* name;
        CRuntimeClass* record;
    };
    const Case cases[] = {
        {"CBaseEl", RUNTIME_CLASS(CBaseEl)},
        {"CNPoint", RUNTIME_CLASS(CNPoint)},
        {"CLine", RUNTIME_CLASS(CLine)},
        {"CArc", RUNTIME_CLASS(CArc)},
        {"CCurveGroop", RUNTIME_CLASS(CCurveGroop)},
        {"CCurveCmp", RUNTIME_CLASS(CCurveCmp)},
    };
    bool found = true, made = true;
    for (const Case& c : cases) {
        if (CRuntimeClass::FromName(c.name) != c.record) found = false;
        CObject* object = c.record->CreateObject();
        if (object == nullptr || object->GetRuntimeClass() != c.record ||
            !object->IsKindOf(RUNTIME_CLASS(CBaseEl)) || !object->IsKindOf(RUNTIME_CLASS(CObject)))
            made = false;
        delete object;
    }
    Check(found, "FromName gives each class's own record, bound by its decorated name");
    Check(made, "each factory makes its class, a kind of CBaseEl and of CObject");

    CLine line;
    Check(line.IsKindOf(RUNTIME_CLASS(CLine)) && !line.IsKindOf(RUNTIME_CLASS(CArc)),
          "a line on the host's stack is a CLine and no CArc");
    Check(RUNTIME_CLASS(CArc)->IsDerivedFrom(RUNTIME_CLASS(CBaseEl)) &&
              !RUNTIME_CLASS(CBaseEl)->IsDerivedFrom(RUNTIME_CLASS(CArc)),
          "CArc derives from CBaseEl, not the other way");
}

void CheckNumbered()
{
    HMODULE module = GetModuleHandleA("quillform.dll");
    if (!Check(module != nullptr, "quillform.dll is loaded with the program")) return;
    bool all = true;
    for (unsigned n = 1; n <= 20; ++n)
        if (GetProcAddress(module, MAKEINTRESOURCEA(n)) == nullptr) all = false;
    Check(all, "ordinals 1 to 20 are exported");
    Check(GetProcAddress(module, "PtDistance") == nullptr &&
              GetProcAddress(module, "ArcToPoints") == nullptr &&
              GetProcAddress(module, "QuillformOrdinal") == nullptr,
          "no numbered function is exported by name");

    // By name through the import library, which binds them by number, and
    // by number through GetProcAddress: the same function.
    using PtDistanceFn = double __cdecl(const point*, const point*);
    auto* byNumber = reinterpret_cast<PtDistanceFn*>(GetProcAddress(module, MAKEINTRESOURCEA(5)));
    const point a{0.0, 0.0, 5.0}, b{3.0, 4.0, -7.0};
    Check(PtDistance(&a, &b) == 13.0 && byNumber != nullptr && byNumber(&a, &b) == 13.0,
          "PtDistance by name and ordinal 5 both give 13");
    using VectorSubFn = point __cdecl(point, point);
    auto* sub = reinterpret_cast<VectorSubFn*>(GetProcAddress(module, MAKEINTRESOURCEA(16)));
    const point d = sub(b, a);
    const point e = VectorSub(b, a);
    Check(d.x == 3.0 && d.y == 4.0 && d.z == -12.0 && std::memcmp(&d, &e, sizeof d) == 0,
          "ordinal 16 returns its point by value, as the import library's VectorSub does");
}

// A hidden 800 x 600 window with a WGL context, current on this thread.
bool MakeContext()
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "QuillformMsvcHost";
    if (RegisterClassA(&wc) == 0) return false;
    HWND window = CreateWindowExA(0, "QuillformMsvcHost", "QuillformMsvcHost", WS_OVERLAPPEDWINDOW,
                                  0, 0, 800, 600, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return false;
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) return false;
    HGLRC context = wglCreateContext(dc);
    return context != nullptr && wglMakeCurrent(dc, context);
}

// The window coordinates of the segments one draw call emits, read back
// through feedback mode: each segment's two vertices, x y z.
struct Segments {
    static constexpr int kMax = 1024;
    float v[kMax][6] = {};
    int count = 0;
};

// Both static, as they are large for a stack.
GLfloat g_feedback[8 * Segments::kMax];
Segments g_segments;

template <typename Element>
bool Feedback(const Element& element, Segments* out)
{
    glFeedbackBuffer(static_cast<GLsizei>(sizeof g_feedback / sizeof g_feedback[0]), GL_3D,
                     g_feedback);
    glRenderMode(GL_FEEDBACK);
    element.draw();
    const GLint n = glRenderMode(GL_RENDER);
    if (n < 0) return false;
    out->count = 0;
    for (GLint i = 0; i < n;) {
        const GLfloat token = g_feedback[i++];
        if ((token != GL_LINE_TOKEN && token != GL_LINE_RESET_TOKEN) || i + 6 > n ||
            out->count == Segments::kMax)
            return false;
        for (int k = 0; k < 6; ++k) out->v[out->count][k] = g_feedback[i++];
        ++out->count;
    }
    return true;
}

bool Near(float a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

void CheckDrawing()
{
    if (!Check(MakeContext(), "a WGL context on a hidden window")) return;
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    Segments& s = g_segments;
    CLine line;
    line.m_nType = quillform::kLineType;
    line.m_ptStart = point{100.0, 100.0, 0.0};
    line.m_ptEnd = point{300.0, 200.0, 0.0};
    Check(Feedback(line, &s) && s.count == 1 && Near(s.v[0][0], 100.0, 1e-3) &&
              Near(s.v[0][1], 100.0, 1e-3) && Near(s.v[0][2], 0.5, 1e-6) &&
              Near(s.v[0][3], 300.0, 1e-3) && Near(s.v[0][4], 200.0, 1e-3),
          "a line draws one segment from (100, 100) to (300, 200) in the window");

    // A quarter turn counter-clockwise about (400, 300), radius 100.
    CArc arc;
    arc.m_nType = quillform::kArcType;
    arc.m_cArcDir = 3;
    arc.m_ptCenter = point{400.0, 300.0, 0.0};
    arc.m_dRadius = 100.0;
    arc.m_ptStart = point{500.0, 300.0, 0.0};
    arc.m_ptEnd = point{400.0, 400.0, 0.0};
    arc.GetAngle();
    bool strip = Feedback(arc, &s) && s.count >= 2 && Near(s.v[0][0], 500.0, 1e-3) &&
                 Near(s.v[0][1], 300.0, 1e-3) && Near(s.v[s.count - 1][3], 400.0, 1e-3) &&
                 Near(s.v[s.count - 1][4], 400.0, 1e-3);
    for (int i = 0; strip && i < s.count; ++i) {
        const double r = std::hypot(s.v[i][3] - 400.0, s.v[i][4] - 300.0);
        // Each chord starts where the last ended and ends on the circle.
        if (!Near(static_cast<float>(r), 100.0, 1e-3)) strip = false;
        if (i > 0 && (s.v[i][0] != s.v[i - 1][3] || s.v[i][1] != s.v[i - 1][4])) strip = false;
    }
    Check(strip,
          "an arc draws a strip of chords from its start to its end, every vertex on "
          "the circle");
}

// Elements of the host's own class, derived from the module's, which count
// their destruction: the composite deletes them through their virtual
// destructors, from inside the module.
int g_destroyed = 0;

class CountedLine : public CLine {
public:
    ~CountedLine() override { ++g_destroyed; }
};

class CountedArc : public CArc {
public:
    ~CountedArc() override { ++g_destroyed; }
};

int g_allocations = 0;

bool CountAllocation(std::size_t)
{
    ++g_allocations;
    return true;
}

void CheckOwnership()
{
    const AFX_ALLOC_HOOK previous = AfxSetAllocHook(&CountAllocation);
    g_allocations = 0;
    g_destroyed = 0;
    CCurveCmp* cmp = new CCurveCmp;
    for (int g = 0; g < 3; ++g) {
        CCurveGroop* group = new CCurveGroop;
        for (int k = 0; k < 4; ++k) {
            CountedLine* line = new CountedLine;
            line->m_nType = quillform::kLineType;
            line->m_ptStart = point{10.0 * k, 1.0 * g, 0.0};
            line->m_ptEnd = point{10.0 * k + 10.0, 1.0 * g, 0.0};
            group->AddTail(line);
            CountedArc* arc = new CountedArc;
            arc->m_nType = quillform::kArcType;
            group->AddTail(arc);
        }
        cmp->AddTail(group);
    }
    // 1 composite, 3 groups, 24 elements, and whatever the lists allocate.
    Check(g_allocations >= 28, "the host's new of every object goes to the framework's allocator");
    Check(cmp->GetLength() > 0.0 && !cmp->IsEmpty(), "the composite holds the host's elements");
    delete cmp;
    AfxSetAllocHook(previous);
    Check(g_destroyed == 24, "deleting the composite destroys each of its 24 elements once");
    Check(_heapchk() == _HEAPOK, "the C runtime's heap is sound after the frees");

    // A group and elements freed from the host, many times over: the heap
    // stays sound.
    for (int round = 0; round < 2000; ++round) {
        CCurveGroop* group = new CCurveGroop;
        group->AddTail(new CLine);
        group->AddTail(new CArc);
        delete group;
    }
    Check(_heapchk() == _HEAPOK, "2000 groups made and freed across the boundary");
}

void CheckDeterminism()
{
    qfdeterminism::Hashes h;
    qfdeterminism::HashArithmetic(h);
    const bool same = h.Matches(qfdeterminism::kArithmetic, qfdeterminism::kArithmeticCount);
    if (!same) {
        char hex[24];
        for (int i = 0; i < h.Count(); ++i) {
            qfcheck::Print("    ");
            qfcheck::Print(h.Name(i));
            qfcheck::Print(" ");
            qfcheck::Print(qfcheck::Hex(h.Value(i), hex));
            qfcheck::Print("\n");
        }
    }
    Check(same, "the seeded workload's hashes are the pinned ones");
}

}  // namespace

int main()
{
    Check(g_initialised == 42, "static objects are initialised before main");
    CheckRecords();
    CheckNumbered();
    CheckOwnership();
    CheckDrawing();
    CheckDeterminism();
    return qfcheck::Finish();
}

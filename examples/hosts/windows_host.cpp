// SPDX-License-Identifier: MIT
// A Windows host built with mingw-w64's g++, as the DLLs are: it loads
// quillform.dll, binds the numbered functions by ordinal, makes an arc
// through the framework's class record, tessellates it and gives the array
// back to the framework's allocator.
#include <windows.h>

#include <quillform/quillform.h>

#include <cstdio>

namespace {

// GetProcAddress by ordinal: the number in place of the name. FARPROC is
// a function type of its own, so the address passes through void*.
template <typename Fn>
Fn* ByOrdinal(HMODULE module, unsigned n)
{
    void* address = reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(n)));
    return reinterpret_cast<Fn*>(address);
}

}  // namespace

int main()
{
    // Loading the module loads quillform_framework.dll too and registers the
    // six classes with it.
    HMODULE module = LoadLibraryA("quillform.dll");
    if (module == nullptr) return 1;
    auto* triangleArea = ByOrdinal<decltype(TriangleArea)>(module, 14);
    auto* arcToPoints = ByOrdinal<decltype(ArcToPoints)>(module, 10);
    if (triangleArea == nullptr || arcToPoints == nullptr) return 1;

    const point a{0.0, 0.0, 0.0}, b{4.0, 0.0, 0.0}, c{0.0, 3.0, 0.0};
    const double area = triangleArea(&a, &b, &c);

    // A half turn of radius 1, its derived members written as
    // CArc::GetAngle would (or call GetAngle: the class is exported).
    CRuntimeClass* arcClass = CRuntimeClass::FromName("CArc");
    CArc* arc = arcClass != nullptr ? static_cast<CArc*>(arcClass->CreateObject()) : nullptr;
    if (arc == nullptr) return 1;
    arc->m_nType = 102;
    arc->m_cArcDir = 3;
    arc->m_dRadius = 1.0;
    arc->m_ptCenter = point{0.0, 0.0, 0.0};
    arc->m_ptStart = point{1.0, 0.0, 0.0};
    arc->m_ptEnd = point{-1.0, 0.0, 0.0};
    arc->m_nDir = 1;
    arc->m_dStAngle = 0.0;
    arc->m_dEndAngle = 3.141592653589793;
    arc->m_dSweep = 3.141592653589793;

    int count = 0;
    point* points = arcToPoints(arc, &count, 0.1);
    if (points == nullptr) return 1;
    std::printf("area %g; a half turn in %d chords, ending at (%g, %g)\n", area, count,
                points[count].x, points[count].y);
    const bool ok = area == 6.0 && count == 4 && points[count].x == -1.0;
    CObject::operator delete(points);  // the framework's allocator made the array
    delete arc;

    FreeLibrary(module);
    return ok ? 0 : 1;
}

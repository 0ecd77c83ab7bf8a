// SPDX-License-Identifier: MIT
// A host that loads the module at run time: it links only the framework,
// finds the module's classes by name and binds the numbered functions by
// number. Run it with the module's path.
#include <dlfcn.h>

#include <quillform/quillform.h>

#include <cstdio>
#include <new>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s path/to/libquillform.so\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    using Resolver = void* (*)(unsigned);
    auto ordinal = reinterpret_cast<Resolver>(dlsym(module, "QuillformOrdinal"));
    auto distance = reinterpret_cast<decltype(&PtDistance)>(ordinal(5));
    auto arcToPoints = reinterpret_cast<decltype(&ArcToPoints)>(ordinal(10));

    // The classes are known to the framework while the module is loaded.
    // Their data members and virtual destructors work through the records;
    // member functions such as CArc::GetAngle need the module linked, so
    // the arc's derived members are written here as GetAngle would.
    CRuntimeClass* arcClass = CRuntimeClass::FromName("CArc");
    CArc* arc = arcClass != nullptr ? static_cast<CArc*>(arcClass->CreateObject()) : nullptr;
    if (arc == nullptr) return 1;
    arc->m_nType = 102;
    arc->m_cArcDir = 3;
    arc->m_dRadius = 2.0;
    arc->m_ptCenter = point{0.0, 0.0, 0.0};
    arc->m_ptStart = point{2.0, 0.0, 0.0};
    arc->m_ptEnd = point{0.0, 2.0, 0.0};
    arc->m_nDir = 1;
    arc->m_dStAngle = 0.0;
    arc->m_dEndAngle = 1.5707963267948966;
    arc->m_dSweep = 1.5707963267948966;

    int count = 0;
    point* points = arcToPoints(arc, &count, 0.001);
    if (points == nullptr) return 1;
    // Every point lies on the circle of radius 2.
    bool ok = count > 1;
    for (int i = 0; i <= count; ++i) {
        const double r = distance(&arc->m_ptCenter, &points[i]);
        if (r < 2.0 - 1e-12 || r > 2.0 + 1e-12) ok = false;
    }
    std::printf("a quarter turn in %d chords\n", count);
    ::operator delete(points);  // the framework's allocator made the array
    delete arc;                 // through the virtual destructor

    dlclose(module);
    return ok ? 0 : 1;
}

// An executable that calls the twenty numbered functions by name through the
// import library, for the check of its import table. Run, it also shows the
// loader binding them: it starts only if every ordinal resolves.
#include <cstdio>

#include "quillform/quillform.h"

int main()
{
    void* const functions[] = {
        reinterpret_cast<void*>(&ScreenToWorld),   reinterpret_cast<void*>(&WorldToScreen),
        reinterpret_cast<void*>(&GetPixelSize),    reinterpret_cast<void*>(&GetAxisScreenDirs),
        reinterpret_cast<void*>(&PtDistance),      reinterpret_cast<void*>(&Normalize),
        reinterpret_cast<void*>(&VectorAngle),     reinterpret_cast<void*>(&ZeroVectorAngle),
        reinterpret_cast<void*>(&TransformPoint),  reinterpret_cast<void*>(&ArcToPoints),
        reinterpret_cast<void*>(&UnitDirection),   reinterpret_cast<void*>(&PtDistance2D),
        reinterpret_cast<void*>(&LineHitTriangle), reinterpret_cast<void*>(&TriangleArea),
        reinterpret_cast<void*>(&UnitCross),       reinterpret_cast<void*>(&VectorSub),
        reinterpret_cast<void*>(&VectorCross),     reinterpret_cast<void*>(&Normalize3),
        reinterpret_cast<void*>(&SplitMatrix),     reinterpret_cast<void*>(&InvTransformPoint),
    };
    for (void* f : functions)
        if (f == nullptr) return 1;
    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    if (PtDistance(&a, &b) != 13.0 || PtDistance2D(&a, &b) != 5.0) return 2;
    std::puts("twenty bound");
    return 0;
}

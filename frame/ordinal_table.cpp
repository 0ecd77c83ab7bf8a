// The export table by number. A loader without export ordinals has only
// names, so the module exports this one resolver and no name for the
// twenty functions (hidden visibility keeps them out of the symbol table).
#include "quillform/functions.h"

namespace {

template <typename Fn>
void* Address(Fn* fn)
{
    return reinterpret_cast<void*>(fn);
}

void* const kOrdinals[20] = {
    Address(&ScreenToWorld),    // 1
    Address(&WorldToScreen),    // 2
    Address(&GetPixelSize),     // 3
    Address(&GetAxisScreenDirs),  // 4
    Address(&PtDistance),       // 5
    Address(&Normalize),        // 6
    Address(&VectorAngle),      // 7
    Address(&ZeroVectorAngle),  // 8
    Address(&TransformPoint),   // 9
    Address(&ArcToPoints),      // 10
    Address(&UnitDirection),    // 11
    Address(&PtDistance2D),     // 12
    Address(&LineHitTriangle),  // 13
    Address(&TriangleArea),     // 14
    Address(&UnitCross),        // 15
    Address(&VectorSub),        // 16
    Address(&VectorCross),      // 17
    Address(&Normalize3),       // 18
    Address(&SplitMatrix),      // 19
    Address(&InvTransformPoint),  // 20
};

}  // namespace

extern "C" void* QuillformOrdinal(unsigned ordinal)
{
    if (ordinal < 1 || ordinal > 20) return nullptr;
    return kOrdinals[ordinal - 1];
}

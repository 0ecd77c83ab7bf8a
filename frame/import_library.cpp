// The import library: the twenty numbered functions under their names, each
// bound to the module by its number at its first call, as an import library
// binds on a loader with export ordinals.
#include "quillform/functions.h"

namespace {

// The module's function with number N, looked up once.
template <unsigned N, typename Fn>
Fn* Bound()
{
    // The static belongs to one pairing of N and Fn, so each function resolves once and later
    // calls reuse the pointer; C++ makes this initialisation thread-safe. N must lie in 1 to 20:
    // outside that range the resolver answers null, which would be kept here and then called.
    static Fn* const fn = reinterpret_cast<Fn*>(QuillformOrdinal(N));
    return fn;
}

}  // namespace

// The args parameter brings its own parentheses, so it forms the call on the pointer that Bound
// returns. Number 5 becomes a PtDistance whose body is return Bound<5, decltype(PtDistance)>()(a,
// b). The pointer type comes from the declared function, and returning a void expression is legal,
// so GetAxisScreenDirs needs no variant.
#define QUILLFORM_IMPORT(N, ret, name, params, args)                                   \
    extern "C" ret name params { return Bound<N, decltype(name)>() args; }

// Each number must match the function's place in kOrdinals, where number N is entry N - 1. The
// compiler can't check this: PtDistance (5) and PtDistance2D (12) share a signature, so exchanging
// their numbers would still build and quietly give the wrong distance.
QUILLFORM_IMPORT(1, int, ScreenToWorld, (const point* win, point* obj), (win, obj))
QUILLFORM_IMPORT(2, int, WorldToScreen, (const point* obj, point* win), (obj, win))
QUILLFORM_IMPORT(3, point, GetPixelSize, (void), ())
QUILLFORM_IMPORT(4, void, GetAxisScreenDirs, (point* xdir, point* ydir, point* zdir), (xdir, ydir, zdir))
QUILLFORM_IMPORT(5, double, PtDistance, (const point* a, const point* b), (a, b))
QUILLFORM_IMPORT(6, int, Normalize, (point* v), (v))
QUILLFORM_IMPORT(7, double, VectorAngle, (const point* a, const point* b), (a, b))
QUILLFORM_IMPORT(8, double, ZeroVectorAngle, (void), ())
QUILLFORM_IMPORT(9, const point*, TransformPoint, (const point* in, const double* m, point* out), (in, m, out))
QUILLFORM_IMPORT(10, point*, ArcToPoints, (const CArc* arc, int* count, double tolerance), (arc, count, tolerance))
QUILLFORM_IMPORT(11, int, UnitDirection, (const point* from, const point* to, point* out), (from, to, out))
QUILLFORM_IMPORT(12, double, PtDistance2D, (const point* a, const point* b), (a, b))
QUILLFORM_IMPORT(13, int, LineHitTriangle,
                 (const point* p, const point* q, const point* a, const point* b, const point* c, point* out),
                 (p, q, a, b, c, out))
QUILLFORM_IMPORT(14, double, TriangleArea, (const point* a, const point* b, const point* c), (a, b, c))
QUILLFORM_IMPORT(15, int, UnitCross, (const point* a, const point* b, point* out), (a, b, out))
QUILLFORM_IMPORT(16, point, VectorSub, (point a, point b), (a, b))
QUILLFORM_IMPORT(17, const point*, VectorCross, (const point* a, const point* b, point* out), (a, b, out))
QUILLFORM_IMPORT(18, int, Normalize3, (double* x, double* y, double* z), (x, y, z))
QUILLFORM_IMPORT(19, int, SplitMatrix, (const double* m, double* lin, double* tr), (m, lin, tr))
QUILLFORM_IMPORT(20, const point*, InvTransformPoint, (const point* in, point* out, const double* m), (in, out, m))

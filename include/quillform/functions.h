// The twenty numbered functions. The module exports them by number only:
// bind them through QuillformOrdinal, or link Quillform::imports and call
// them by these names. The comment before each gives its number.
#pragma once

#include "export.h"
#include "point.h"

class CArc;

extern "C" {

// The address of the function with that number, for 1 to 20; null otherwise.
QUILLFORM_API void* QuillformOrdinal(unsigned ordinal);

// View projection, through the current OpenGL matrices and viewport.
/* 1 */ int ScreenToWorld(const point* win, point* obj);
/* 2 */ int WorldToScreen(const point* obj, point* win);
/* 3 */ point GetPixelSize(void);
/* 4 */ void GetAxisScreenDirs(point* xdir, point* ydir, point* zdir);

// Vector basics.
/* 5 */ double PtDistance(const point* a, const point* b);
/* 6 */ int Normalize(point* v);
/* 7 */ double VectorAngle(const point* a, const point* b);
/* 8 */ double ZeroVectorAngle(void);
/* 9 */ const point* TransformPoint(const point* in, const double* m, point* out);

// Arc tessellation. The array is the caller's: release it with ::operator delete.
// Null when arc is null (count untouched), and with count 0 when more than
// 1,000,000 whole chord angles would be needed or the allocator refuses.
/* 10 */ point* ArcToPoints(const CArc* arc, int* count, double tolerance);

/* 11 */ int UnitDirection(const point* from, const point* to, point* out);
/* 12 */ double PtDistance2D(const point* a, const point* b);

// Triangle operations.
/* 13 */ int LineHitTriangle(const point* p, const point* q, const point* a, const point* b,
                             const point* c, point* out);
/* 14 */ double TriangleArea(const point* a, const point* b, const point* c);

/* 15 */ int UnitCross(const point* a, const point* b, point* out);
/* 16 */ point VectorSub(point a, point b);
/* 17 */ const point* VectorCross(const point* a, const point* b, point* out);
/* 18 */ int Normalize3(double* x, double* y, double* z);

// Matrix operations on 16 doubles in OpenGL's column-major order.
/* 19 */ int SplitMatrix(const double* m, double* lin, double* tr);
/* 20 */ const point* InvTransformPoint(const point* in, point* out, const double* m);

}  // extern "C"

// SPDX-License-Identifier: MIT
// The tessellation of an arc into points within a chord-height tolerance.
#include <cmath>
#include <new>

#include "geom/crmath.h"
#include "quillform/arc.h"
#include "quillform/framework.h"
#include "quillform/functions.h"

namespace {

// More chords than any real tolerance asks for (a chord height of 1e-11 of
// the radius needs about 700,000 for a full turn); beyond it the request is
// refused rather than allowed to ask for an absurd block.
constexpr double kMaxChords = 1000000.0;

}  // namespace

extern "C" point* ArcToPoints(const CArc* arc, int* count, double tolerance)
{
    if (arc == nullptr) return nullptr;

    // h: the half-angle of a chord whose height is exactly the tolerance.
    const double r = arc->m_dRadius;
    const double h = quillform::CrAcos(1.0 - tolerance / r);
    const double chords = std::fabs(arc->m_dSweep) / (2.0 * h);

    // A quotient that is not a finite number (h of 0 or NaN, a sweep that is
    // not finite) leaves only the chord from start to end.
    int n = 0;
    if (std::isfinite(chords)) {
        if (chords >= kMaxChords + 1.0) {
            *count = 0;
            return nullptr;
        }
        n = static_cast<int>(std::floor(chords));
    }

    *count = n + 1;
    void* raw = AfxAllocMemory(static_cast<std::size_t>(n + 2) * sizeof(point));
    if (raw == nullptr) {
        *count = 0;
        return nullptr;
    }
    point* pts = static_cast<point*>(raw);

    new (&pts[0]) point(arc->m_ptStart);
    if (n > 0) {
        // Each point from its own angle: nothing accumulates between them.
        const double step = 2.0 * h * (arc->m_dSweep / std::fabs(arc->m_dSweep));
        const double cx = arc->m_ptCenter.x;
        const double cy = arc->m_ptCenter.y;
        const double z = arc->m_ptStart.z;
        for (int i = 1; i <= n; ++i) {
            const double angle = arc->m_dStAngle + i * step;
            double s, c;
            quillform::CrSinCos(angle, s, c);
            new (&pts[i]) point{cx + r * c, cy + r * s, z};
        }
    }
    new (&pts[n + 1]) point(arc->m_ptEnd);
    return pts;
}

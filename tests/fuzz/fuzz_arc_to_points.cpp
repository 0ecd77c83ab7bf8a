// SPDX-License-Identifier: MIT
// ArcToPoints with arbitrary arcs and tolerances: a result holds count + 1
// readable points, from the start point to the end point, and goes back
// through ::operator delete; a refusal is null with count 0.
#include "fuzz_input.h"

namespace {

using qffuzz::Input;

bool g_refuse = false;
bool RefuseWhenAsked(std::size_t) { return !g_refuse; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AfxSetAllocHook(&RefuseWhenAsked);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    CArc arc;
    const std::uint8_t mode = in.Byte();
    arc.m_cArcDir = static_cast<std::int8_t>(in.Byte());
    arc.m_dRadius = in.Double();
    arc.m_ptCenter = in.Point();
    arc.m_ptStart = in.Point();
    arc.m_ptEnd = in.Point();
    if (mode & 1) {
        arc.GetAngle();
    } else {
        // The derived members as a host that skipped GetAngle left them.
        arc.m_dStAngle = in.Double();
        arc.m_dEndAngle = in.Double();
        arc.m_dSweep = in.Double();
    }
    const double tolerance = in.Double();
    g_refuse = (mode & 0x06) == 0x06;

    int count = -3;
    const bool nullArc = (mode & 0x18) == 0x18;
    const CArc* const arg = nullArc ? nullptr : &arc;
    point* pts = ArcToPoints(arg, &count, tolerance);
    g_refuse = false;

    if (nullArc) {
        QF_CHECK(pts == nullptr && count == -3);
        return 0;
    }
    if (pts == nullptr) {
        QF_CHECK(count == 0);
        return 0;
    }
    QF_CHECK(count >= 1 && count <= 1000001);
    QF_CHECK(qffuzz::SameBits(&pts[0], &arc.m_ptStart, sizeof(point)));
    QF_CHECK(qffuzz::SameBits(&pts[count], &arc.m_ptEnd, sizeof(point)));
    // Every point is readable; the inner ones carry the start point's z.
    double sum = 0.0;
    for (int i = 0; i <= count; ++i) sum += pts[i].x + pts[i].y + pts[i].z;
    for (int i = 1; i < count; ++i)
        QF_CHECK(qffuzz::SameBits(&pts[i].z, &arc.m_ptStart.z, sizeof(double)));
    volatile double sink = sum;
    (void)sink;
    ::operator delete(pts);
    return 0;
}

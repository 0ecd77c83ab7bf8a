// SPDX-License-Identifier: MIT
// A line and an arc with arbitrary members (the arc's derived members too,
// as a host that never called GetAngle leaves them), every query, and draw
// and GetBox in a real OpenGL context under an arbitrary view.
#include "elements/arc_segment_count.h"
#include "fuzz_input.h"
#include "geom/vector.h"

namespace {

using qffuzz::Input;

void CheckQueries(const CLine& line, Input& in)
{
    (void)line.GetLength();
    (void)line.GetBox();
    const point u = line.GetUnitVector();
    (void)u;
    const point pt = in.Point();
    const int on = line.PtOnLine(&pt);
    QF_CHECK(on == 0 || on == 1);
    QF_CHECK(line.PtOnLine(nullptr) == 0);
    const int onStart = line.PtOnLine(&line.m_ptStart);
    QF_CHECK(onStart == 0 || onStart == 1);
}

void CheckArcQueries(const CArc& arc, Input& in)
{
    const int count = quillform::ArcSegmentCount(arc.m_dRadius, arc.m_dSweep);
    QF_CHECK(count >= 1 && count <= quillform::kMaxArcSegments);
    (void)arc.GetLength();
    (void)arc.GetBox();
    const point st = arc.GetStUnitVector();
    const point en = arc.GetEndUnitVector();
    if (arc.m_nDir != 1 && arc.m_nDir != -1) {
        // The direction is unknown: no tangent.
        const point zero{0.0, 0.0, 0.0};
        QF_CHECK(qffuzz::SameBits(&st, &zero, sizeof st));
        QF_CHECK(qffuzz::SameBits(&en, &zero, sizeof en));
    } else {
        QF_CHECK(st.z == 0.0 && en.z == 0.0);
    }
    const point pt = in.Point();
    const int on = arc.PtOnArc(&pt);
    QF_CHECK(on == 0 || on == 1);
    QF_CHECK(arc.PtOnArc(nullptr) == 0);
    if (arc.m_nNoHit != 0 || (arc.m_cArcDir != 2 && arc.m_cArcDir != 3)) QF_CHECK(on == 0);
    const int onStart = arc.PtOnArc(&arc.m_ptStart);
    QF_CHECK(onStart == 0 || onStart == 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qffuzz::EnsureGlContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    qffuzz::SetView(in);

    CLine line;
    line.m_nType = in.Raw<std::int32_t>();
    line.m_bySelect = in.Byte();
    line.m_color = in.Raw<std::uint32_t>();
    line.m_fWidth = in.Raw<float>();
    line.m_bGroupColor = in.Byte();
    line.m_ptStart = in.Point();
    line.m_ptEnd = in.Point();

    CArc arc;
    arc.m_nType = in.Raw<std::int32_t>();
    arc.m_color = in.Raw<std::uint32_t>();
    arc.m_fWidth = in.Raw<float>();
    arc.m_nNoHit = in.Byte() < 0x20 ? in.Raw<std::int16_t>() : 0;
    arc.m_cArcDir = static_cast<std::int8_t>(in.Byte());
    arc.m_dRadius = in.Double();
    arc.m_ptStart = in.Point();
    arc.m_ptEnd = in.Point();
    arc.m_ptCenter = in.Point();
    const std::uint8_t derived = in.Byte();
    if (derived & 1) {
        // Used before GetAngle: the derived members as the host left them.
        arc.m_nDir = in.Raw<std::int16_t>();
        arc.m_dStAngle = in.Double();
        arc.m_dEndAngle = in.Double();
        arc.m_dSweep = in.Double();
    }
    CheckArcQueries(arc, in);
    if (derived & 2) {
        const double sweep = arc.GetAngle();
        QF_CHECK(arc.m_dSweep == sweep || (std::isnan(sweep) && std::isnan(arc.m_dSweep)));
        QF_CHECK(arc.m_nDir == (arc.m_cArcDir == 2 ? -1 : 1));
        QF_CHECK(std::isnan(sweep) || (sweep != 0.0 && std::fabs(sweep) <= quillform::TWO_PI));
        // A bearing just below 0 plus 2 PI rounds to 2 PI itself, so the
        // upper end is closed.
        QF_CHECK(std::isnan(arc.m_dStAngle) ||
                 (arc.m_dStAngle >= 0.0 && arc.m_dStAngle <= quillform::TWO_PI));
        QF_CHECK(std::isnan(arc.m_dEndAngle) ||
                 (arc.m_dEndAngle >= 0.0 && arc.m_dEndAngle <= quillform::TWO_PI));
        CheckArcQueries(arc, in);
    }
    CheckQueries(line, in);

    // Drawing changes neither element.
    const std::uint32_t lineColor = line.m_color, arcColor = arc.m_color;
    const point lineStart = line.m_ptStart, lineEnd = line.m_ptEnd;
    const double sweep = arc.m_dSweep;
    line.draw();
    line.redraw();
    arc.draw();
    arc.redraw();
    QF_CHECK(line.m_color == lineColor && arc.m_color == arcColor);
    QF_CHECK(qffuzz::SameBits(&line.m_ptStart, &lineStart, sizeof(point)));
    QF_CHECK(qffuzz::SameBits(&line.m_ptEnd, &lineEnd, sizeof(point)));
    QF_CHECK(qffuzz::SameBits(&arc.m_dSweep, &sweep, sizeof sweep));

    // The point element has nothing to draw.
    CNPoint npt;
    npt.redraw();
    QF_CHECK(npt.m_pt.x == 0.0 && npt.m_pt.y == 0.0 && npt.m_pt.z == 0.0);

    // Keep the driver's queue short.
    if ((in.Byte() & 0x0F) == 0) glFinish();
    return 0;
}

// SPDX-License-Identifier: MIT
// The circular-arc element.
#include "quillform/arc.h"

#include <cmath>
#include <limits>

#include "elements/arc_segment_count.h"
#include "elements/element_color.h"
#include "elements/element_drawing.h"
#include "geom/constants.h"
#include "geom/crmath.h"
#include "geom/vector.h"
#include "quillform/functions.h"

using quillform::HALF_PI;
using quillform::TWO_PI;

CArc::CArc()
    : m_nNoHit(0),
      m_nDir(0),
      m_dEndAngle(0.0),
      m_dStAngle(0.0),
      m_cArcDir(0),
      m_dSweep(0.0),
      m_dRadius(0.0),
      m_ptEnd{0.0, 0.0, 0.0},
      m_ptCenter{0.0, 0.0, 0.0},
      m_ptStart{0.0, 0.0, 0.0}
{
}

CArc::~CArc() = default;

double CArc::GetAngle()
{
    const double as = quillform::CrAtan2(m_ptStart.y - m_ptCenter.y, m_ptStart.x - m_ptCenter.x);
    const double ae = quillform::CrAtan2(m_ptEnd.y - m_ptCenter.y, m_ptEnd.x - m_ptCenter.x);

    // Start and end at the same bearing make a full turn, never an empty arc.
    // Geometry that is not a number gives a sweep that is not one either.
    double sweep = std::numeric_limits<double>::quiet_NaN();
    if (m_cArcDir == 2) {
        if (as == ae)
            sweep = -TWO_PI;
        else if (as < ae)
            sweep = -(TWO_PI - (ae - as));
        else if (as > ae)
            sweep = -(as - ae);
        m_nDir = -1;
    } else {
        if (as == ae)
            sweep = TWO_PI;
        else if (as < ae)
            sweep = ae - as;
        else if (as > ae)
            sweep = TWO_PI - (as - ae);
        m_nDir = 1;
    }

    m_dStAngle = as < 0.0 ? as + TWO_PI : as;
    m_dEndAngle = ae < 0.0 ? ae + TWO_PI : ae;
    m_dSweep = sweep;
    return sweep;
}

void CArc::draw() const
{
    // The colour goes first: the chord count reads the view, and the strip
    // follows it.
    quillform::ApplyElementColor(m_color);
    quillform::DrawArcStrip(*this, quillform::ArcSegmentCount(m_dRadius, m_dSweep));
}

void CArc::redraw() const {}

EncircleBox CArc::GetBox() const
{
    return quillform::ArcStripBox(*this, quillform::ArcSegmentCount(m_dRadius, m_dSweep));
}

double CArc::GetLength() const { return m_dRadius * std::fabs(m_dSweep); }

namespace {

// The unit tangent at bearing angle in the direction of travel; (0, 0, 0)
// while the direction is unknown (before GetAngle).
point Tangent(double angle, int dir)
{
    double t;
    if (dir == 1)
        t = angle + HALF_PI;
    else if (dir == -1)
        t = angle + TWO_PI - HALF_PI;
    else
        return point{0.0, 0.0, 0.0};
    double s, c;
    quillform::CrSinCos(t, s, c);
    return point{c, s, 0.0};
}

}  // namespace

point CArc::GetStUnitVector() const { return Tangent(m_dStAngle, m_nDir); }

point CArc::GetEndUnitVector() const { return Tangent(m_dEndAngle, m_nDir); }

int CArc::PtOnArc(const point* pt) const
{
    if (pt == nullptr || m_nNoHit != 0) return 0;
    if (!(std::fabs(pt->z - m_ptCenter.z) <= quillform::kArcPlaneBand)) return 0;
    const double d = PtDistance(pt, &m_ptCenter);
    constexpr double band = quillform::kArcRadiusBand;
    if (d > m_dRadius + band || d < m_dRadius - band) return 0;

    double a = quillform::CrAtan2(pt->y - m_ptCenter.y, pt->x - m_ptCenter.x);
    if (a < 0.0) a += TWO_PI;
    const double s = m_dStAngle;
    const double e = m_dEndAngle;
    constexpr double eps = quillform::kArcAngleMargin;

    if (m_cArcDir != 2 && m_cArcDir != 3) return 0;
    // Start and end at one bearing: a full turn holds every bearing, while
    // an arc whose sweep is still 0 (GetAngle has not run) holds only that
    // one. A bearing that is not a number (a point or centre with NaN) is
    // none.
    if (s == e) {
        if (std::isnan(a)) return 0;
        if (m_dSweep != 0.0) return 1;
        return s - eps < a && a < s + eps ? 1 : 0;
    }
    bool hit;
    if (m_cArcDir == 2)  // clockwise, from s down to e
        hit = s > e ? (e - eps < a && a < s + eps) : (a < s + eps || a > e - eps);
    else  // counter-clockwise, from s up to e
        hit = s < e ? (s - eps < a && a < e + eps) : (a > s - eps || a < e + eps);
    return hit ? 1 : 0;
}

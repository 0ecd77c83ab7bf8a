// SPDX-License-Identifier: MIT
// The straight-segment element.
#include "quillform/line.h"

#include <cmath>

#include "elements/element_drawing.h"
#include "geom/constants.h"
#include "quillform/functions.h"

CLine::CLine() : m_bGroupColor(0), m_ptEnd{0.0, 0.0, 0.0}, m_ptStart{0.0, 0.0, 0.0} {}

CLine::~CLine() = default;

void CLine::draw() const { quillform::DrawLine(*this, m_color); }

void CLine::redraw() const {}

EncircleBox CLine::GetBox() const
{
    const point& s = m_ptStart;
    const point& e = m_ptEnd;
    return EncircleBox{s.x > e.x ? s.x : e.x, s.x < e.x ? s.x : e.x, s.y > e.y ? s.y : e.y,
                       s.y < e.y ? s.y : e.y, s.z > e.z ? s.z : e.z, s.z < e.z ? s.z : e.z};
}

double CLine::GetLength() const
{
    const double dz = m_ptEnd.z - m_ptStart.z;
    const double dy = m_ptEnd.y - m_ptStart.y;
    const double dx = m_ptEnd.x - m_ptStart.x;
    return std::sqrt(dz * dz + dy * dy + dx * dx);
}

point CLine::GetUnitVector() const
{
    point v{m_ptEnd.x - m_ptStart.x, m_ptEnd.y - m_ptStart.y, m_ptEnd.z - m_ptStart.z};
    Normalize(&v);
    return v;
}

int CLine::PtOnLine(const point* pt) const
{
    if (pt == nullptr) return 0;
    // A ball of 1e-9 about each end, and the spindle of points whose
    // distances to the ends add up to at most 1e-9 over the length.
    const double len = GetLength();
    const double ds = PtDistance(&m_ptStart, pt);
    const double de = PtDistance(&m_ptEnd, pt);
    constexpr double tol = quillform::kOnLineTolerance;
    if (ds < tol) return 1;
    if (de < tol) return 1;
    return std::fabs((de + ds) - len) <= tol ? 1 : 0;
}

// SPDX-License-Identifier: MIT
/// \file
/// \brief The straight-segment element.
#pragma once

#include <cstdint>

#include "base_el.h"
#include "point.h"

/// \brief A straight segment from #m_ptStart to #m_ptEnd.
///
/// The host sets the two points, the kind code 101 in #m_nType and, if it
/// wishes, #m_bGroupColor, the colour and the width. The line keeps no
/// derived state: every operation works from the points as they stand, and
/// none changes the line. No OpenGL context is needed except for draw().
class QUILLFORM_API CLine : public CBaseEl {
public:
    /// \brief The base defaults, both points (0, 0, 0) and #m_bGroupColor 0.
    CLine();
    /// \brief Frees nothing.
    ~CLine() override;

    /// \brief The framework's factory: a new CLine, or null when the
    /// allocator refuses. The caller owns it.
    /// \return the new object, or null
    static CObject* CreateObject();
    /// \brief Returns #classCLine.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;
    /// \brief The record of CLine: name "CLine", schema 1, factory
    /// CreateObject(), base class CBaseEl.
    static CRuntimeClass classCLine;

    /// \brief Draws one GL_LINES segment, start vertex first.
    ///
    /// Calls glColor3f with the colour word's red, green and blue bytes each
    /// times the double nearest 1/255 (0x0000FF00 gives (0, 1, 0)), then
    /// glLineWidth(#m_fWidth), glBegin(GL_LINES), two glVertex3d and glEnd.
    /// The colour and width stay current afterwards. Needs the host's
    /// OpenGL context current.
    void draw() const;
    /// \brief Does nothing.
    void redraw() const;

    /// \brief The segment's box: per axis the larger and the smaller of the
    /// two end coordinates (start's when start is greater for max, less for
    /// min; otherwise end's).
    /// \return the box, exact
    EncircleBox GetBox() const;
    /// \brief sqrt(dz² + dy² + dx²), the squares added z, y, x.
    /// \return the length, world units
    double GetLength() const;
    /// \brief The unit direction from start to end, by Normalize().
    /// \return the direction; (0, 0, 0) for a segment no longer than 1e-9
    point GetUnitVector() const;
    /// \brief Whether \p pt lies on the segment.
    ///
    /// 1 when \p pt is closer than 1e-9 to the start or to the end, or when
    /// its distances to the two ends add up to at most the length + 1e-9 (a
    /// thin spindle, about 2.2e-5 wide at the middle of a segment of length
    /// 1). All tolerances are absolute world units.
    /// \param pt the point, or null
    /// \return 1 on the segment, 0 otherwise (also for null, NaN or
    ///         infinite points)
    int PtOnLine(const point* pt) const;

    std::uint8_t m_bGroupColor;  ///< nonzero: a curve group lends its colour while this line draws;
                                 ///< 0 from the constructor
    point m_ptEnd;               ///< end point, world units (before the start in the record)
    point m_ptStart;             ///< start point, world units

protected:
    /// \brief The record of the base class.
    /// \return CBaseEl::classCBaseEl
    static CRuntimeClass* _GetBaseClass();
};

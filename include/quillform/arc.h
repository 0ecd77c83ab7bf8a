// SPDX-License-Identifier: MIT
/// \file
/// \brief The circular-arc element.
#pragma once

#include <cstdint>

#include "base_el.h"
#include "point.h"

/// \brief A circular arc in a plane parallel to x-y.
///
/// The host sets #m_ptStart, #m_ptEnd, #m_ptCenter, #m_dRadius, the
/// direction code #m_cArcDir and the kind code 102 in #m_nType, then calls
/// GetAngle(), which derives #m_dStAngle, #m_dEndAngle, #m_dSweep and
/// #m_nDir; it must run again after any change of start, end, centre or
/// code. The operations assume, and do not check, that the radius is the
/// start's distance from the centre, that the end is the start turned by
/// the sweep and that the three points share one z.
///
/// Angles are radians about the centre in x and y, counter-clockwise from
/// +x as seen from +z. 2·PI below is 6.28318530718 (the library's 12-digit
/// pi); results of atan2 and acos carry the full-precision value.
///
/// draw() and GetBox() read the current view and need the host's OpenGL
/// context current; the other operations touch only the arc. Nothing
/// changes the arc but GetAngle().
class QUILLFORM_API CArc : public CBaseEl {
public:
    /// \brief The base defaults; every member of the arc set to zero (so
    /// #m_nDir 0, sweep and angles 0, length 0 until the host sets the
    /// geometry and calls GetAngle()).
    CArc();
    /// \brief Frees nothing.
    ~CArc() override;

    /// \brief The framework's factory: a new CArc, or null when the
    /// allocator refuses. The caller owns it.
    /// \return the new object, or null
    static CObject* CreateObject();
    /// \brief Returns #classCArc.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;
    /// \brief The record of CArc: name "CArc", schema 1, factory
    /// CreateObject(), base class CBaseEl.
    static CRuntimeClass classCArc;

    /// \brief Derives the angles, the sweep and the direction from the
    /// geometry and the direction code.
    ///
    /// With a_s and a_e the atan2 bearings (−π … π) of start and end:
    /// - code 2 (clockwise): sweep −2·PI when a_s = a_e, −(2·PI − (a_e −
    ///   a_s)) when a_s < a_e, −(a_s − a_e) otherwise; #m_nDir −1;
    /// - any other code (counter-clockwise): 2·PI when a_s = a_e, a_e − a_s
    ///   when a_s < a_e, 2·PI − (a_s − a_e) otherwise; #m_nDir +1.
    ///
    /// Start and end at one bearing make a full turn, never an empty arc.
    /// #m_dStAngle and #m_dEndAngle are the bearings plus 2·PI when
    /// negative. Geometry that is not a number gives a NaN sweep and angles.
    /// \return the sweep, also stored in #m_dSweep
    double GetAngle();

    /// \brief Draws one GL_LINE_STRIP whose chord count follows the view.
    ///
    /// Sets the colour from #m_color (each byte times the double nearest
    /// 1/255), works out the chord count (below), sets glLineWidth(#m_fWidth)
    /// and emits count + 1 vertices: #m_ptStart, then the previous vertex
    /// turned about the centre by #m_dSweep / count, each at the centre's z.
    /// #m_ptEnd is not read. The colour and width stay current.
    ///
    /// The chord count: with c the angle that 20 window pixels (their world
    /// x extent) cover at the radius, about one chord per 20 pixels of arc
    /// length, 1000 when that reaches 999 or more or when 20 pixels have no
    /// world extent, and never fewer than the whole 30-degree steps in the
    /// sweep (|sweep| · 6 / PI, with the 12-digit PI: 12 for a full turn).
    /// Always 1 … 1000; 1, without reading the view, for a negative or NaN
    /// radius or a NaN sweep.
    void draw() const;
    /// \brief Does nothing.
    void redraw() const;

    /// \brief The box of the strip draw() would emit in the current view.
    ///
    /// x and y: the extremes of the start and the turned vertices (not the
    /// centre, not #m_ptEnd; where the arc bulges between two vertices the
    /// box does not reach the bulge). z: the largest and smallest of the z
    /// of start, end and centre.
    /// \return the box
    EncircleBox GetBox() const;
    /// \brief #m_dRadius times |#m_dSweep|.
    /// \return the length, world units (negative for a negative radius)
    double GetLength() const;
    /// \brief The unit tangent at the start in the direction of travel.
    ///
    /// (cos t, sin t, 0) with t = #m_dStAngle + PI/2 (1.570796326795) when
    /// #m_nDir is +1, #m_dStAngle + 2·PI − PI/2 when it is −1.
    /// \return the tangent; (0, 0, 0) while #m_nDir is neither (before
    ///         GetAngle())
    point GetStUnitVector() const;
    /// \brief The unit tangent at the end, as GetStUnitVector() from
    /// #m_dEndAngle.
    /// \return the tangent; (0, 0, 0) before GetAngle()
    point GetEndUnitVector() const;
    /// \brief Whether \p pt lies on the arc.
    ///
    /// 0 when \p pt is null, #m_nNoHit is nonzero, |pt.z − centre.z| is not
    /// within 1e-5, the distance from the centre is outside radius ± 1e-5
    /// (both edges inside), or the code is neither 2 nor 3. Otherwise the
    /// bearing a (0 … 2·PI) is tested against the stored angles s and e
    /// with ε = 1e-15: code 3 from s up to e, code 2 from s down to e,
    /// passing angle 0 where the order requires. When s = e, a full turn
    /// (sweep not 0) holds every bearing, while a sweep of 0 (GetAngle()
    /// not run) holds only bearing s. A NaN bearing is none.
    /// \param pt the point, or null
    /// \return 1 on the arc, 0 otherwise
    int PtOnArc(const point* pt) const;

    std::int16_t m_nNoHit;  ///< nonzero: PtOnArc() reports no hit; 0 from the constructor
    std::int16_t m_nDir;  ///< written by GetAngle(): +1 counter-clockwise, −1 clockwise; 0 before
    double m_dEndAngle;   ///< written by GetAngle(): bearing of #m_ptEnd, radians in [0, 2·PI)
    double m_dStAngle;    ///< written by GetAngle(): bearing of #m_ptStart, radians in [0, 2·PI)
    std::int8_t m_cArcDir;  ///< direction code set by the host: 2 clockwise, 3 counter-clockwise
    double m_dSweep;  ///< written by GetAngle(): signed sweep, radians; positive counter-clockwise,
                      ///< magnitude in (0, 2·PI]
    double m_dRadius;  ///< radius, world units, set by the host
    point m_ptEnd;     ///< end point, set by the host
    point m_ptCenter;  ///< centre, set by the host
    point m_ptStart;   ///< start point, set by the host

protected:
    /// \brief The record of the base class.
    /// \return CBaseEl::classCBaseEl
    static CRuntimeClass* _GetBaseClass();
};

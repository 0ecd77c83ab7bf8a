// The circular-arc element, in a plane parallel to x-y.
#pragma once

#include <cstdint>

#include "base_el.h"
#include "point.h"

class QUILLFORM_API CArc : public CBaseEl {
public:
    CArc();
    ~CArc() override;

    static CObject* CreateObject();
    CRuntimeClass* GetRuntimeClass() const override;
    static CRuntimeClass classCArc;

    // Derives m_dStAngle, m_dEndAngle, m_dSweep and m_nDir from the geometry
    // and the direction code, and returns the sweep. Run it after every change
    // of start, end, centre or direction code.
    double GetAngle();

    // One GL_LINE_STRIP whose chord count follows the current view.
    void draw() const;
    // Does nothing.
    void redraw() const;

    // The box of the strip draw would emit; reads the current view.
    EncircleBox GetBox() const;
    double GetLength() const;
    // Unit tangents in the direction of travel.
    point GetStUnitVector() const;
    point GetEndUnitVector() const;
    // 1 when pt lies on the arc, else 0.
    int PtOnArc(const point* pt) const;

    std::int16_t m_nNoHit;   // nonzero: PtOnArc reports no hit
    std::int16_t m_nDir;     // +1 counter-clockwise, -1 clockwise; 0 until GetAngle
    double m_dEndAngle;      // bearing of m_ptEnd, in [0, 2 PI)
    double m_dStAngle;       // bearing of m_ptStart, in [0, 2 PI)
    std::int8_t m_cArcDir;   // 2 clockwise, 3 counter-clockwise
    double m_dSweep;         // signed sweep in radians
    double m_dRadius;
    point m_ptEnd;
    point m_ptCenter;
    point m_ptStart;

protected:
    static CRuntimeClass* _GetBaseClass();
};

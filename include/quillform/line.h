// The straight-segment element.
#pragma once

#include <cstdint>

#include "base_el.h"
#include "point.h"

class QUILLFORM_API CLine : public CBaseEl {
public:
    CLine();
    ~CLine() override;

    static CObject* CreateObject();
    CRuntimeClass* GetRuntimeClass() const override;
    static CRuntimeClass classCLine;

    // One GL_LINES segment, start vertex first, in the element's colour and
    // width. Leaves that colour and width current.
    void draw() const;
    // Does nothing.
    void redraw() const;

    EncircleBox GetBox() const;
    double GetLength() const;
    // From start to end, or (0, 0, 0) for a segment no longer than 1e-9.
    point GetUnitVector() const;
    // 1 when pt lies on the segment within 1e-9, else 0 (also for null).
    int PtOnLine(const point* pt) const;

    std::uint8_t m_bGroupColor;  // nonzero: a curve group lends its colour; 0 from the constructor
    point m_ptEnd;
    point m_ptStart;

protected:
    static CRuntimeClass* _GetBaseClass();
};

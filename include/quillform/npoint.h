// The point element: a position and nothing to draw.
#pragma once

#include "base_el.h"
#include "point.h"

class QUILLFORM_API CNPoint : public CBaseEl {
public:
    CNPoint();
    ~CNPoint() override;

    static CObject* CreateObject();
    CRuntimeClass* GetRuntimeClass() const override;
    static CRuntimeClass classCNPoint;

    // Does nothing.
    void redraw() const;

    point m_pt;

protected:
    static CRuntimeClass* _GetBaseClass();
};

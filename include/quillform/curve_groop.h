// A curve group: a chain of lines and arcs that it owns, draws, bounds and
// measures as one path.
#pragma once

#include "base_el.h"
#include "point.h"

class QUILLFORM_API CCurveGroop : public CBaseEl {
public:
    CCurveGroop();
    // Deletes every member, head first.
    ~CCurveGroop() override;

    static CObject* CreateObject();
    CRuntimeClass* GetRuntimeClass() const override;
    static CRuntimeClass classCCurveGroop;

    // Appends pEl and takes ownership of it. Returns null, and leaves pEl with
    // the caller, when the list cannot grow.
    POSITION AddTail(CBaseEl* pEl);
    int IsEmpty() const;

    // Draws the members head to tail, lending them the group's colour.
    void draw() const;
    // Does nothing.
    void redraw() const;

    // The union of the members' boxes; EmptyBox() when no member is a line
    // or an arc.
    EncircleBox GetBox() const;
    double GetLength() const;

    CPtrList m_list;  // CBaseEl* entries in path order

protected:
    static CRuntimeClass* _GetBaseClass();
};

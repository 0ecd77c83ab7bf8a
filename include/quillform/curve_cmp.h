// A composite curve: a chain of curve groups that it owns.
#pragma once

#include "base_el.h"
#include "point.h"

class QUILLFORM_API CCurveCmp : public CBaseEl {
public:
    CCurveCmp();
    // Frees every group.
    ~CCurveCmp() override;

    static CObject* CreateObject();
    CRuntimeClass* GetRuntimeClass() const override;
    static CRuntimeClass classCCurveCmp;

    // Appends a curve group and takes ownership of it. When the list cannot
    // grow the group stays with the caller (IsEmpty and the list tell).
    void AddTail(CBaseEl* pGroup);
    int IsEmpty() const;

    // Draws the groups head to tail, selected ones in the selection colour.
    void draw() const;
    // Does nothing.
    void redraw() const;

    // Recomputes m_box from the groups (an empty composite leaves it as it
    // is) and returns its address, which never changes.
    EncircleBox* GetBox();
    // Clears the selection mark of every selected group.
    void FreeSel();
    // Deletes every group with its elements; the composite stays usable.
    void Free();
    // The path's first and last points, or (0, 0, 0).
    void GetFirstPt(point* pt) const;
    void GetEndPt(point* pt) const;
    double GetLength() const;

    CPtrList m_list;    // CCurveGroop* entries in path order
    EncircleBox m_box;  // EmptyBox() until the first GetBox of a non-empty composite

protected:
    static CRuntimeClass* _GetBaseClass();
};

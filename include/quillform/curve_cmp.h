// SPDX-License-Identifier: MIT
/// \file
/// \brief The composite curve.
#pragma once

#include "base_el.h"
#include "point.h"

/// \brief A chain of curve groups that it owns, draws, bounds and measures
/// as one path.
///
/// The list takes any CBaseEl*. Entries whose runtime class is CCurveGroop
/// (or derives from it) make the path; null entries and entries of any
/// other class are passed over by every operation but Free(), which deletes
/// every non-null entry it was handed. The composite's own base fields play
/// no part.
///
/// draw() and GetBox() read the view once per call and need the host's
/// OpenGL context current.
class QUILLFORM_API CCurveCmp : public CBaseEl {
public:
    /// \brief The base defaults, an empty #m_list (node blocks of 10) and
    /// #m_box quillform::EmptyBox().
    CCurveCmp();
    /// \brief Free(), then the list and the base part.
    ~CCurveCmp() override;

    /// \brief The framework's factory: a new, empty composite, or null when
    /// the allocator refuses. The caller owns it.
    /// \return the new object, or null
    static CObject* CreateObject();
    /// \brief Returns #classCCurveCmp.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;
    /// \brief The record of CCurveCmp: name "CCurveCmp", schema 1, factory
    /// CreateObject(), base class CBaseEl.
    static CRuntimeClass classCCurveCmp;

    /// \brief Appends \p pGroup at the tail and takes ownership of it.
    ///
    /// When the list cannot grow the entry stays with the caller (the list
    /// and IsEmpty() tell). An entry that is not a curve group is carried
    /// and deleted with the rest but passed over by every other operation.
    /// \param pGroup a curve group made with new
    void AddTail(CBaseEl* pGroup);
    /// \brief Whether the composite holds no entries.
    /// \return 1 when empty, 0 otherwise
    int IsEmpty() const;

    /// \brief Draws the groups head to tail.
    ///
    /// A group whose m_bySelect is 0x96 draws as if its colour were the
    /// selection colour 0x0000FFFF (its arcs, and its lines with
    /// CLine::m_bGroupColor set; lines without it keep their own colour);
    /// every other group as CCurveGroop::draw(). No colour word of a group
    /// or element is left changed.
    void draw() const;
    /// \brief Does nothing.
    void redraw() const;

    /// \brief Recomputes #m_box from the groups and returns its address.
    ///
    /// The groups' boxes are merged head to tail by quillform::MergeBox()
    /// into the empty box (so the first group's box is taken whole). An
    /// empty composite leaves #m_box as it is.
    /// \return &#m_box, the same address for the composite's whole life
    EncircleBox* GetBox();
    /// \brief Sets m_bySelect 0 on every group marked 0x96; other marks, the
    /// groups' elements and the composite's own mark are left alone.
    void FreeSel();
    /// \brief Deletes every non-null entry through its virtual destructor,
    /// head to tail (each group deletes its elements), and empties the list.
    ///
    /// The composite stays usable; #m_box keeps its last value.
    void Free();
    /// \brief The path's first point: the start of the head group's head
    /// entry when that is a line or an arc.
    /// \param pt receives the point, written first with (0, 0, 0), which
    ///        stays when the composite or its head group is empty, or the
    ///        head entry is null, not a group, or neither line nor arc
    void GetFirstPt(point* pt) const;
    /// \brief The path's last point: the end of the tail group's tail entry
    /// when that is a line or an arc.
    /// \param pt receives the point; (0, 0, 0) in the cases GetFirstPt()
    ///        names, for the tail
    void GetEndPt(point* pt) const;
    /// \brief The sum, from 0.0 head to tail, of the groups' lengths.
    /// \return the length, world units
    double GetLength() const;

    CPtrList m_list;    ///< CBaseEl* entries in path order, owned by the composite; the CCurveGroop
                        ///< ones make the path
    EncircleBox m_box;  ///< the box GetBox() last computed; quillform::EmptyBox() until then

protected:
    /// \brief The record of the base class.
    /// \return CBaseEl::classCBaseEl
    static CRuntimeClass* _GetBaseClass();
};

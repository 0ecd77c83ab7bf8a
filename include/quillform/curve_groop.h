// SPDX-License-Identifier: MIT
/// \file
/// \brief The curve group.
#pragma once

#include "base_el.h"
#include "point.h"

/// \brief A chain of lines and arcs that it owns, draws, bounds and
/// measures as one path.
///
/// Members are told apart by their kind code alone: an entry whose
/// #m_nType is 101 is used as a CLine, 102 as a CArc. Entries of any other
/// kind (a CNPoint, a line or arc with another code) and null entries are
/// carried but neither drawn, bounded nor measured. The group is itself an
/// element: its #m_color is lent to its members while they draw, and a
/// composite curve reads its #m_bySelect.
///
/// draw() and GetBox() read the view once per call, not once per arc, and
/// need the host's OpenGL context current.
class QUILLFORM_API CCurveGroop : public CBaseEl {
public:
    /// \brief The base defaults and an empty #m_list (node blocks of 10).
    CCurveGroop();
    /// \brief Deletes every non-null member through its virtual destructor,
    /// head first, whatever its kind. Destroying the group is the only way
    /// its members are freed.
    ~CCurveGroop() override;

    /// \brief The framework's factory: a new, empty group, or null when the
    /// allocator refuses. The caller owns it.
    /// \return the new object, or null
    static CObject* CreateObject();
    /// \brief Returns #classCCurveGroop.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;
    /// \brief The record of CCurveGroop: name "CCurveGroop", schema 1,
    /// factory CreateObject(), base class CBaseEl.
    static CRuntimeClass classCCurveGroop;

    /// \brief Appends \p pEl at the tail and takes ownership of it.
    ///
    /// An element belongs to at most one collection at a time.
    /// \param pEl an element made with new
    /// \return the new entry's position; null, with the list unchanged and
    ///         \p pEl still the caller's, when the list cannot grow
    POSITION AddTail(CBaseEl* pEl);
    /// \brief Whether the group holds no entries.
    /// \return 1 when empty, 0 otherwise
    int IsEmpty() const;

    /// \brief Draws the lines and arcs head to tail in the group's colour.
    ///
    /// An arc always draws in #m_color; a line in #m_color when its
    /// CLine::m_bGroupColor is set, otherwise in its own. The members' own
    /// colour words are never changed.
    void draw() const;
    /// \brief Does nothing.
    void redraw() const;

    /// \brief The union of the lines' and arcs' boxes, merged head to tail
    /// by quillform::MergeBox().
    /// \return the box; quillform::EmptyBox() when no member is a line or
    ///         an arc
    EncircleBox GetBox() const;
    /// \brief The sum, from 0.0 head to tail, of the lines' and arcs'
    /// lengths.
    /// \return the length, world units
    double GetLength() const;

    CPtrList m_list;  ///< CBaseEl* entries in path order, owned by the group

protected:
    /// \brief The record of the base class.
    /// \return CBaseEl::classCBaseEl
    static CRuntimeClass* _GetBaseClass();
};

// SPDX-License-Identifier: MIT
/// \file
/// \brief The point element.
#pragma once

#include "base_el.h"
#include "point.h"

/// \brief A point element: a position and nothing to draw.
///
/// It has no kind code of its own; collections carry it, delete it and pass
/// over it.
class QUILLFORM_API CNPoint : public CBaseEl {
public:
    /// \brief The base defaults and #m_pt (0, 0, 0).
    CNPoint();
    /// \brief Frees nothing.
    ~CNPoint() override;

    /// \brief The framework's factory: a new CNPoint, or null when the
    /// allocator refuses. The caller owns it.
    /// \return the new object, or null
    static CObject* CreateObject();
    /// \brief Returns #classCNPoint.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;
    /// \brief The record of CNPoint: name "CNPoint", schema 1, factory
    /// CreateObject(), base class CBaseEl.
    static CRuntimeClass classCNPoint;

    /// \brief Does nothing: no OpenGL call, no member changed.
    void redraw() const;

    point m_pt;  ///< the position, world units; (0, 0, 0) from the constructor

protected:
    /// \brief The record of the base class.
    /// \return CBaseEl::classCBaseEl
    static CRuntimeClass* _GetBaseClass();
};

// SPDX-License-Identifier: MIT
/// \file
/// \brief The base of every element and collection: kind code, selection
/// mark, colour word and line width; the kind codes and colour constants.
#pragma once

#include <cstdint>

#include "export.h"
#include "framework.h"

namespace quillform {

/// \brief Kind code of a line (CLine) in CBaseEl::m_nType: 101.
///
/// Hosts may write the number itself. No other code than 101 and 102 has a
/// meaning: collections pass over members of any other kind.
constexpr std::int32_t kLineType = 101;
/// \brief Kind code of an arc (CArc) in CBaseEl::m_nType: 102.
constexpr std::int32_t kArcType = 102;

/// \brief The value of CBaseEl::m_bySelect that marks a curve group in a
/// composite curve as selected: 0x96. Any other value is "not selected".
constexpr std::uint8_t kSelectedMark = 0x96;

/// \brief The colour every element starts with: 0x0000FF00, green.
///
/// Colour words are laid out 0x00BBGGRR; the top byte is zero.
constexpr std::uint32_t kDefaultColor = 0x0000FF00;
/// \brief The colour a composite curve lends its selected groups while they
/// draw: 0x0000FFFF, yellow.
constexpr std::uint32_t kSelectionColor = 0x0000FFFF;

}  // namespace quillform

/// \brief The base of the library's classes: what every element and
/// collection carries.
///
/// Derives from the framework's root class CObject. Only GetRuntimeClass()
/// and the destructor are virtual, in every class of the library; drawing
/// and queries are plain members of the concrete classes, which collections
/// choose by #m_nType. The virtual slots keep CObject's layout
/// (GetRuntimeClass, destructor, Serialize, AssertValid, Dump).
///
/// Objects come from the framework's allocator (CObject::operator new) and
/// go back through CObject::operator delete; deleting through a CBaseEl* or
/// CObject* destroys the whole object. An element belongs to whoever made
/// it until a collection's AddTail takes it.
class QUILLFORM_API CBaseEl : public CObject {
public:
    /// \brief Sets #m_qwHostData 0, #m_nType 0, #m_bySelect 0, #m_color
    /// 0x0000FF00 and #m_fWidth 1.0; #m_dwHostWord and #m_abyHostBytes stay
    /// unset.
    CBaseEl();
    /// \brief Frees nothing.
    ~CBaseEl() override;

    /// \brief The framework's factory: a new CBaseEl, or null (nothing
    /// constructed) when the allocator refuses. The caller owns it and
    /// deletes it.
    /// \return the new object as a CObject*, or null
    static CObject* CreateObject();
    /// \brief The runtime class record of the object's class: #classCBaseEl
    /// here.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;
    /// \brief The record of CBaseEl: name "CBaseEl", the object size,
    /// schema 1, factory CreateObject(), base class CObject. Registered with
    /// the framework while the module is loaded.
    static CRuntimeClass classCBaseEl;

    std::uint64_t
        m_qwHostData;  ///< the host's; zeroed by the constructor, never read by the library
    std::uint32_t m_dwHostWord;  ///< the host's; left unset, never read by the library
    std::int32_t
        m_nType;  ///< kind code: 101 line, 102 arc (set by the host); 0 from the constructor
    std::uint8_t m_bySelect;         ///< selection mark; 0x96 (kSelectedMark) selects a group in a
                                     ///< composite; 0 from the constructor
    std::uint8_t m_abyHostBytes[7];  ///< the host's; left unset, never read by the library
    std::uint32_t m_color;  ///< colour word 0x00BBGGRR; a collection may lend its own for one draw
                            ///< call and puts this back
    float m_fWidth;         ///< line width in pixels, passed unchanged to glLineWidth; 1.0 from the
                            ///< constructor

protected:
    /// \brief The record of the base class: CObject's.
    /// \return CObject::classCObject
    static CRuntimeClass* _GetBaseClass();
};

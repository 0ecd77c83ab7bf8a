// The base of every element and collection: kind code, selection mark,
// colour word and line width.
#pragma once

#include <cstdint>

#include "export.h"
#include "framework.h"

namespace quillform {

// Kind codes in m_nType; no other code has a meaning.
constexpr std::int32_t kLineType = 101;
constexpr std::int32_t kArcType = 102;

// The value of m_bySelect that marks a curve group as selected.
constexpr std::uint8_t kSelectedMark = 0x96;

// Colour words, laid out 0x00BBGGRR.
constexpr std::uint32_t kDefaultColor = 0x0000FF00;    // green
constexpr std::uint32_t kSelectionColor = 0x0000FFFF;  // yellow

}  // namespace quillform

class QUILLFORM_API CBaseEl : public CObject {
public:
    CBaseEl();
    ~CBaseEl() override;

    static CObject* CreateObject();
    CRuntimeClass* GetRuntimeClass() const override;
    static CRuntimeClass classCBaseEl;

    std::uint64_t m_qwHostData;    // zeroed by the constructor; the library never reads it
    std::uint32_t m_dwHostWord;    // the host's; the library never reads it
    std::int32_t m_nType;          // kind code: 101 line, 102 arc; 0 until the host sets it
    std::uint8_t m_bySelect;       // 0x96: selected
    std::uint8_t m_abyHostBytes[7];  // the host's; the library never reads them
    std::uint32_t m_color;         // colour word 0x00BBGGRR
    float m_fWidth;                // passed unchanged to glLineWidth

protected:
    static CRuntimeClass* _GetBaseClass();
};

// SPDX-License-Identifier: MIT
// The element base.
#include "quillform/base_el.h"

CBaseEl::CBaseEl()
    : m_qwHostData(0), m_nType(0), m_bySelect(0), m_color(quillform::kDefaultColor), m_fWidth(1.0f)
{
}

CBaseEl::~CBaseEl() = default;

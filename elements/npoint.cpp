// SPDX-License-Identifier: MIT
// The point element.
#include "quillform/npoint.h"

CNPoint::CNPoint() : m_pt{0.0, 0.0, 0.0} {}

CNPoint::~CNPoint() = default;

void CNPoint::redraw() const {}

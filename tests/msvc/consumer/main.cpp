// SPDX-License-Identifier: MIT
// Built against the installed package: a line through its class's record,
// measured by its member, and a numbered function called by name. The
// exit status says whether both gave 5.
#include <quillform/quillform.h>

int main()
{
    CRuntimeClass* lineClass = CRuntimeClass::FromName("CLine");
    if (lineClass == nullptr) return 2;
    CLine* line = static_cast<CLine*>(lineClass->CreateObject());
    if (line == nullptr) return 3;
    line->m_ptStart = point{0.0, 0.0, 0.0};
    line->m_ptEnd = point{3.0, 4.0, 0.0};
    const double length = line->GetLength();
    delete line;

    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    return length == 5.0 && PtDistance2D(&a, &b) == 5.0 ? 0 : 1;
}

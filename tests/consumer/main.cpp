// SPDX-License-Identifier: MIT
// Builds against the installed package: creates elements through the
// framework's records and calls numbered functions by name.
#include <quillform/quillform.h>

#include <cstdio>
#include <memory>

int main()
{
    CRuntimeClass* lineClass = CRuntimeClass::FromName("CLine");
    if (lineClass == nullptr) {
        std::puts("CLine is not registered");
        return 1;
    }
    CLine* line = static_cast<CLine*>(lineClass->CreateObject());
    if (line == nullptr) return 1;
    line->m_ptEnd = point{3.0, 4.0, 0.0};
    const double length = line->GetLength();
    delete line;

    const point a{0.0, 0.0, 5.0};
    const point b{3.0, 4.0, -7.0};
    const double d2 = PtDistance2D(&a, &b);
    std::printf("length %g, 2-D distance %g\n", length, d2);
    return length == 5.0 && d2 == 5.0 ? 0 : 1;
}

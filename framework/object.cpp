// SPDX-License-Identifier: MIT
// The root class: its record, its empty virtual slots and its allocation.
#include <new>

#include "quillform/framework.h"

// Supplies the root that other classes' records lead back to and the defaults they inherit. Its
// null base function ends the walk in IsDerivedFrom, which IsKindOf starts from the record the
// virtual GetRuntimeClass returns.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF,
                                       nullptr,   nullptr,         nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor.
void* CObject::operator new(std::size_t nSize) noexcept { return AfxAllocMemory(nSize); }

void CObject::operator delete(void* p) noexcept { ::operator delete(p); }

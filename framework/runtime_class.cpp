// SPDX-License-Identifier: MIT
// Runtime class records: creation, derivation and lookup by name.
#include <cstring>

#include "quillform/framework.h"

namespace {

// Returns the first match from head on, so of two records with the same name the one registered
// later wins. Records without a name are skipped.
CRuntimeClass* FindInList(CRuntimeClass* head, const char* name)
{
    for (CRuntimeClass* c = head; c != nullptr; c = c->m_pNextClass) {
        if (c->m_lpszClassName != nullptr && std::strcmp(c->m_lpszClassName, name) == 0) return c;
    }
    return nullptr;
}

}  // namespace

CObject* CRuntimeClass::CreateObject()
{
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this record, so a class counts as derived from itself. Records are compared by
    // address, not name, and a null pBaseClass gives false.
    for (const CRuntimeClass* c = this; c != nullptr;
         c = c->m_pfnGetBaseClass != nullptr ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == pBaseClass) return true;
    }
    return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (lpszClassName == nullptr) return nullptr;
    const AFX_MODULE_STATE* state = AfxGetModuleState();
    // The shared list comes before the libraries, which are searched newest first because their
    // constructor pushes at the head.
    if (CRuntimeClass* c = FindInList(state->m_classList, lpszClassName)) return c;
    for (const CDynLinkLibrary* dll = state->m_libraryList; dll != nullptr; dll = dll->m_pNextDLL) {
        if (CRuntimeClass* c = FindInList(dll->m_classList, lpszClassName)) return c;
    }
    return nullptr;
}

// SPDX-License-Identifier: MIT
// The module state that the host and its extension modules share.
#include "quillform/framework.h"

AFX_MODULE_STATE* AfxGetModuleState()
{
    static AFX_MODULE_STATE state{};
    return &state;
}

void AfxClassInit(CRuntimeClass* pNewClass)
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    pNewClass->m_pNextClass = state->m_classList;
    state->m_classList = pNewClass;
}

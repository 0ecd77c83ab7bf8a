// SPDX-License-Identifier: MIT
// Extension-module membership: what makes a module's classes known.
#include "quillform/framework.h"

// Moves the classes and factories a module has registered from the shared lists into its own
// state, then publishes them through CDynLinkLibrary objects on the shared library list. Init must
// come before the library object is constructed, because the constructor copies the captured
// heads; termination deletes the object, whose destructor unlinks it.
int AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule)
{
    AFX_MODULE_STATE* moduleState = AfxGetModuleState();
    if (hModule == nullptr) {
        // Refused: the module is about to be unmapped, so the lists must not
        // keep the records it registered since its pre-initialisation.
        moduleState->m_classList = moduleState->m_pClassInit;
        moduleState->m_factoryList = moduleState->m_pFactoryInit;
        return 0;
    }
    // A repeat call must not capture again, or the reset shared heads would overwrite the module's
    // own.
    if (state.bInitialized) return 1;

    state.hModule = hModule;
    state.pFirstSharedClass = moduleState->m_classList;
    state.pFirstSharedFactory = moduleState->m_factoryList;
    // With C -> B -> A and m_pClassInit at A, state keeps C and the shared list restarts at A. No
    // link is cut, so a walk from C still runs through A.
    moduleState->m_classList = moduleState->m_pClassInit;
    moduleState->m_factoryList = moduleState->m_pFactoryInit;
    state.bInitialized = true;
    return 1;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, int bAll)
{
    AFX_MODULE_STATE* moduleState = AfxGetModuleState();
    CDynLinkLibrary* dll = moduleState->m_libraryList;
    while (dll != nullptr) {
        // Read before the delete, which ends the life of the object holding the link.
        CDynLinkLibrary* next = dll->m_pNextDLL;
        if (bAll != 0 || dll->m_hModule == state.hModule) delete dll;
        dll = next;
    }
    state.bInitialized = false;
}

CRuntimeClass CDynLinkLibrary::classCDynLinkLibrary = {"CDynLinkLibrary",
                                                       sizeof(CDynLinkLibrary),
                                                       0xFFFF,
                                                       nullptr,
                                                       [] { return &CObject::classCObject; },
                                                       nullptr};

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, int bSystem)
    : m_hModule(state.hModule),
      m_classList(state.pFirstSharedClass),
      m_factoryList(state.pFirstSharedFactory),
      m_bSystem(bSystem)
{
    AFX_MODULE_STATE* moduleState = AfxGetModuleState();
    m_pNextDLL = moduleState->m_libraryList;
    moduleState->m_libraryList = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    // Following the links themselves lets one assignment unlink the head or a later entry alike.
    CDynLinkLibrary** link = &AfxGetModuleState()->m_libraryList;
    while (*link != nullptr && *link != this) link = &(*link)->m_pNextDLL;
    if (*link == this) *link = m_pNextDLL;
}

CRuntimeClass* CDynLinkLibrary::GetRuntimeClass() const { return &classCDynLinkLibrary; }

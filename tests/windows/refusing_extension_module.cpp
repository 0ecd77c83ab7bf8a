// SPDX-License-Identifier: MIT
// Extension-module membership that refuses: in place of the framework's own
// for the refusal test. Everything else of the framework is the real one.
#include "quillform/framework.h"
#include "refusing_framework.h"

namespace {
QfRefusalCounts g_counts{};
}

const QfRefusalCounts* QfRefusals() { return &g_counts; }

int AfxInitExtensionModule(AFX_EXTENSION_MODULE&, HINSTANCE hModule)
{
    ++g_counts.initCalls;
    g_counts.lastInstance = hModule;
    // As the framework does on refusal: the lists lose what the module
    // registered since its pre-initialisation.
    AFX_MODULE_STATE* moduleState = AfxGetModuleState();
    moduleState->m_classList = moduleState->m_pClassInit;
    moduleState->m_factoryList = moduleState->m_pFactoryInit;
    return 0;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, int)
{
    ++g_counts.termCalls;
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
      m_bSystem(bSystem),
      m_pNextDLL(nullptr)
{
    ++g_counts.libraries;
}

CDynLinkLibrary::~CDynLinkLibrary() = default;

CRuntimeClass* CDynLinkLibrary::GetRuntimeClass() const { return &classCDynLinkLibrary; }

// SPDX-License-Identifier: MIT
#include "frame/module_frame.h"

#include "quillform/arc.h"
#include "quillform/base_el.h"
#include "quillform/curve_cmp.h"
#include "quillform/curve_groop.h"
#include "quillform/line.h"
#include "quillform/npoint.h"

namespace quillform::frame {

AFX_EXTENSION_MODULE& ExtensionModule()
{
    // One record serves the whole load: process detach must end the membership with the same
    // object that process attach joined with.
    static AFX_EXTENSION_MODULE module{};
    return module;
}

int PreInitHook(HINSTANCE, unsigned long reason)
{
    if (reason == kProcessAttach) {
        AFX_MODULE_STATE* state = AfxGetModuleState();
        // Both heads are copied before they are cleared below; in the opposite order the lists
        // registered so far would be lost.
        state->m_pClassInit = state->m_classList;
        state->m_pFactoryInit = state->m_factoryList;
        state->m_classList = nullptr;
        state->m_factoryList = nullptr;
    }
    return 1;
}

void RegisterClasses()
{
    AfxClassInit(&CArc::classCArc);
    AfxClassInit(&CBaseEl::classCBaseEl);
    AfxClassInit(&CCurveCmp::classCCurveCmp);
    AfxClassInit(&CCurveGroop::classCCurveGroop);
    AfxClassInit(&CLine::classCLine);
    AfxClassInit(&CNPoint::classCNPoint);
}

int LoadHandler(HINSTANCE instance, unsigned long reason)
{
    if (reason == kProcessAttach) {
        // This 0 passes through ModuleMain to the entry point: DllMain turns it into FALSE, while
        // the ELF constructor ignores it.
        if (AfxInitExtensionModule(ExtensionModule(), instance) == 0) return 0;
        // Without storage the load still succeeds, only without the
        // registration object.
        new CDynLinkLibrary(ExtensionModule(), 0);
    } else if (reason == kProcessDetach) {
        AfxTermExtensionModule(ExtensionModule(), 0);
    }
    return 1;
}

int ModuleMain(HINSTANCE instance, unsigned long reason)
{
    // RegisterClasses takes no reason, so without this test thread and detach notifications would
    // register the six records again.
    if (reason == kProcessAttach) {
        PreInitHook(instance, reason);
        RegisterClasses();
    }
    return LoadHandler(instance, reason);
}

}  // namespace quillform::frame

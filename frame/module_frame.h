// SPDX-License-Identifier: MIT
// The module's load and unload steps, callable apart from the loader so
// that every path (a refused load, thread notifications) can be exercised.
#pragma once

#include "quillform/framework.h"

namespace quillform::frame {

// The loader's notifications, numbered as the loader with ordinals numbers
// them.
enum LoaderReason : unsigned long {
    kProcessDetach = 0,
    kProcessAttach = 1,
    kThreadAttach = 2,
    kThreadDetach = 3,
};

// Step 1 at process attach: moves the module state's class and factory list
// heads into their initial-value slots and empties the lists, so that the
// module's own registration lands in lists that hold nothing else. Does
// nothing for any other reason; never refuses.
int PreInitHook(HINSTANCE instance, unsigned long reason);

// Step 2: AfxClassInit for the six records, in their fixed order.
void RegisterClasses();

// Step 3: at process attach joins the framework as an extension module
// (0 when the framework refuses, and then no CDynLinkLibrary is made); at
// process detach ends the membership; thread notifications do nothing.
int LoadHandler(HINSTANCE instance, unsigned long reason);

// The three steps in their order for process attach; the handler alone for
// any other reason. This is what the loader's entry point runs.
int ModuleMain(HINSTANCE instance, unsigned long reason);

// The extension-module record handed to the framework.
AFX_EXTENSION_MODULE& ExtensionModule();

}  // namespace quillform::frame

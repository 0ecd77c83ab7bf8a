// SPDX-License-Identifier: MIT
#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace qvtest {

namespace {

// A window without a name never matches, while an empty prefix matches any named one, as strncmp
// then compares no characters.
bool NameBegins(Display* display, Window window, const std::string& prefix)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
    XFree(name);
    return match;
}

}  // namespace

bool DestroyWindowNamed(const std::string& display, const std::string& prefix, std::string* error)
{
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) {
        *error = "cannot open display " + display;
        return false;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // No window has the id 0, so it stands for "none yet": it keeps the loop going and later
    // decides the result.
    Window found = 0;
    // Lists direct children of the root only, bottom of the stack first, so the lowest of several
    // matches is taken.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i)
            if (NameBegins(d, children[i], prefix)) found = children[i];
        if (children != nullptr) XFree(children);
    }
    if (found == 0) {
        *error = "no window named '" + prefix + "...' on " + display;
    } else {
        XDestroyWindow(d, found);
        // XDestroyWindow only queues the request; this sends it and waits until the server has
        // processed it.
        XSync(d, False);
    }
    XCloseDisplay(d);
    return found != 0;
}

}  // namespace qvtest

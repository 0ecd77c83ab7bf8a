// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/window_x11.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace quillview {

namespace {

using Convert = Bool (*)(Display*, XEvent*, xEvent*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);

Window g_window = 0;
bool g_gone = false;
void (*g_destroyed)() = nullptr;
Convert g_convert = nullptr;
ErrorHandler g_previous = nullptr;

// Xlib's conversion of a DestroyNotify from the wire, seen before freeglut,
// which ignores the event.
Bool ConvertDestroyNotify(Display* display, XEvent* event, xEvent* wire)
{
    const Bool queued = g_convert != nullptr ? g_convert(display, event, wire) : False;
    if (event->type == DestroyNotify && event->xdestroywindow.window == g_window && !g_gone) {
        g_gone = true;
        if (g_destroyed != nullptr) g_destroyed();
    }
    return queued;
}

// The server reports the window's destruction before any error of a later
// request on it.
int OnError(Display* display, XErrorEvent* error)
{
    if (g_gone && error->resourceid == g_window) return 0;
    return g_previous != nullptr ? g_previous(display, error) : 0;
}

}  // namespace

void WatchForDestruction(void (*destroyed)())
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) return;
    g_window = window;
    g_destroyed = destroyed;
    g_convert = XESetWireToEvent(display, DestroyNotify, ConvertDestroyNotify);
    g_previous = XSetErrorHandler(OnError);
    // DestroyNotify comes with the window's structure events, added to what
    // freeglut selects (a selection replaces this client's mask).
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) != 0)
        XSelectInput(display, window, attributes.your_event_mask | StructureNotifyMask);
}

void StopWatching() { g_destroyed = nullptr; }

}  // namespace quillview

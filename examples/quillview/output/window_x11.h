// SPDX-License-Identifier: GPL-2.0-or-later
// The show window as X sees it, below freeglut: whether another client
// destroyed it.
#pragma once

namespace quillview {

// Watches the window of the current GLX context (the one freeglut has just
// made). When another client destroys it (XDestroyWindow), destroyed() is
// called once, as Xlib reads the event: it may only arrange for the main
// loop to end the run. From then on the X errors of requests on that window
// (a frame drawn before the loop ends) are ignored; any other error goes to
// the handler before. Does nothing without a GLX context.
void WatchForDestruction(void (*destroyed)());

// From here on the window is the program's own to destroy (freeglut does,
// when it closes the window or ends): destroyed() is not called again.
void StopWatching();

}  // namespace quillview

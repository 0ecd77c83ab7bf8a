// SPDX-License-Identifier: MIT
// A client of the test's own on an X display, acting on another program's
// windows.
#pragma once

#include <string>

namespace qvtest {

// Destroys the top-level window whose name begins with prefix on display,
// from a connection of its own, and waits until the server has done it.
// False with the reason in *error.
bool DestroyWindowNamed(const std::string& display, const std::string& prefix, std::string* error);

}  // namespace qvtest

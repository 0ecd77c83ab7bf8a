// SPDX-License-Identifier: GPL-2.0-or-later
// Where the executable, the module and the sample drawings are.
#pragma once

#include <string>

namespace quillview {

// The folder of the running executable, or empty when it cannot be told.
std::string ExecutableDir();

// A sample drawing by file name, from the sample folder at its place
// relative to the executable (the install's share folder; the build tree
// lays its samples out the same way). Empty if it is not there.
std::string FindSampleDrawing(const std::string& name);

}  // namespace quillview

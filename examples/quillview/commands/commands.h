// SPDX-License-Identifier: GPL-2.0-or-later
// The three commands. Each returns the process exit status.
#pragma once

#include <string>

#include "commands/options.h"

namespace quillview {

enum ExitStatus : int {
    kExitDone = 0,
    kExitMachine = 1,      // the machine could not: no OpenGL, no display, the disk full
    kExitRefused = 2,      // refused input: the drawing, an option, the output path
    kExitOutOfMemory = 3,  // an allocation failed; nothing was written
};

int RunRender(const Options& options);
int RunShow(const Options& options);
int RunConvert(const Options& options);

// The one line of a run that fails, on stderr; a failure after an
// allocation failed is reported as out of memory instead (by throwing).
void Fail(const std::string& message);

}  // namespace quillview

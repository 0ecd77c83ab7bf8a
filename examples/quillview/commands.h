// The two commands. Each returns the process exit status: 0 done, 1 the
// machine could not do it (no OpenGL, no display), 2 refused input.
#pragma once

#include "options.h"

namespace quillview {

int RunRender(const Options& options);
int RunShow(const Options& options);


}  // namespace quillview

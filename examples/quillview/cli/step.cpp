// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/step.h"

namespace quillview {

namespace {
// Set from the start, so there is text to report before any EnterStep.
const char* g_step = "starting";
}

void EnterStep(const char* step) { g_step = step; }

const char* CurrentStep() { return g_step; }

}  // namespace quillview

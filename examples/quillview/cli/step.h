// SPDX-License-Identifier: GPL-2.0-or-later
// The step a run is in, for the one line that reports running out of
// memory: "out of memory while <step>". Each phase names itself on entry;
// the handler at the top of the program reads the name back.
#pragma once

namespace quillview {

// step: a string literal (kept, not copied, so that naming a step never
// allocates).
void EnterStep(const char* step);
const char* CurrentStep();

}  // namespace quillview

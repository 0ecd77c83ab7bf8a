// SPDX-License-Identifier: GPL-2.0-or-later
// Reads an ASCII DXF drawing into the host's model: the library's
// callbacks hand each entity to entities/, which turns it into lines and
// arcs; blocks are expanded once the whole file is read. What is not drawn
// is counted by entity name and by reason.
#pragma once

#include <string>

#include "entities/blocks.h"
#include "entities/drawing.h"

namespace quillview {

// False with a one-line message naming the file (and line) in *error.
// When the expansion meets a limit it draws what fits and warns on stderr.
bool ReadDxf(const std::string& path, Drawing* drawing, std::string* error,
             const ExpandLimits& limits = ExpandLimits{});

}  // namespace quillview

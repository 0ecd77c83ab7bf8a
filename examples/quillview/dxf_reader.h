// Reads an ASCII DXF drawing into the host's model: LINE, ARC, CIRCLE and
// LWPOLYLINE become lines and arcs on their layers; everything else is
// counted as unsupported, degenerate pieces as skipped.
#pragma once

#include <string>

#include "drawing.h"

namespace quillview {

// False with a one-line message naming the file (and line) in *error.
bool ReadDxf(const std::string& path, Drawing* drawing, std::string* error);

}  // namespace quillview

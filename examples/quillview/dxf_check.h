// The checks a DXF file passes before the DXF library reads it: that it is
// an ASCII DXF file at all, that it is complete, and that every number in it
// is well formed and finite. The library itself reads leniently (a
// malformed number becomes 0, a truncated file ends quietly), so without
// these checks bad input would be drawn as if it were good.
#pragma once

#include <string>

namespace quillview {

// Reads path into *text and checks it. False with a one-line message that
// names the file (and the line, where there is one) in *error.
bool ReadAndCheckDxf(const std::string& path, std::string* text, std::string* error);

}  // namespace quillview

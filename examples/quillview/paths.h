// Where the executable, the module and the sample drawings are.
#pragma once

#include <string>

namespace quillview {

// The folder of the running executable, or empty when it cannot be told.
std::string ExecutableDir();

// The bracket sample: in the install's share folder beside the executable,
// else in the source tree this executable was built from. Empty if neither.
std::string FindSampleDrawing(const std::string& name);

}  // namespace quillview

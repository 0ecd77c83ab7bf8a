// SPDX-License-Identifier: MIT
// Vector basics used inside the library beyond the numbered functions.
#pragma once

#include "geom/constants.h"

namespace quillform {

// acos(c) for -1 <= c <= 1; 0.0 above 1; PI (the 12-digit value) below -1
// and for NaN.
double ClampedAcos(double c);

}  // namespace quillform

// Vector basics used inside the library beyond the numbered functions.
#pragma once

namespace quillform {

// The library's 12-digit pi and the values formed from it.
constexpr double PI = 3.14159265359;
constexpr double TWO_PI = 6.28318530718;
constexpr double HALF_PI = 1.570796326795;

// acos(c) for -1 <= c <= 1; 0.0 above 1; PI (the 12-digit value) below -1
// and for NaN.
double ClampedAcos(double c);

}  // namespace quillform

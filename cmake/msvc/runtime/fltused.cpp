// SPDX-License-Identifier: MIT
// The compiler references _fltused from every object that uses floating
// point; the Visual C++ runtime defines it to pull in its floating-point
// support. Nothing reads its value.
extern "C" {
extern const int _fltused;
const int _fltused = 0x9875;
}

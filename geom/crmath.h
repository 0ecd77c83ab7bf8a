// SPDX-License-Identifier: MIT
// The library's own sine, cosine, arc cosine and two-argument arc tangent:
// correctly rounded (the double nearest the exact value) and built from
// integer and IEEE double arithmetic alone, so every build gives the same
// bits whatever its C runtime. Special values as C99 Annex F gives them.
#pragma once

namespace quillform {

double CrSin(double x);
double CrCos(double x);
// CrSin(x) and CrCos(x) from one reduction.
void CrSinCos(double x, double& s, double& c);
double CrAcos(double x);
double CrAtan2(double y, double x);

}  // namespace quillform

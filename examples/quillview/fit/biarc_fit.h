// SPDX-License-Identifier: GPL-2.0-or-later
// Fits a curve with a tangent-continuous chain of biarcs: greedy, each biarc
// over the longest parameter span whose both-way distance to the curve
// stays within the tolerance.
#pragma once

#include "fit/curve.h"
#include "fit/fit.h"

namespace quillfit {

// tolerance must be positive and finite. The path starts and ends at the
// curve's end points; a curve whose ends meet (to rounding) closes bitwise.
FitResult FitCurve(const Curve& curve, double tolerance, const Limits& limits);

// Distance from q to a fitted piece.
double DistanceToPiece(const Piece& piece, Vec2 q);

// The point of a piece at fraction f of the way along it.
Vec2 PointOnPiece(const Piece& piece, double f);

}  // namespace quillfit

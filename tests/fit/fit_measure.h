// SPDX-License-Identifier: MIT
// Measuring a fitted path against a densely sampled curve, both ways. The
// pieces are read as the host reads them (start, end, centre, direction),
// not through the fitter's own arithmetic.
#pragma once

#include <vector>

#include "fit/fit.h"

namespace fittest {

using quillfit::Piece;

// Largest distance from a curve sample to the nearest piece.
double CurveToPath(const std::vector<quillfit::Vec2>& curve, const std::vector<Piece>& pieces);

// Largest distance from a point of the path (perPiece points on each piece)
// to the polyline through the curve samples.
double PathToCurve(const std::vector<Piece>& pieces, const std::vector<quillfit::Vec2>& curve,
                   int perPiece);

// Angle between the tangents where piece i ends and piece i+1 starts.
double JoinAngle(const Piece& a, const Piece& b);

}  // namespace fittest

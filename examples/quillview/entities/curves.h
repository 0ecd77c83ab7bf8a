// SPDX-License-Identifier: GPL-2.0-or-later
// LINE, ARC and CIRCLE as pieces, and the line and arc pieces every other
// entity family is built from.
#pragma once

#include "entities/source.h"

namespace quillview {

// A line from a to b; zero length is left out with the reason.
void AddLinePiece(const point& a, const point& b, const char* zeroLengthReason, SourceEntity* e);

// An arc of the OCS plane at height z: centre (cx, cy), radius r, from
// bearing a1 to a2 (radians, counter-clockwise when ccw), or a full circle
// from bearing 0 when full. Mapped into the container by ocs.
Piece OcsArc(double cx, double cy, double z, double r, double a1, double a2, bool ccw, bool full,
             const Affine& ocs);

void LineEntity(const point& a, const point& b, SourceEntity* e);
// Angles in degrees, counter-clockwise in the OCS.
void ArcEntity(const point& center, double radius, double degrees1, double degrees2,
               const Affine& ocs, SourceEntity* e);
void CircleEntity(const point& center, double radius, const Affine& ocs, SourceEntity* e);

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// LWPOLYLINE, the old-style POLYLINE in its kinds (2D, 3D, polygon mesh,
// polyface mesh) and LEADER as pieces.
#pragma once

#include <array>
#include <vector>

#include "entities/source.h"

namespace quillview {

struct PolyVertex {
    double x = 0.0, y = 0.0, z = 0.0, bulge = 0.0;
    // The width of the segment that starts here, at its start and its end
    // (2D polylines only; 0: a centreline alone).
    double startWidth = 0.0, endWidth = 0.0;
};

// A 2D polyline of the OCS plane at height elevation: segment i runs from
// vertex i to vertex i + 1 (closed: the last back to the first) and is an
// arc when vertex i has a bulge. type names the entity in skip reasons.
void Polyline2dEntity(const std::vector<PolyVertex>& v, bool closed, double elevation,
                      const Affine& ocs, const char* type, SourceEntity* e);

// Straight segments between world points (3D polyline, LEADER).
void PathEntity(const std::vector<PolyVertex>& v, bool closed, const char* type, SourceEntity* e);

// An m x n polygon mesh, row by row; closedM / closedN join the last row /
// column back to the first.
void PolygonMeshEntity(const std::vector<PolyVertex>& v, unsigned m, unsigned n, bool closedM,
                       bool closedN, SourceEntity* e);

// A polyface mesh: faces of up to four 1-based vertex indices (0: unused; a
// negative index hides the edge that starts at it). An edge two faces
// share is drawn once.
void PolyfaceEntity(const std::vector<PolyVertex>& v, const std::vector<std::array<int, 4>>& faces,
                    SourceEntity* e);

}  // namespace quillview

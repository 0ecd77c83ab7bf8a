// SPDX-License-Identifier: GPL-2.0-or-later
// MESH, the subdivision mesh entity, as the edges of its base faces.
#pragma once

#include <vector>

#include "entities/source.h"

namespace quillview {

// A MESH (world coordinates): faceList is its face list as written (a
// vertex count, that many 0-based vertex indices, the next face's count,
// ...). Every face edge is a line, an edge that faces share drawn once;
// an edge with an index beyond the vertices is left out, as is a face of
// fewer than two vertices, each with the reason. Drawn at subdivision
// level 0: the mesh's own vertices.
void MeshEntity(const std::vector<point>& vertices, const std::vector<long long>& faceList,
                SourceEntity* e);

}  // namespace quillview

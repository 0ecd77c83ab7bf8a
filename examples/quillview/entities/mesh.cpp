// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/mesh.h"

#include <algorithm>
#include <set>
#include <utility>

#include "entities/curves.h"

namespace quillview {

// Draws a mesh as a wireframe from a flat list in which each face is a vertex count followed by
// its indices. Bad faces and edges leave a reason in e->skipped and the walk goes on.
void MeshEntity(const std::vector<point>& vertices, const std::vector<long long>& faceList,
                SourceEntity* e)
{
    const long long n = static_cast<long long>(vertices.size());
    std::set<std::pair<long long, long long>> drawn;
    std::size_t i = 0;
    while (i < faceList.size()) {
        const long long count = faceList[i++];
        // A face's indices run to the end of the list at most.
        const std::size_t left = faceList.size() - i;
        // A count of 4 with 3 indices left makes a triangle; a count of zero or less consumes only
        // itself.
        const std::size_t size = count <= 0 ? 0
                                            : static_cast<std::size_t>(std::min<long long>(
                                                  count, static_cast<long long>(left)));
        const std::size_t first = i;
        // Moving on before the checks lets a skipped face resume at the next count.
        i += size;
        if (size < 2) {
            e->skipped.emplace_back("MESH face of fewer than two vertices");
            continue;
        }
        // Two vertices make one edge, as wrapping round would only retrace it.
        const std::size_t edges = size == 2 ? 1 : size;
        for (std::size_t k = 0; k < edges; ++k) {
            const long long a = faceList[first + k], b = faceList[first + (k + 1) % size];
            // Checked before indexing; one bad index in a triangle is reported for both edges that
            // touch it.
            if (a < 0 || b < 0 || a >= n || b >= n) {
                e->skipped.emplace_back("MESH face with a vertex index out of range");
                continue;
            }
            // Ordering the pair makes 3-7 and 7-3 one key, so an edge shared by faces is drawn
            // once.
            if (!drawn.insert({std::min(a, b), std::max(a, b)}).second) continue;
            AddLinePiece(vertices[static_cast<std::size_t>(a)],
                         vertices[static_cast<std::size_t>(b)], "zero-length MESH edge", e);
        }
    }
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// The groups of what the DXF library does not read, taken as the file
// streams by: MESH, IMAGE and WIPEOUT, the DIMSTYLE table's arrow sizes,
// and a LEADER's dimension style and the overrides it carries.
#pragma once

#include <string>
#include <vector>

#include "entities/arrowheads.h"
#include "entities/frames.h"

namespace quillview {

struct MeshGroups {
    std::vector<point> vertices;   // 10/20/30 after the vertex count (92)
    std::vector<long long> faces;  // the 90s of the face list (93)
};

struct LeaderGroups {
    std::string style;      // 3: the dimension style's name, as written
    ArrowValues overrides;  // from the DSTYLE extended data
};

class RawEntities {
public:
    // A group 0 of the file: the entity that ended is read from what is
    // current before this; a LEADER's groups stay until the next one.
    void NextEntity(const std::string& name);
    // Every other group. Defined here so that the look at every group of
    // the file costs a test, not a call, for the entities not collected.
    void Pair(unsigned code, const std::string& value)
    {
        if (kind_ != Kind::kNone) Take(code, value);
    }

    // The entity that is ending.
    int aci() const { return aci_; }
    int rgb() const { return rgb_; }
    const MeshGroups& mesh() const { return mesh_; }
    const FrameGroups& frame() const { return frame_; }
    // A DIMSTYLE entry: its name as written and its DIMASZ / DIMSCALE.
    const std::string& styleName() const { return styleName_; }
    const ArrowValues& style() const { return style_; }
    // The LEADER before the current entity (the library hands a leader
    // over once the next entity has begun).
    const LeaderGroups& previousLeader() const { return previousLeader_; }

private:
    enum class Kind { kNone, kMesh, kFrame, kLeader, kStyle };
    void Take(unsigned code, const std::string& value);
    void TakeMesh(unsigned code, const std::string& value);
    void TakeFrame(unsigned code, const std::string& value);
    void TakeLeader(unsigned code, const std::string& value);

    Kind kind_ = Kind::kNone;
    int aci_ = 256, rgb_ = -1;
    MeshGroups mesh_;
    bool meshVertices_ = false;  // after 92, before 93
    long long faceItems_ = 0;    // items of the face list still to come
    FrameGroups frame_;
    std::string styleName_;
    ArrowValues style_;
    LeaderGroups leader_, previousLeader_;
    bool leaderData_ = false;  // in the DSTYLE extended data
    int overrideCode_ = -1;    // the dimension variable whose value comes next
};

}  // namespace quillview

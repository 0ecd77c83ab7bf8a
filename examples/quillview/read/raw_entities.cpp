// SPDX-License-Identifier: GPL-2.0-or-later
#include "read/raw_entities.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "read/entry_name.h"

namespace quillview {

namespace {

// Sorts the group pairs of a few entity kinds into plain records as they stream by. NextEntity
// chooses the kind by name and clears what it is about to fill, then Take hands the pairs to that
// kind's collector, which files them by code. State carries over from pair to pair: a y or z group
// completes the point its x group began, and flags and counts tell which list a repeated code
// belongs to. A record must be read before the next entity of its kind begins, since that clears
// it.
double Real(const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : v;
}

long long Integer(const std::string& s)
{
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() ? 0 : v;
}

// Clamped rather than cast straight down, so 4294967296 becomes the largest int and not a wrapped
// 0.
int Int(const std::string& s)
{
    const long long v = Integer(s);
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace

void RawEntities::NextEntity(const std::string& name)
{
    // Here kind_ still names the entity that is ending, so this must come before the reset below
    // and before kind_ changes. Other kinds leave previousLeader_ alone.
    if (kind_ == Kind::kLeader) previousLeader_ = std::move(leader_);
    leader_ = LeaderGroups{};
    // These values stand when the entity has no 62 or 420 group.
    aci_ = 256;
    rgb_ = -1;
    if (Is(name, "MESH")) {
        kind_ = Kind::kMesh;
        mesh_ = MeshGroups{};
        meshVertices_ = false;
        faceItems_ = 0;
    } else if (Is(name, "IMAGE") || Is(name, "WIPEOUT")) {
        kind_ = Kind::kFrame;
        frame_ = FrameGroups{};
    } else if (Is(name, "LEADER")) {
        kind_ = Kind::kLeader;
        leaderData_ = false;
        // A leader that ended between a variable's code and its value must not pass the code on to
        // this one.
        overrideCode_ = -1;
    } else if (Is(name, "DIMSTYLE")) {
        kind_ = Kind::kStyle;
        styleName_.clear();
        style_ = ArrowValues{};
    } else {
        kind_ = Kind::kNone;
    }
}

void RawEntities::Take(unsigned code, const std::string& value)
{
    if (code == 62) aci_ = Int(value);
    if (code == 420) rgb_ = Int(value);
    switch (kind_) {
    case Kind::kMesh: TakeMesh(code, value); break;
    case Kind::kFrame: TakeFrame(code, value); break;
    case Kind::kLeader: TakeLeader(code, value); break;
    case Kind::kStyle:
        if (code == 2) styleName_ = value;
        if (code == 41) style_.size = Real(value);
        if (code == 40) style_.scale = Real(value);
        break;
    case Kind::kNone: break;
    }
}

void RawEntities::TakeMesh(unsigned code, const std::string& value)
{
    std::vector<point>& v = mesh_.vertices;
    switch (code) {
    case 92: meshVertices_ = true; break;
    case 10:
        // An x opens a new vertex with y and z at zero; the 20 and 30 that follow fill in the last
        // one, so a missing 30 leaves z at 0.
        if (meshVertices_) v.push_back(point{Real(value), 0.0, 0.0});
        break;
    case 20:
        if (meshVertices_ && !v.empty()) v.back().y = Real(value);
        break;
    case 30:
        if (meshVertices_ && !v.empty()) v.back().z = Real(value);
        break;
    case 93:
        meshVertices_ = false;
        // With a 93 of 5, the next five 90s are stored and a sixth is ignored; zero or less stores
        // none.
        faceItems_ = Integer(value);
        break;
    case 90:
        // Edges (94) and overrides (90 too) follow the face list.
        if (faceItems_ > 0) {
            mesh_.faces.push_back(Integer(value));
            --faceItems_;
        }
        break;
    case 94:
    case 95:
        meshVertices_ = false;
        faceItems_ = 0;
        break;
    default: break;
    }
}

void RawEntities::TakeFrame(unsigned code, const std::string& value)
{
    FrameGroups& f = frame_;
    switch (code) {
    case 10: f.insert.x = Real(value); break;
    case 20: f.insert.y = Real(value); break;
    case 30: f.insert.z = Real(value); break;
    case 11: f.u.x = Real(value); break;
    case 21: f.u.y = Real(value); break;
    case 31: f.u.z = Real(value); break;
    case 12: f.v.x = Real(value); break;
    case 22: f.v.y = Real(value); break;
    case 32: f.v.z = Real(value); break;
    case 13: f.width = Real(value); break;
    case 23: f.height = Real(value); break;
    case 71: f.clipType = Int(value); break;
    case 280: f.clipping = Int(value) != 0; break;
    case 14: f.boundary.push_back(point{Real(value), 0.0, 0.0}); break;
    case 24:
        if (!f.boundary.empty()) f.boundary.back().y = Real(value);
        break;
    default: break;
    }
}

void RawEntities::TakeLeader(unsigned code, const std::string& value)
{
    if (code == 3) leader_.style = value;
    if (code == 1000 && value == "DSTYLE") leaderData_ = true;
    if (!leaderData_) return;
    if (code == 1002 && value == "}") {
        leaderData_ = false;
        return;
    }
    // Pairs of a 1070 naming the variable by its group code and its value.
    if (code == 1070 && overrideCode_ < 0) {
        // Returning here keeps this 1070 from being taken as its own value below.
        overrideCode_ = Int(value);
        return;
    }
    // A value may itself be a 1070, so only overrideCode_ tells code from value: 1070 = 41 then
    // 1040 = 2.5 sets size to 2.5. The value of a variable not kept is consumed too, which keeps
    // the pairs in step.
    if (overrideCode_ >= 0 && (code == 1040 || code == 1070)) {
        if (overrideCode_ == 41) leader_.overrides.size = Real(value);
        if (overrideCode_ == 40) leader_.overrides.scale = Real(value);
        overrideCode_ = -1;
    }
}

}  // namespace quillview

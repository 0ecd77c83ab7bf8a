// SPDX-License-Identifier: GPL-2.0-or-later
// HATCH as its groups pass: the library hands over the entity (its solid
// flag and pattern name) once it has ended, but its boundary paths only as
// it last parsed them (a hatch with no path gets the edges of the one
// before, and what it takes from the groups ahead of the first edge
// depends on a member it never set), and none of the rest: the paths, the
// elevation, the style, the double flag, the pattern definition lines and
// a gradient's first colour are taken from the groups here.
#pragma once

#include <dl_entities.h>

#include <string>
#include <utility>
#include <vector>

#include "entities/colors.h"
#include "entities/hatch.h"
#include "read/entry_name.h"

namespace quillview {

class HatchEntities {
public:
    // The start of each entity (group 0) with its name, and every group of
    // the file; only a HATCH's are kept.
    void NextEntity(const std::string& name)
    {
        std::swap(previous_, current_);
        current_.Reset(Is(name, "HATCH"));
    }
    void Pair(unsigned code, const std::string& value)
    {
        if (current_.active) current_.Take(code, value);
    }

    // The hatch the library hands over (the one whose groups ended at the
    // last group 0) into *e. The patterns of a file make at most as many
    // pieces as an expansion goes through (budget): a file of small
    // hatches held in blocks stays bounded, and what is left out could not
    // be drawn.
    void Build(const DL_HatchData& d, const Affine& ocs, SourceEntity* e);
    void SetBudget(std::size_t pieces) { budget_ = pieces; }
    HatchData Take(const DL_HatchData& d) const;
    // A gradient is filled in its first colour, where it names one.
    bool GradientColor(DxfColor* color) const;

private:
    // An edge's groups as written (angles in degrees).
    struct RawEdge {
        int type = 0;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // 10/20, 11/21
        double g40 = 0.0, g50 = 0.0, g51 = 0.0;
        bool ccw = true;  // 73
        // Spline.
        int degree = 3;
        bool rational = false, periodic = false;
        std::vector<double> knots, weights;
        std::vector<quillfit::Vec3> control, fit;
        bool hasStart = false, hasEnd = false;
        quillfit::Vec3 start, end;
    };
    struct RawPath {
        bool polyline = false;
        std::vector<quillfit::Vec3> vertices;  // x, y, bulge
        std::vector<RawEdge> edges;
    };
    struct Groups {
        bool active = false;
        bool inPaths = false;  // from group 91 to the style that follows the paths
        bool hasZ = false;
        double z = 0.0;
        int style = 0;
        bool doubled = false;
        bool gradient = false;
        int aci = -1, rgb = -1;
        std::vector<RawPath> paths;
        std::vector<PatternLine> lines;
        void Reset(bool hatch);
        void Take(unsigned code, const std::string& value);
        void PathGroup(unsigned code, const std::string& value);
        void EdgeGroup(RawEdge& e, unsigned code, double v);
    };
    static HatchEdge Edge(const RawEdge& r);

    Groups current_, previous_;
    std::size_t budget_ = 4000000;
};

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing as read, before blocks are expanded: model space and every
// block definition as lists of entities, each entity already turned into
// pieces (lines and arcs) in its container's coordinates.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entities/colors.h"
#include "entities/curve_records.h"
#include "entities/drawing.h"
#include "entities/transform.h"

namespace quillview {

// A line, or an arc in the plane spanned by the unit axes ux, uy (ccw
// counts about ux x uy). A full circle has start == end.
struct Piece {
    ElementKind kind = ElementKind::Line;
    point start{0.0, 0.0, 0.0}, end{0.0, 0.0, 0.0};
    point center{0.0, 0.0, 0.0};
    double radius = 0.0;
    bool ccw = true;
    Vec3 ux{1.0, 0.0, 0.0}, uy{0.0, 1.0, 0.0};
};

// A block reference: the block's base point goes to the insertion point,
// scaled, then rotated, in the entity's OCS; cols x rows copies spaced
// along the rotated axes.
struct InsertRef {
    std::string block;
    point at{0.0, 0.0, 0.0};
    double sx = 1.0, sy = 1.0, sz = 1.0;
    double degrees = 0.0;
    int cols = 1, rows = 1;
    double colSpacing = 0.0, rowSpacing = 0.0;
    Affine ocs;
};

// A filled area in the entity's container's coordinates: closed loops of
// points (curved edges flattened where the entity is read).
struct FillShape {
    std::vector<std::vector<point>> loops;
    bool nonzero = false;     // the non-zero winding rule; odd-even otherwise
    bool background = false;  // painted in the background colour (WIPEOUT)
};

// An XLINE (both ways from its base) or a RAY (from its base along the
// direction), cut to the drawing's box once the file is read.
struct Ray {
    point base{0.0, 0.0, 0.0};
    Vec3 direction{1.0, 0.0, 0.0};
    bool both = false;
};

enum class EntityKind { Geometry, Insert, Unsupported };

struct SourceEntity {
    EntityKind kind = EntityKind::Geometry;
    std::string type;  // the DXF entity name
    int layer = 0;     // index into SourceDrawing::layerNames
    DxfColor color;
    int weight = kWeightByLayer;  // group 370 by EntityWeight
    std::vector<Piece> pieces;
    InsertRef insert;
    std::vector<std::string> skipped;  // reasons for pieces left out
    std::vector<CurveRecord> curves;   // ELLIPSE and SPLINE, to be fitted
    std::vector<FillShape> fills;      // areas drawn filled beneath the lines
    std::vector<point> dots;           // points drawn as dots
    std::vector<Ray> rays;             // XLINE and RAY, cut once the box is known
    TextTally text;                    // what its pieces are as text
};

struct Block {
    std::string name;
    point base{0.0, 0.0, 0.0};
    std::vector<SourceEntity> entities;
};

// Layer and block names are compared as DXF compares them: ASCII letters
// without regard to case.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct SourceDrawing {
    std::vector<std::string> layerNames;  // "0" is always index 0; as first written
    std::map<std::string, int, NoCase> layerIndex;
    std::map<std::string, LayerStyle, NoCase> layerTable;  // as the LAYER table gives them
    std::vector<SourceEntity> model;
    std::map<std::string, Block, NoCase> blocks;
    int paperSpace = 0;  // entities of paper space, not drawn

    SourceDrawing();
    int LayerId(const std::string& name);

private:
    std::string lastLayerName_;
    int lastLayerId_ = 0;
};

}  // namespace quillview

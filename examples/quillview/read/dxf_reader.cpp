// SPDX-License-Identifier: GPL-2.0-or-later
#include "read/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "entities/blocks.h"
#include "entities/colors.h"
#include "entities/arrowheads.h"
#include "entities/box_bound.h"
#include "entities/curves.h"
#include "entities/faces.h"
#include "entities/frames.h"
#include "entities/header.h"
#include "entities/mesh.h"
#include "entities/points.h"
#include "entities/line_weights.h"
#include "entities/hatch.h"
#include "entities/mtext.h"
#include "entities/polylines.h"
#include "entities/source.h"
#include "entities/text.h"
#include "entities/wide_polylines.h"
#include "read/curve_entities.h"
#include "read/dxf_check.h"
#include "read/entry_name.h"
#include "read/hatch_entity.h"
#include "read/names.h"
#include "read/raw_entities.h"

namespace quillview {

namespace {

// A group value as an int: out-of-range values clamp to the int range,
// text that is no number reads as fallback.
int IntValue(const std::string& s, int fallback)
{
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return fallback;
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double RealValue(const std::string& s, double fallback)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? fallback : v;
}

// The sections whose entries are read; the others' are passed over.
enum class Section { kOther, kTables, kBlocks, kEntities };

Section SectionNamed(const std::string& name)
{
    if (name == "ENTITIES") return Section::kEntities;
    if (name == "BLOCKS") return Section::kBlocks;
    if (name == "TABLES") return Section::kTables;
    return Section::kOther;
}

// The groups of one entity that the library's callbacks do not hand over:
// the extrusion direction, a POLYLINE's elevation, the flags of a VERTEX
// or 3DFACE, a polyface face's vertex indices, a DIMENSION's block, and
// the layer and space of entities the library does not read (with an
// ACAD_TABLE's block reference and colour).
struct Record {
    std::string name;
    Section section = Section::kOther;
    std::string layer = "0";
    std::string block;
    bool paper = false;
    int flags = 0;
    std::array<int, 4> indices{0, 0, 0, 0};
    Vec3 extrusion{0.0, 0.0, 1.0};
    std::string zText;  // the first group 30, read only where it is used
    bool hasZ = false;
    // TEXT, MTEXT, ATTRIB and ATTDEF: their groups as written (the strings
    // not yet decoded).
    bool textual = false;
    TextGroups text;
    // ACAD_TABLE: the block reference's groups come first, before the
    // table's own (from its subclass marker on), whose cells repeat group 2
    // (a long text's chunks) and points; the first of each is the one kept.
    bool table = false, tableData = false, tableBlock = false;
    std::array<bool, 3> tableAxis{false, false, false};
    point tableAt{0.0, 0.0, 0.0};
    int aci = 256, rgb = -1;
    int weight = kWeightByLayer;  // group 370 (an ACAD_TABLE's own, not its cells')
    // LWPOLYLINE, POLYLINE and VERTEX: the widths, 43 the constant one and
    // 40/41 the start and end (an LWPOLYLINE's after each vertex's 10, NaN
    // where one is not given).
    bool widths = false;
    double width43 = 0.0, width40 = 0.0, width41 = 0.0;
    bool has40 = false, has41 = false;
    std::vector<std::array<double, 2>> vertexWidths;

    // A new entry, keeping the strings' storage: one begins at every group
    // 0 of the file.
    void Start(const std::string& entry, Section in)
    {
        name = entry;
        section = in;
        layer.assign(1, '0');
        block.clear();
        paper = false;
        flags = 0;
        indices = {0, 0, 0, 0};
        extrusion = Vec3{0.0, 0.0, 1.0};
        zText.clear();
        hasZ = false;
        textual =
            Is(entry, "TEXT") || Is(entry, "MTEXT") || Is(entry, "ATTRIB") || Is(entry, "ATTDEF");
        if (textual) text = TextGroups{};
        table = Is(entry, "ACAD_TABLE");
        tableData = tableBlock = false;
        tableAxis = {false, false, false};
        tableAt = point{0.0, 0.0, 0.0};
        aci = 256;
        rgb = -1;
        weight = kWeightByLayer;
        widths = Is(entry, "LWPOLYLINE") || Is(entry, "POLYLINE") || Is(entry, "VERTEX");
        width43 = width40 = width41 = 0.0;
        has40 = has41 = false;
        vertexWidths.clear();
    }

    void TakeWidth(unsigned code, const std::string& value)
    {
        const bool lw = Is(name, "LWPOLYLINE");
        if (code == 10 && lw) vertexWidths.push_back({NAN, NAN});
        if (code == 43) width43 = RealValue(value, 0.0);
        if (code != 40 && code != 41) return;
        const double w = RealValue(value, 0.0);
        if (lw) {
            if (!vertexWidths.empty()) vertexWidths.back()[code - 40] = w;
        } else if (code == 40) {
            width40 = w, has40 = true;
        } else {
            width41 = w, has41 = true;
        }
    }

    void TakeTable(unsigned code, const std::string& value)
    {
        if (code == 62) aci = IntValue(value, 256);
        if (code == 420) rgb = IntValue(value, -1);
        if (code == 100 && value == "AcDbTable") tableData = true;
        if (tableData) return;
        if (code == 2 && !tableBlock) {
            block = value;
            tableBlock = true;
        }
        double* const axis[3] = {&tableAt.x, &tableAt.y, &tableAt.z};
        for (unsigned k = 0; k < 3; ++k)
            if (code == 10 + 10 * k && !tableAxis[k]) {
                *axis[k] = RealValue(value, 0.0);
                tableAxis[k] = true;
            }
    }

    void TakeText(unsigned code, const std::string& value)
    {
        TextGroups& t = text;
        switch (code) {
        case 1: t.value = value; break;
        case 3: t.chunks += value; break;
        case 10: t.first.x = RealValue(value, 0.0), t.hasFirst = true; break;
        case 20: t.first.y = RealValue(value, 0.0); break;
        case 30: t.first.z = RealValue(value, 0.0); break;
        case 11: t.second.x = RealValue(value, 0.0), t.hasSecond = true; break;
        case 21: t.second.y = RealValue(value, 0.0); break;
        case 31: t.second.z = RealValue(value, 0.0); break;
        case 40: t.g40 = RealValue(value, 0.0); break;
        case 41: t.g41 = RealValue(value, 1.0), t.hasG41 = true; break;
        case 44: t.g44 = RealValue(value, 1.0); break;
        case 50: t.g50 = RealValue(value, 0.0); break;
        case 51: t.g51 = RealValue(value, 0.0); break;
        case 62: t.g62 = IntValue(value, 256); break;
        case 70: t.g70 = IntValue(value, 0); break;
        case 71: t.g71 = IntValue(value, 0); break;
        case 72: t.g72 = IntValue(value, 0); break;
        case 73: t.g73 = IntValue(value, 0); break;
        case 74: t.g74 = IntValue(value, 0); break;
        case 420: t.g420 = IntValue(value, -1); break;
        default: break;
        }
    }

    double z() const { return RealValue(zText, 0.0); }

    void Take(unsigned code, const std::string& value)
    {
        if (textual) TakeText(code, value);
        if (table) TakeTable(code, value);
        if (widths) TakeWidth(code, value);
        switch (code) {
        case 2:
            if (!table) block = value;
            break;
        case 8: layer = value; break;
        case 30:
            if (!hasZ) zText = value;
            hasZ = true;
            break;
        case 67: paper = IntValue(value, 0) == 1; break;
        case 370:
            if (!tableData) weight = EntityWeight(IntValue(value, kWeightByLayer));
            break;
        case 70: flags = IntValue(value, 0); break;
        case 71:
        case 72:
        case 73:
        case 74: indices[code - 71] = IntValue(value, 0); break;
        case 210: extrusion.x = RealValue(value, 0.0); break;
        case 220: extrusion.y = RealValue(value, 0.0); break;
        case 230: extrusion.z = RealValue(value, 1.0); break;
        default: break;
        }
    }
};

// Hands each entity the library reads to the entity family that turns it
// into pieces, into model space or the block being defined. The library
// announces each entity's name (a group 0 pair) before it hands over the
// entity that the name ends, so the entity being handed over is the one
// recorded before.
//
// Model-space entities are expanded as they arrive, and block references
// when the BLOCKS section came before ENTITIES; otherwise they are held in
// model space and expanded once the file is read. Without a TABLES section
// before ENTITIES every layer has the default style, which is what the
// entities are expanded with; a LAYER table entry that comes after such an
// entity is noted (LateLayers), and the file is then read again with the
// table known (the reader is given it as `layers`).
class Reader : public DL_CreationAdapter {
public:
    Reader(SourceDrawing* source, ModelExpander* expander, bool layersKnown)
        : source_(source), expander_(expander), tablesRead_(layersKnown)
    {
    }

    // A LAYER table entry came after a model-space entity was expanded
    // without it.
    bool LateLayers() const { return lateLayers_; }
    const LineWeights& Weights() const { return weightHeader_.weights(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void processCodeValuePair(unsigned int code, const std::string& value) override
    {
        if (section_ == Section::kOther) weightHeader_.Pair(code, value);
        if (code == 0) {
            Ended(*current_);
            std::swap(previous_, current_);
            current_->Start(value, section_);
            curves_.NextEntity();
            raw_.NextEntity(value);
            hatches_.NextEntity(value);
            if (Is(value, "SECTION")) expectSection_ = true;
            if (Is(value, "ENDSEC")) {
                if (section_ == Section::kTables) tablesRead_ = true;
                if (section_ == Section::kBlocks) blocksRead_ = true;
                section_ = Section::kOther;
            }
        } else if (code == 2 && expectSection_) {
            section_ = SectionNamed(value);
            expectSection_ = false;
            // Only from the first model-space entity on, so that the order
            // of the file is kept.
            if (section_ == Section::kEntities && source_->model.empty()) stream_ = true;
        } else {
            expectSection_ = false;
            current_->Take(code, value);
            curves_.Pair(code, value);
            raw_.Pair(code, value);
            hatches_.Pair(code, value);
        }
    }

    // The header says how names are encoded; it comes before the tables.
    void setVariableString(const std::string& key, const std::string& value, int) override
    {
        if (key == "$ACADVER")
            names_.SetVersion(value);
        else if (key == "$DWGCODEPAGE")
            names_.SetCodePage(value);
        else
            return;
        ForgetRecentLayers();
    }

    // The header variables points and leader arrowheads are drawn by.
    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$PDMODE") header_.pdmode = value;
        if (key == "$MEASUREMENT") header_.measurement = value;
        if (key == "$FILLMODE") fillMode_ = value != 0;
    }

    void setVariableDouble(const std::string& key, double value, int) override
    {
        if (key == "$PDSIZE") header_.pdsize = value;
        if (key == "$DIMASZ") header_.dimasz = value;
        if (key == "$DIMSCALE") header_.dimscale = value;
    }

    void setVariableVector(const std::string& key, double x, double y, double z, int) override
    {
        if (key == "$EXTMIN") header_.extMin = point{x, y, z}, hasExtMin_ = true;
        if (key == "$EXTMAX") header_.extMax = point{x, y, z}, hasExtMax_ = true;
        header_.hasExtents = hasExtMin_ && hasExtMax_;
    }

    const DrawingHeader& Header() const { return header_; }

    void addLayer(const DL_LayerData& data) override
    {
        LayerStyle style = LayerColor(attributes.getColor(), attributes.getColor24(), data.flags);
        style.off = style.off || data.off;
        style.weight = LayerWeight(attributes.getWidth());
        source_->layerTable[names_.Decode(data.name)] = style;
        if (expandedBeforeTables_) lateLayers_ = true;
    }

    void addBlock(const DL_BlockData& data) override
    {
        Flush();
        block_ = nullptr;
        // Layout blocks hold paper space (or a copy of model space);
        // a second definition of a name is ignored.
        const std::string& name = names_.Decode(data.name);
        // What a paper-space layout holds is counted as paper space, as
        // the entities of group 67 = 1 are.
        paperBlock_ = IsLayoutBlock(name) && name.size() > 1 && (name[1] == 'P' || name[1] == 'p');
        if (IsLayoutBlock(name) || source_->blocks.count(name) != 0) return;
        Block& b = source_->blocks[name];
        b.name = name;
        b.base = point{data.bpx, data.bpy, data.bpz};
        block_ = &b;
    }

    void endBlock() override
    {
        Flush();
        block_ = nullptr;
        paperBlock_ = false;
    }

    void addLine(const DL_LineData& d) override
    {
        Flush();
        SourceEntity& e = Plain();
        if (!Begin(&e)) return;
        LineEntity(point{d.x1, d.y1, d.z1}, point{d.x2, d.y2, d.z2}, &e);
        KeepPlain();
    }

    void addArc(const DL_ArcData& d) override
    {
        Flush();
        SourceEntity& e = Plain();
        Affine ocs;
        if (!Begin(&e)) return;
        if (OcsOf(&e, &ocs))
            ArcEntity(point{d.cx, d.cy, d.cz}, d.radius, d.angle1, d.angle2, ocs, &e);
        KeepPlain();
    }

    void addCircle(const DL_CircleData& d) override
    {
        Flush();
        SourceEntity e;
        Affine ocs;
        if (!Begin(&e) || !Ocs(&e, &ocs)) return;
        CircleEntity(point{d.cx, d.cy, d.cz}, d.radius, ocs, &e);
        Keep(std::move(e));
    }

    void addPolyline(const DL_PolylineData& data) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        poly_ = Poly{};
        poly_.lw = Is(previous_->name, "LWPOLYLINE");
        poly_.flags = data.flags;
        poly_.m = data.m;
        poly_.n = data.n;
        poly_.elevation = poly_.lw ? data.elevation : previous_->z();
        // The old POLYLINE's widths are those of every vertex that gives none.
        poly_.startWidth = previous_->width40;
        poly_.endWidth = previous_->width41;
        poly_.open = true;
        poly_.target = target_;
        // Left out (with its vertices) when its OCS is unusable.
        poly_.discard = !Ocs(&e, &poly_.ocs);
        if (!poly_.discard) poly_.entity = std::move(e);
    }

    void addVertex(const DL_VertexData& v) override
    {
        if (!poly_.open) return;
        if (!poly_.lw) {
            const int flags = previous_->flags;
            // Spline frame control points are not on the curve; face
            // records are taken from their groups.
            if ((flags & 16) != 0) return;
            if ((flags & 128) != 0 && (flags & 64) == 0) return;
        }
        PolyVertex vertex{v.x, v.y, v.z, v.bulge};
        const Record& r = *previous_;
        if (poly_.lw) {
            // A vertex without its own widths has the constant one.
            const std::size_t i = poly_.vertices.size();
            const bool own = i < r.vertexWidths.size();
            vertex.startWidth =
                own && !std::isnan(r.vertexWidths[i][0]) ? r.vertexWidths[i][0] : r.width43;
            vertex.endWidth =
                own && !std::isnan(r.vertexWidths[i][1]) ? r.vertexWidths[i][1] : r.width43;
        } else {
            vertex.startWidth = r.has40 ? r.width40 : poly_.startWidth;
            vertex.endWidth = r.has41 ? r.width41 : poly_.endWidth;
        }
        poly_.vertices.push_back(vertex);
    }

    void addInsert(const DL_InsertData& d) override
    {
        Flush();
        SourceEntity e;
        InsertRef r;
        if (!Begin(&e) || !Ocs(&e, &r.ocs)) return;
        r.block = names_.Decode(d.name);
        r.at = point{d.ipx, d.ipy, d.ipz};
        r.sx = d.sx;
        r.sy = d.sy;
        r.sz = d.sz;
        r.degrees = d.angle;
        r.cols = d.cols;
        r.rows = d.rows;
        r.colSpacing = d.colSp;
        r.rowSpacing = d.rowSp;
        InsertEntity(r, &e);
        Keep(std::move(e));
    }

    // POINT, XLINE and RAY are in world coordinates.
    void addPoint(const DL_PointData& d) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        PointEntity(point{d.x, d.y, d.z}, &e);
        Keep(std::move(e));
    }

    void addXLine(const DL_XLineData& d) override
    {
        Unbounded(d.bx, d.by, d.bz, d.dx, d.dy, d.dz, true);
    }
    void addRay(const DL_RayData& d) override
    {
        Unbounded(d.bx, d.by, d.bz, d.dx, d.dy, d.dz, false);
    }

    void add3dFace(const DL_3dFaceData& d) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        point corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = point{d.x[i], d.y[i], d.z[i]};
        FaceEntity(corners, previous_->flags, &e);
        Keep(std::move(e));
    }

    void addSolid(const DL_SolidData& d) override { Solid(d); }
    void addTrace(const DL_TraceData& d) override { Solid(d); }

    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { Dimension(); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { Dimension(); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { Dimension(); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override
    {
        Dimension();
    }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override
    {
        Dimension();
    }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override
    {
        Dimension();
    }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override
    {
        Dimension();
    }

    void addText(const DL_TextData&) override { Text(TextKind::Text); }
    void addAttribute(const DL_AttributeData&) override { Text(TextKind::Attrib); }

    // The text comes from the groups (3s, then 1), not from the chunks the
    // library hands over.
    void addMText(const DL_MTextData&) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        std::vector<SourceEntity> parts;
        if (!MTextEntity(DecodedText(*previous_), previous_->extrusion, e, &parts)) {
            e.skipped.push_back("MTEXT with an extrusion direction of length 0 or not finite");
            Keep(std::move(e));
            return;
        }
        for (SourceEntity& part : parts) Keep(std::move(part));
    }

    void addLeader(const DL_LeaderData& d) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        leader_ = Leader{};
        leader_.open = true;
        leader_.target = target_;
        leader_.entity = std::move(e);
        if (d.arrowHeadFlag != 0) leader_.arrow = LeaderArrowSize();
        leader_.normal = previous_->extrusion;
    }

    void addLeaderVertex(const DL_LeaderVertexData& v) override
    {
        if (leader_.open) leader_.vertices.push_back(PolyVertex{v.x, v.y, v.z, 0.0});
    }

    // ELLIPSE and SPLINE are kept as curves, fitted once the drawing is
    // expanded and the tolerance known.
    void addEllipse(const DL_EllipseData& d) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        const Vec3& n = previous_->extrusion;
        curves_.Ellipse(d, quillfit::Vec3{n.x, n.y, n.z});
        e.curves.push_back(curves_.Take());
        Keep(std::move(e));
    }

    void addSpline(const DL_SplineData& d) override
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        spline_.open = true;
        spline_.target = target_;
        spline_.entity = std::move(e);
        curves_.BeginSpline(d);
    }
    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (spline_.open) curves_.ControlPoint(d);
    }
    void addKnot(const DL_KnotData& d) override
    {
        if (spline_.open) curves_.Knot(d);
    }
    void addFitPoint(const DL_FitPointData& d) override
    {
        if (spline_.open) curves_.FitPoint(d);
    }

    // HATCH: the library says whether it is solid; the rest comes from
    // its groups.
    void addHatch(const DL_HatchData& d) override
    {
        Flush();
        SourceEntity e;
        Affine ocs;
        if (!Begin(&e) || !Ocs(&e, &ocs)) return;
        hatches_.GradientColor(&e.color);
        hatches_.Build(d, ocs, &e);
        Keep(std::move(e));
    }

    void SetHatchBudget(std::size_t pieces) { hatches_.SetBudget(pieces); }

    void endEntity() override { Flush(); }
    void endSequence() override { Flush(); }

    void Finish()
    {
        Ended(*current_);
        Flush();
    }

private:
    struct Poly {
        bool open = false, lw = false, discard = false;
        std::vector<SourceEntity>* target = nullptr;
        int flags = 0;
        unsigned m = 0, n = 0;
        double elevation = 0.0;
        double startWidth = 0.0, endWidth = 0.0;  // the old POLYLINE's, for its vertices
        Affine ocs;
        std::vector<PolyVertex> vertices;
        std::vector<std::array<int, 4>> faces;
        SourceEntity entity;
    };
    struct Leader {
        bool open = false;
        std::vector<SourceEntity>* target = nullptr;
        std::vector<PolyVertex> vertices;
        SourceEntity entity;
        double arrow = 0.0;  // the arrowhead's length; 0: none
        Vec3 normal{0.0, 0.0, 1.0};
    };

    static bool IsHandled(const std::string& name)
    {
        if (Is(name, "HATCH")) return true;
        return Is(name, "LINE") || Is(name, "ARC") || Is(name, "CIRCLE") ||
               Is(name, "LWPOLYLINE") || Is(name, "POLYLINE") || Is(name, "INSERT") ||
               Is(name, "3DFACE") || Is(name, "SOLID") || Is(name, "TRACE") ||
               Is(name, "DIMENSION") || Is(name, "LEADER") || Is(name, "ELLIPSE") ||
               Is(name, "SPLINE") || Is(name, "TEXT") || Is(name, "MTEXT") || Is(name, "ATTRIB") ||
               Is(name, "POINT") || Is(name, "XLINE") || Is(name, "RAY");
    }

    static bool IsStructure(const std::string& name)
    {
        return Is(name, "SECTION") || Is(name, "ENDSEC") || Is(name, "BLOCK") ||
               Is(name, "ENDBLK") || Is(name, "EOF") || Is(name, "VERTEX") || Is(name, "SEQEND");
    }

    // Where an entity of record r goes: model space, the block being
    // defined, or nowhere (paper space, a layout block, another section).
    std::vector<SourceEntity>* Target(const Record& r)
    {
        if (r.section == Section::kEntities) {
            if (!r.paper) return &source_->model;
            ++source_->paperSpace;
            return nullptr;
        }
        if (r.section == Section::kBlocks && block_ != nullptr) return &block_->entities;
        if (r.section == Section::kBlocks && paperBlock_) ++source_->paperSpace;
        return nullptr;
    }

    // The index of a layer named as written in the file. Entities tend to
    // follow each other on one layer or a few in turn: the names asked last
    // are answered without decoding them or searching.
    int LayerOf(const std::string& raw)
    {
        if (raw.empty()) return source_->LayerId(names_.Decode(raw));
        for (std::size_t i = 0; i < recentLayers_.size(); ++i) {
            const std::size_t k = (lastLayer_ + i) % recentLayers_.size();
            if (recentLayers_[k].raw == raw) {
                lastLayer_ = k;
                return recentLayers_[k].id;
            }
        }
        const int id = source_->LayerId(names_.Decode(raw));
        lastLayer_ = (lastLayer_ + 1) % recentLayers_.size();
        recentLayers_[lastLayer_].raw = raw;
        recentLayers_[lastLayer_].id = id;
        return id;
    }

    // A name decodes differently from now on: what LayerOf answered before
    // is asked again.
    void ForgetRecentLayers()
    {
        for (RecentLayer& r : recentLayers_) r.raw.clear();
    }

    // An entity read from its own groups (the library hands it nowhere): its
    // name, layer, weight and the colour its groups give.
    SourceEntity Recorded(const Record& r, int aci, int rgb)
    {
        SourceEntity e;
        e.type = r.name;
        e.layer = LayerOf(r.layer);
        e.color = EntityColor(aci, rgb);
        e.weight = r.weight;
        return e;
    }

    // An entity whose name group just ended: a polyface face record, or an
    // entity the library does not read, kept as unsupported.
    void Ended(const Record& r)
    {
        if (Is(r.name, "VERTEX") && poly_.open && (r.flags & 128) != 0 && (r.flags & 64) == 0) {
            poly_.faces.push_back(r.indices);
            return;
        }
        if (r.name.empty() || IsHandled(r.name) || IsStructure(r.name)) return;
        if (r.section == Section::kTables && Is(r.name, "DIMSTYLE"))
            return void(dimStyles_[names_.Decode(raw_.styleName())] = raw_.style());
        if (r.section != Section::kEntities && r.section != Section::kBlocks) return;
        if (Is(r.name, "MESH") || Is(r.name, "IMAGE") || Is(r.name, "WIPEOUT")) return Raw(r);
        if (Is(r.name, "ATTDEF")) return Attdef(r);
        if (Is(r.name, "ACAD_TABLE")) return Table(r);
        std::vector<SourceEntity>* target = Target(r);
        if (target == nullptr) return;
        SourceEntity e;
        e.kind = EntityKind::Unsupported;
        e.type = names_.Decode(r.name);
        e.layer = LayerOf(r.layer);
        Store(target, std::move(e));
    }

    // Starts the entity the library hands over (recorded in previous_):
    // its name, layer and colour. False when it is not to be kept.
    bool Begin(SourceEntity* e)
    {
        target_ = Target(*previous_);
        if (target_ == nullptr) return false;
        e->type = previous_->name;
        e->layer = LayerOf(attributes.getLayer());
        e->color = EntityColor(attributes.getColor(), attributes.getColor24());
        e->weight = EntityWeight(attributes.getWidth());
        return true;
    }

    // The entity's OCS; a direction the construction cannot use leaves the
    // entity out, with the reason.
    bool Ocs(SourceEntity* e, Affine* ocs)
    {
        if (OcsOf(e, ocs)) return true;
        Keep(std::move(*e));
        return false;
    }

    // The same, the entity left to the caller to keep.
    bool OcsOf(SourceEntity* e, Affine* ocs)
    {
        if (OcsToWorld(previous_->extrusion, ocs)) return true;
        e->skipped.push_back(e->type + " with an extrusion direction of length 0 or not finite");
        return false;
    }

    void Keep(SourceEntity&& e)
    {
        if (target_ != nullptr) Store(target_, std::move(e));
    }

    // An entity complete: a model-space one is expanded at once while
    // everything it needs is known; from the first block reference that
    // may come before its block on, model space is held until the end.
    void Store(std::vector<SourceEntity>* target, SourceEntity&& e)
    {
        if (!Expanded(target, e)) target->push_back(std::move(e));
    }

    // Expands e at once where Store would; false where it is to be held in
    // *target.
    bool Expanded(std::vector<SourceEntity>* target, const SourceEntity& e)
    {
        if (target == &source_->model && stream_ && (blocksRead_ || e.kind != EntityKind::Insert)) {
            if (!tablesRead_) expandedBeforeTables_ = true;
            expander_->Add(e);
            return true;
        }
        if (target == &source_->model) stream_ = false;
        return false;
    }

    // LINE and ARC, most of what a large drawing holds, are built in one
    // entity kept for them (plain_), which saves making and freeing an
    // entity and its list of pieces each time. They set nothing of it but
    // what Begin sets and its pieces and skip reasons, which start empty.
    SourceEntity& Plain()
    {
        plain_.pieces.clear();
        plain_.skipped.clear();
        return plain_;
    }

    // Stores plain_ as Store would, a copy where it is held.
    void KeepPlain()
    {
        if (target_ != nullptr && !Expanded(target_, plain_)) target_->push_back(plain_);
    }

    void Solid(const DL_TraceData& d)
    {
        Flush();
        SourceEntity e;
        Affine ocs;
        if (!Begin(&e) || !Ocs(&e, &ocs)) return;
        point corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = point{d.x[i], d.y[i], d.z[i]};
        SolidEntity(corners, ocs, e.type.c_str(), fillMode_, &e);
        Keep(std::move(e));
    }

    void Unbounded(double bx, double by, double bz, double dx, double dy, double dz, bool both)
    {
        Flush();
        SourceEntity e;
        if (!Begin(&e)) return;
        RayEntity(point{bx, by, bz}, Vec3{dx, dy, dz}, both, &e);
        Keep(std::move(e));
    }

    // MESH, IMAGE and WIPEOUT, which the library does not read: from their
    // groups, in world coordinates.
    void Raw(const Record& r)
    {
        Flush();
        target_ = Target(r);
        if (target_ == nullptr) return;
        SourceEntity e = Recorded(r, raw_.aci(), raw_.rgb());
        if (Is(r.name, "MESH"))
            MeshEntity(raw_.mesh().vertices, raw_.mesh().faces, &e);
        else
            FrameEntity(raw_.frame(), Is(r.name, "WIPEOUT"), &e);
        Keep(std::move(e));
    }

    // The length of the arrowhead of the LEADER being handed over: its own
    // override, its dimension style's or the header's arrow size.
    double LeaderArrowSize()
    {
        const LeaderGroups& g = raw_.previousLeader();
        ArrowValues style;
        const auto it = dimStyles_.find(names_.Decode(g.style.empty() ? "STANDARD" : g.style));
        if (it != dimStyles_.end()) style = it->second;
        return ArrowSize(g.overrides, style, header_);
    }

    // A DIMENSION draws the anonymous block that holds its picture, placed
    // as it stands.
    void Dimension()
    {
        Flush();
        SourceEntity e;
        InsertRef r;
        if (!Begin(&e) || !Ocs(&e, &r.ocs)) return;
        if (previous_->block.empty()) {
            e.skipped.push_back("DIMENSION without a block");
        } else {
            r.block = names_.Decode(previous_->block);
            InsertEntity(r, &e);
        }
        Keep(std::move(e));
    }

    // An ACAD_TABLE draws the anonymous block that holds its picture (lines
    // and the cells' MTEXT), placed as a block reference at its insertion
    // point: the block holds the table's own coordinates.
    void Table(const Record& r)
    {
        Flush();
        target_ = Target(r);
        if (target_ == nullptr) return;
        SourceEntity e = Recorded(r, r.aci, r.rgb);
        InsertRef ref;
        if (!OcsToWorld(r.extrusion, &ref.ocs)) {
            e.skipped.push_back("ACAD_TABLE with an extrusion direction of length 0 or not finite");
        } else if (r.block.empty()) {
            e.skipped.push_back("ACAD_TABLE without a block");
        } else {
            ref.block = names_.Decode(r.block);
            ref.at = r.tableAt;
            InsertEntity(ref, &e);
        }
        Keep(std::move(e));
    }

    // The text groups with their strings as UTF-8.
    TextGroups DecodedText(const Record& r)
    {
        TextGroups g = r.text;
        g.value = names_.Decode(r.text.value);
        g.chunks = names_.Decode(r.text.chunks);
        return g;
    }

    // TEXT and ATTRIB, as the library hands them over.
    void Text(TextKind kind)
    {
        Flush();
        SourceEntity e;
        Affine ocs;
        if (!Begin(&e) || !Ocs(&e, &ocs)) return;
        const bool inBlock = previous_->section == Section::kBlocks;
        const TextGroups g = DecodedText(*previous_);
        if (!TextShows(kind, g, inBlock)) return;
        TextEntity(kind, g, names_.Decode(previous_->block), inBlock, ocs, &e);
        Keep(std::move(e));
    }

    // ATTDEF, which the library does not read: from its groups.
    void Attdef(const Record& r)
    {
        Flush();
        target_ = Target(r);
        if (target_ == nullptr) return;
        const bool inBlock = r.section == Section::kBlocks;
        const TextGroups g = DecodedText(r);
        if (!TextShows(TextKind::Attdef, g, inBlock)) return;
        SourceEntity e = Recorded(r, g.g62, g.g420);
        Affine ocs;
        if (!OcsToWorld(r.extrusion, &ocs)) {
            e.skipped.push_back("ATTDEF with an extrusion direction of length 0 or not finite");
            return Keep(std::move(e));
        }
        TextEntity(TextKind::Attdef, g, names_.Decode(r.block), inBlock, ocs, &e);
        Keep(std::move(e));
    }

    // Completes a polyline or leader once its last vertex is in.
    void Flush()
    {
        if (poly_.open) {
            Poly p = std::move(poly_);
            poly_ = Poly{};
            SourceEntity& e = p.entity;
            if (!p.discard) {
                const bool closed = (p.flags & 1) != 0;
                const bool flat = p.lw || (p.flags & (8 | 16 | 64)) == 0;
                if (flat && fillMode_) WidePolylineFill(p.vertices, closed, p.elevation, p.ocs, &e);
                if (p.lw)
                    Polyline2dEntity(p.vertices, closed, p.elevation, p.ocs, "LWPOLYLINE", &e);
                else if ((p.flags & 64) != 0)
                    PolyfaceEntity(p.vertices, p.faces, &e);
                else if ((p.flags & 16) != 0)
                    PolygonMeshEntity(p.vertices, p.m, p.n, closed, (p.flags & 32) != 0, &e);
                else if ((p.flags & 8) != 0)
                    PathEntity(p.vertices, closed, "POLYLINE", &e);
                else
                    Polyline2dEntity(p.vertices, closed, p.elevation, p.ocs, "POLYLINE", &e);
                Store(p.target, std::move(e));
            }
        }
        if (spline_.open) {
            Spline sp = std::move(spline_);
            spline_ = Spline{};
            sp.entity.curves.push_back(curves_.Take());
            Store(sp.target, std::move(sp.entity));
        }
        if (leader_.open) {
            Leader l = std::move(leader_);
            leader_ = Leader{};
            PathEntity(l.vertices, false, "LEADER", &l.entity);
            if (l.arrow > 0.0) {
                std::vector<point> path;
                path.reserve(l.vertices.size());
                for (const PolyVertex& v : l.vertices) path.push_back(point{v.x, v.y, v.z});
                LeaderArrowhead(path, l.normal, l.arrow, &l.entity);
            }
            Store(l.target, std::move(l.entity));
        }
    }

    SourceDrawing* source_;
    ModelExpander* expander_;
    bool tablesRead_, blocksRead_ = false, stream_ = false;
    bool expandedBeforeTables_ = false, lateLayers_ = false;
    // The two records trade places at every group 0: swapping the pointers
    // instead of the records saves moving four strings a pair.
    Record records_[2];
    Record* previous_ = &records_[0];
    Record* current_ = &records_[1];
    Section section_ = Section::kOther;
    bool expectSection_ = false;
    Block* block_ = nullptr;
    bool paperBlock_ = false;  // in a paper-space layout block
    std::vector<SourceEntity>* target_ = nullptr;
    SourceEntity plain_;  // LINE and ARC (see Plain)
    Poly poly_;
    Leader leader_;
    struct Spline {
        bool open = false;
        std::vector<SourceEntity>* target = nullptr;
        SourceEntity entity;
    } spline_;
    CurveEntities curves_;
    RawEntities raw_;
    DrawingHeader header_;
    bool hasExtMin_ = false, hasExtMax_ = false;
    std::map<std::string, ArrowValues, NoCase> dimStyles_;  // DIMASZ and DIMSCALE by style
    bool fillMode_ = true;  // $FILLMODE: SOLID, TRACE and wide polylines filled
    HatchEntities hatches_;
    NameDecoder names_;
    LineWeightHeader weightHeader_;
    struct RecentLayer {
        std::string raw;  // as written; empty: unused
        int id = 0;
    };
    std::array<RecentLayer, 8> recentLayers_;
    std::size_t lastLayer_ = 0;  // the entry answered or made last
};

// A file not read leaves no part of what was expanded while reading it.
bool Refused(const std::string& path, Drawing* drawing)
{
    *drawing = Drawing{};
    drawing->file = path;
    return false;
}

// One reading of the file into *drawing. With `layers`, the LAYER table
// is known from the start; without, *late is set when the file names it
// only after entities that it styles.
bool ReadOnce(const std::string& path, Drawing* drawing, std::string* error,
              const ExpandLimits& limits, const std::map<std::string, LayerStyle, NoCase>* layers,
              std::map<std::string, LayerStyle, NoCase>* table, bool* late,
              std::vector<std::string>* warnings)
{
    *drawing = Drawing{};
    drawing->file = path;
    try {
        // The library reports each group to processCodeValuePair only when
        // it reads a named file; it reads the file through the pre-check as
        // it streams, and what fails the check is refused whatever the
        // library made of it.
        CheckedDxfStream checked;
        if (!checked.Open(path, error)) return false;
        SourceDrawing source;
        if (layers != nullptr) source.layerTable = *layers;
        ModelExpander expander(source, limits, drawing);
        Reader reader(&source, &expander, layers != nullptr);
        reader.SetHatchBudget(limits.maxVisits);
        DL_Dxf dxf;
        const bool read = dxf.in(checked.path(), &reader);
        if (!checked.Finish(error)) return Refused(path, drawing);
        if (!read) {
            *error = path + ": the DXF library could not read it";
            return Refused(path, drawing);
        }
        *warnings = checked.notes().warnings;
        drawing->partial = checked.notes().partial;
        drawing->cutValues = checked.notes().cuts;
        reader.Finish();
        drawing->lineWeights = reader.Weights();
        if (reader.LateLayers()) {
            *late = true;
            *table = std::move(source.layerTable);
            return true;
        }
        drawing->heldModel = source.model.size();
        // What could not be expanded as it arrived.
        for (const SourceEntity& e : source.model) expander.Add(e);
        expander.Finish();
        PlaceBoxBound(reader.Header(), limits.maxElements, drawing);
    } catch (const std::bad_alloc&) {
        throw;  // out of memory is the program's answer, not the file's fault
    } catch (const std::exception& e) {
        *error = path + ": cannot read: " + e.what();
        return Refused(path, drawing);
    }
    return true;
}

}  // namespace

bool ReadDxf(const std::string& path, Drawing* drawing, std::string* error,
             const ExpandLimits& limits)
{
    std::map<std::string, LayerStyle, NoCase> table;
    bool late = false;
    std::vector<std::string> warnings;
    if (!ReadOnce(path, drawing, error, limits, nullptr, &table, &late, &warnings)) return false;
    if (late && !ReadOnce(path, drawing, error, limits, &table, &table, &late, &warnings))
        return false;
    for (const std::string& w : warnings)
        std::fprintf(stderr, "quillview: warning: %s\n", w.c_str());
    if (!drawing->partial.empty())
        std::fprintf(stderr, "quillview: warning: %s: %s; drawing what it holds\n", path.c_str(),
                     drawing->partial.c_str());
    if (drawing->limitReached)
        std::fprintf(
            stderr,
            "quillview: warning: %s: the drawing expands to more than %zu elements (or %zu "
            "entities, pieces and block copies); drawing what fits, the rest is counted as "
            "skipped\n",
            path.c_str(), limits.maxElements, limits.maxVisits);
    return true;
}

}  // namespace quillview

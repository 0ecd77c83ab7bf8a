// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the sample drawings with dxflib:
//   bracket.dxf      a plate with filleted corners, two slots and four holes
//   gasket.dxf       a ring gasket of full circles
//   plate_array.dxf  320 small plates, 4160 entities, for timing
//   curves.dxf       ellipses, splines and a tilted circle, drawn by fitting
//   fixture.dxf      a fixture plate of blocks, old polylines and a dimension
// and, with --tests, the drawings of known geometry quillview's tests read
// (blocks, polylines, faces, bad_blocks).
// Usage: make_drawings OUTPUT_DIR [NAME.dxf...]   (all of them when none is named)
//        make_drawings --tests OUTPUT_DIR
#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct LayerDef {
    std::string name;
    int aci;
    int flags = 0;  // 1: frozen
    bool off = false;
    int rgb = -1;  // a true colour when >= 0
};

// A VERTEX of an old-style POLYLINE: position, bulge, flags and (for a
// polyface face record) its vertex indices.
struct OldVertex {
    double x, y, z, bulge;
    int flags;
    int index[4];
};

// The DXF colour number by which an entity defers to its layer's colour.
constexpr int kByLayer = 256;

class Writer {
public:
    // With blocks named, the BLOCKS section comes next (Block, EndBlock),
    // then Entities; without, the ENTITIES section is open.
    Writer(const std::string& path, const std::vector<LayerDef>& layers,
           const std::vector<std::string>& blocks = {})
        : dw_(dxf_.out(path.c_str(), DL_Codes::AC1015))
    {
        if (!dw_) return;
        dxf_.writeHeader(*dw_);
        dw_->sectionEnd();
        dw_->sectionTables();
        dxf_.writeVPort(*dw_);
        dw_->tableLinetypes(1);
        dxf_.writeLinetype(*dw_, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
        dw_->tableEnd();
        dw_->tableLayers(static_cast<int>(layers.size()) + 1);
        dxf_.writeLayer(*dw_, DL_LayerData("0", 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
        for (const LayerDef& l : layers) {
            if (l.rgb >= 0)
                dxf_.writeLayer(*dw_, DL_LayerData(l.name, l.flags, l.off),
                                DL_Attributes("", l.aci, l.rgb, 100, "CONTINUOUS"));
            else
                dxf_.writeLayer(*dw_, DL_LayerData(l.name, l.flags, l.off),
                                DL_Attributes("", l.aci, 100, "CONTINUOUS", 1.0));
        }
        dw_->tableEnd();
        dxf_.writeBlockRecord(*dw_);
        for (const std::string& b : blocks) dxf_.writeBlockRecord(*dw_, b);
        dw_->tableEnd();
        dw_->sectionEnd();
        if (blocks.empty()) {
            dw_->sectionEntities();
        } else {
            dw_->sectionBlocks();
            dxf_.writeBlock(*dw_, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
            dxf_.writeEndBlock(*dw_, "*Model_Space");
            dxf_.writeBlock(*dw_, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
            dxf_.writeEndBlock(*dw_, "*Paper_Space");
        }
    }

    void Block(const std::string& name, double bx, double by)
    {
        dxf_.writeBlock(*dw_, DL_BlockData(name, 0, bx, by, 0.0));
    }
    void EndBlock(const std::string& name) { dxf_.writeEndBlock(*dw_, name); }
    void Entities()
    {
        dw_->sectionEnd();
        dw_->sectionEntities();
    }

    bool ok() const { return dw_ != nullptr; }

    // Leaves a failed open alone. Otherwise ENTITIES has to be ended before the objects are
    // written, and the EOF marker comes last.
    ~Writer()
    {
        if (!dw_) return;
        dw_->sectionEnd();
        dxf_.writeObjects(*dw_);
        dxf_.writeObjectsEnd(*dw_);
        dw_->dxfEOF();
        dw_->close();
    }

    // Colour: an ACI number, kByLayer, or with rgb >= 0 a true colour.
    static DL_Attributes Attr(const std::string& layer, int aci = kByLayer, int rgb = -1)
    {
        // Width -1 and the BYLAYER line type defer to the layer too, so colour is the one property
        // an entity can override here.
        return DL_Attributes(layer, aci, rgb, -1, "BYLAYER");
    }

    void Line(const std::string& layer, double x1, double y1, double x2, double y2,
              int aci = kByLayer)
    {
        dxf_.writeLine(*dw_, DL_LineData(x1, y1, 0.0, x2, y2, 0.0), Attr(layer, aci));
    }

    void Arc(const std::string& layer, double cx, double cy, double r, double a1, double a2,
             int aci = kByLayer)
    {
        dxf_.writeArc(*dw_, DL_ArcData(cx, cy, 0.0, r, a1, a2), Attr(layer, aci));
    }

    void Circle(const std::string& layer, double cx, double cy, double r, int aci = kByLayer,
                int rgb = -1)
    {
        dxf_.writeCircle(*dw_, DL_CircleData(cx, cy, 0.0, r), Attr(layer, aci, rgb));
    }

    // Groups appended to the entity just written.
    void Extrusion(double nx, double ny, double nz)
    {
        dw_->dxfReal(210, nx);
        dw_->dxfReal(220, ny);
        dw_->dxfReal(230, nz);
    }
    void InPaperSpace() { dw_->dxfInt(67, 1); }
    void Elevation(double z) { dw_->dxfReal(38, z); }

    void ColoredLine(const std::string& layer, double x1, double y1, double x2, double y2, int aci,
                     int rgb)
    {
        dxf_.writeLine(*dw_, DL_LineData(x1, y1, 0.0, x2, y2, 0.0), Attr(layer, aci, rgb));
    }

    void Insert(const std::string& layer, const std::string& block, double x, double y, double sx,
                double sy, double degrees, int aci = kByLayer, int cols = 1, int rows = 1,
                double colSpacing = 0.0, double rowSpacing = 0.0)
    {
        dxf_.writeInsert(*dw_,
                         DL_InsertData(block, x, y, 0.0, sx, sy, 1.0, degrees, cols, rows,
                                       colSpacing, rowSpacing),
                         Attr(layer, aci));
    }

    // Corners in order; flags marks invisible edges (1, 2, 4, 8).
    void Face(const std::string& layer, const double c[4][3], int flags)
    {
        dxf_.write3dFace(*dw_,
                         DL_3dFaceData(c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2],
                                       c[2][0], c[2][1], c[2][2], c[3][0], c[3][1], c[3][2]),
                         Attr(layer));
        dw_->dxfInt(70, flags);
    }

    // Corners as SOLID and TRACE write them: the outline runs 1, 2, 4, 3.
    void Solid(const std::string& layer, const double c[4][2], bool trace)
    {
        const DL_SolidData d(c[0][0], c[0][1], 0.0, c[1][0], c[1][1], 0.0, c[2][0], c[2][1], 0.0,
                             c[3][0], c[3][1], 0.0);
        if (trace)
            dxf_.writeTrace(*dw_, d, Attr(layer));
        else
            dxf_.writeSolid(*dw_, d, Attr(layer));
    }

    void Leader(const std::string& layer, const std::vector<DL_LeaderVertexData>& v)
    {
        const DL_LeaderData d(0, 0, 3, 0, 0, 1.0, 1.0, static_cast<int>(v.size()));
        dxf_.writeLeader(*dw_, d, Attr(layer));
        for (const DL_LeaderVertexData& p : v) dxf_.writeLeaderVertex(*dw_, p);
        dxf_.writeLeaderEnd(*dw_, d);
    }

    // A linear DIMENSION whose picture is the block named.
    void Dimension(const std::string& layer, const std::string& block, double x1, double y1,
                   double x2, double y2, double lineY)
    {
        dw_->entity("DIMENSION");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfString(2, block);
        dw_->dxfReal(10, x2);
        dw_->dxfReal(20, lineY);
        dw_->dxfReal(30, 0.0);
        dw_->dxfReal(11, (x1 + x2) / 2.0);
        dw_->dxfReal(21, lineY);
        dw_->dxfReal(31, 0.0);
        dw_->dxfInt(70, 0);
        dw_->dxfReal(13, x1);
        dw_->dxfReal(23, y1);
        dw_->dxfReal(33, 0.0);
        dw_->dxfReal(14, x2);
        dw_->dxfReal(24, y2);
        dw_->dxfReal(34, 0.0);
        dw_->dxfReal(50, 0.0);
    }

    // An old-style POLYLINE (the writer's own polyline call writes
    // LWPOLYLINE in this version): flags 1 closed, 8 3D, 16 polygon mesh
    // (m x n), 64 polyface mesh; elevation is its z.
    void OldPolyline(const std::string& layer, int flags, const std::vector<OldVertex>& v,
                     double elevation = 0.0, int m = 0, int n = 0, bool mirrored = false)
    {
        dw_->entity("POLYLINE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfInt(66, 1);
        dw_->dxfReal(10, 0.0);
        dw_->dxfReal(20, 0.0);
        dw_->dxfReal(30, elevation);
        dw_->dxfInt(70, flags);
        if (m > 0) dw_->dxfInt(71, m);
        if (n > 0) dw_->dxfInt(72, n);
        if (mirrored) Extrusion(0.0, 0.0, -1.0);
        for (const OldVertex& p : v) {
            dw_->entity("VERTEX");
            dw_->entityAttributes(Attr(layer));
            dw_->dxfReal(10, p.x);
            dw_->dxfReal(20, p.y);
            dw_->dxfReal(30, p.z);
            if (p.bulge != 0.0) dw_->dxfReal(42, p.bulge);
            dw_->dxfInt(70, p.flags);
            for (int k = 0; k < 4; ++k)
                if (p.index[k] != 0) dw_->dxfInt(71 + k, p.index[k]);
        }
        dw_->entity("SEQEND");
        dw_->entityAttributes(Attr(layer));
    }

    // An open LWPOLYLINE whose bulges are given as text: the writer's own
    // number format has no room for a value like 1e300.
    void PolylineWithBulgeText(const std::string& layer, const std::vector<DL_VertexData>& v,
                               const std::vector<std::string>& bulges)
    {
        dw_->entity("LWPOLYLINE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfString(100, "AcDbPolyline");
        dw_->dxfInt(90, static_cast<int>(v.size()));
        dw_->dxfInt(70, 0);
        for (std::size_t i = 0; i < v.size(); ++i) {
            dw_->dxfReal(10, v[i].x);
            dw_->dxfReal(20, v[i].y);
            dw_->dxfString(42, bulges[i]);
        }
    }

    // A closed LWPOLYLINE of constant width; (x, y, bulge) per vertex.
    void WidePolyline(const std::string& layer, const std::vector<DL_VertexData>& v, double width,
                      bool closed)
    {
        dw_->entity("LWPOLYLINE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfString(100, "AcDbPolyline");
        dw_->dxfInt(90, static_cast<int>(v.size()));
        dw_->dxfInt(70, closed ? 1 : 0);
        dw_->dxfReal(43, width);
        for (const DL_VertexData& d : v) {
            dw_->dxfReal(10, d.x);
            dw_->dxfReal(20, d.y);
            if (d.bulge != 0.0) dw_->dxfReal(42, d.bulge);
        }
    }

    // A pattern line of a hatch: angle in degrees, base point, offset to
    // the next line, dashes (negative: a gap).
    struct HatchLine {
        double degrees, bx, by, dx, dy;
        std::vector<double> dashes;
    };

    // A HATCH of polyline paths ((x, y, bulge) per vertex, each closed),
    // solid, or of the pattern lines given.
    void Hatch(const std::string& layer, const std::vector<std::vector<DL_VertexData>>& paths,
               const std::string& pattern, const std::vector<HatchLine>& lines)
    {
        const bool solid = lines.empty();
        dw_->entity("HATCH");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfString(100, "AcDbHatch");
        dw_->coord(10, 0.0, 0.0, 0.0);
        Extrusion(0.0, 0.0, 1.0);
        dw_->dxfString(2, solid ? std::string("SOLID") : pattern);
        dw_->dxfInt(70, solid ? 1 : 0);
        dw_->dxfInt(71, 0);
        dw_->dxfInt(91, static_cast<int>(paths.size()));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // A polyline path; the first is the outermost.
            dw_->dxfInt(92, i == 0 ? 3 : 2);
            dw_->dxfInt(72, 1);
            dw_->dxfInt(73, 1);
            dw_->dxfInt(93, static_cast<int>(paths[i].size()));
            for (const DL_VertexData& d : paths[i]) {
                dw_->dxfReal(10, d.x);
                dw_->dxfReal(20, d.y);
                dw_->dxfReal(42, d.bulge);
            }
            dw_->dxfInt(97, 0);
        }
        dw_->dxfInt(75, 0);
        dw_->dxfInt(76, 1);
        if (!solid) {
            dw_->dxfReal(52, 0.0);
            dw_->dxfReal(41, 1.0);
            dw_->dxfInt(77, 0);
            dw_->dxfInt(78, static_cast<int>(lines.size()));
            for (const HatchLine& l : lines) {
                dw_->dxfReal(53, l.degrees);
                dw_->dxfReal(43, l.bx);
                dw_->dxfReal(44, l.by);
                dw_->dxfReal(45, l.dx);
                dw_->dxfReal(46, l.dy);
                dw_->dxfInt(79, static_cast<int>(l.dashes.size()));
                for (double d : l.dashes) dw_->dxfReal(49, d);
            }
        }
        dw_->dxfInt(98, 0);
    }

    void Point(const std::string& layer, double x, double y)
    {
        dxf_.writePoint(*dw_, DL_PointData(x, y, 0.0), Attr(layer));
    }

    // (x, y, bulge) per vertex.
    void Polyline(const std::string& layer, const std::vector<DL_VertexData>& v, bool closed,
                  int aci = kByLayer, bool mirrored = false)
    {
        dxf_.writePolyline(*dw_, DL_PolylineData(static_cast<int>(v.size()), 0, 0, closed ? 1 : 0),
                           Attr(layer, aci));
        for (const DL_VertexData& d : v) dxf_.writeVertex(*dw_, d);
        if (mirrored) Extrusion(0.0, 0.0, -1.0);
        dxf_.writePolylineEnd(*dw_);
    }

    // ELLIPSE: centre, major axis end relative to it, ratio, parameters, normal.
    void Ellipse(const std::string& layer, double cx, double cy, double mx, double my, double ratio,
                 double p1, double p2, double nz = 1.0)
    {
        dw_->entity("ELLIPSE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfReal(10, cx);
        dw_->dxfReal(20, cy);
        dw_->dxfReal(30, 0.0);
        dw_->dxfReal(11, mx);
        dw_->dxfReal(21, my);
        dw_->dxfReal(31, 0.0);
        dw_->dxfReal(210, 0.0);
        dw_->dxfReal(220, 0.0);
        dw_->dxfReal(230, nz);
        dw_->dxfReal(40, ratio);
        dw_->dxfReal(41, p1);
        dw_->dxfReal(42, p2);
    }

    // SPLINE by control points (x, y), knots and weights (empty: all 1);
    // flags 1 closed, 2 periodic, 4 rational.
    void Spline(const std::string& layer, int degree, const std::vector<double>& xy,
                const std::vector<double>& knots, const std::vector<double>& weights, int flags)
    {
        dw_->entity("SPLINE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfInt(70, flags | 8);
        dw_->dxfInt(71, degree);
        dw_->dxfInt(72, static_cast<int>(knots.size()));
        dw_->dxfInt(73, static_cast<int>(xy.size() / 2));
        dw_->dxfInt(74, 0);
        for (double k : knots) dw_->dxfReal(40, k);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            dw_->dxfReal(10, xy[i]);
            dw_->dxfReal(20, xy[i + 1]);
            dw_->dxfReal(30, 0.0);
            if (!weights.empty()) dw_->dxfReal(41, weights[i / 2]);
        }
    }

    // SPLINE by fit points (x, y) with start and end tangents.
    void FitSpline(const std::string& layer, const std::vector<double>& xy, double t0x, double t0y,
                   double t1x, double t1y)
    {
        dw_->entity("SPLINE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfInt(70, 8);
        dw_->dxfInt(71, 3);
        dw_->dxfInt(72, 0);
        dw_->dxfInt(73, 0);
        dw_->dxfInt(74, static_cast<int>(xy.size() / 2));
        dw_->dxfReal(12, t0x);
        dw_->dxfReal(22, t0y);
        dw_->dxfReal(32, 0.0);
        dw_->dxfReal(13, t1x);
        dw_->dxfReal(23, t1y);
        dw_->dxfReal(33, 0.0);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            dw_->dxfReal(11, xy[i]);
            dw_->dxfReal(21, xy[i + 1]);
            dw_->dxfReal(31, 0.0);
        }
    }

    // CIRCLE in the plane of unit normal n whose centre lands on world
    // (cx, cy, 0): the centre is written in the plane's own axes.
    void TiltedCircle(const std::string& layer, double cx, double cy, double r, double nx,
                      double ny, double nz)
    {
        // The arbitrary-axis rule: x axis from world y near the z axis, else
        // from world z; y axis = normal x x axis.
        double ax[3], ay[3];
        const bool nearZ = std::fabs(nx) < 1.0 / 64.0 && std::fabs(ny) < 1.0 / 64.0;
        if (nearZ) {
            ax[0] = nz;
            ax[1] = 0.0;
            ax[2] = -nx;
        } else {
            ax[0] = -ny;
            ax[1] = nx;
            ax[2] = 0.0;
        }
        const double l = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
        for (double& a : ax) a /= l;
        ay[0] = ny * ax[2] - nz * ax[1];
        ay[1] = nz * ax[0] - nx * ax[2];
        ay[2] = nx * ax[1] - ny * ax[0];
        dw_->entity("CIRCLE");
        dw_->entityAttributes(Attr(layer));
        dw_->dxfReal(10, cx * ax[0] + cy * ax[1]);
        dw_->dxfReal(20, cx * ay[0] + cy * ay[1]);
        dw_->dxfReal(30, cx * nx + cy * ny);
        dw_->dxfReal(40, r);
        dw_->dxfReal(210, nx);
        dw_->dxfReal(220, ny);
        dw_->dxfReal(230, nz);
    }

private:
    // Must stay declared before dw_: members are initialised in declaration order, and dw_ is made
    // by calling dxf_.out().
    DL_Dxf dxf_;
    std::unique_ptr<DL_WriterA> dw_;
};

// A w x h plate at (x, y) with corner fillets of radius r: lines first, then
// the fillets, so that the reader has to chain them.
void FilletedRectangle(Writer& w, const std::string& layer, double x, double y, double wd, double h,
                       double r)
{
    w.Line(layer, x + r, y, x + wd - r, y);
    w.Line(layer, x + wd, y + r, x + wd, y + h - r);
    w.Line(layer, x + wd - r, y + h, x + r, y + h);
    w.Line(layer, x, y + h - r, x, y + r);
    // The arcs run counter-clockwise and meet the edges end to start. For the 120 x 60 bracket
    // with r = 8, the bottom edge ends at (112, 0), this arc turns about (112, 8) from there to
    // (120, 8), and the right edge starts at that point. The edges keep a positive length only
    // while 2r is less than both sides.
    w.Arc(layer, x + wd - r, y + r, r, 270.0, 360.0);
    w.Arc(layer, x + wd - r, y + h - r, r, 0.0, 90.0);
    w.Arc(layer, x + r, y + h - r, r, 90.0, 180.0);
    w.Arc(layer, x + r, y + r, r, 180.0, 270.0);
}

// A horizontal slot from (x1, y) to (x2, y), half-width r, as one closed
// LWPOLYLINE: a bulge of 1 is a half turn counter-clockwise.
void PolylineSlot(Writer& w, const std::string& layer, double x1, double x2, double y, double r)
{
    // A bulge belongs to the segment that leaves its vertex. The bracket's slot runs (30, 26) to
    // (50, 26) straight, to (50, 34) by a half turn, to (30, 34) straight, and closes by the
    // second half turn.
    w.Polyline(layer,
               {DL_VertexData(x1, y - r, 0.0, 0.0), DL_VertexData(x2, y - r, 0.0, 1.0),
                DL_VertexData(x2, y + r, 0.0, 0.0), DL_VertexData(x1, y + r, 0.0, 1.0)},
               true);
}

bool Bracket(const std::string& dir)
{
    Writer w(dir + "/bracket.dxf", {{"OUTLINE", 7}, {"SLOTS", 1}, {"HOLES", 4}});
    // On success the file is completed when w is destroyed on return.
    if (!w.ok()) return false;
    FilletedRectangle(w, "OUTLINE", 0.0, 0.0, 120.0, 60.0, 8.0);
    PolylineSlot(w, "SLOTS", 30.0, 50.0, 30.0, 4.0);
    // A vertical slot from lines and arcs.
    w.Line("SLOTS", 94.0, 20.0, 94.0, 40.0);
    // Goes from (94, 40), where the line before it ends, to (86, 40), where the next one starts;
    // the four pieces form one counter-clockwise loop.
    w.Arc("SLOTS", 90.0, 40.0, 4.0, 0.0, 180.0);
    w.Line("SLOTS", 86.0, 40.0, 86.0, 20.0);
    w.Arc("SLOTS", 90.0, 20.0, 4.0, 180.0, 360.0);
    for (double x : {15.0, 105.0})
        for (double y : {15.0, 45.0}) w.Circle("HOLES", x, y, 3.0);
    return true;
}

bool Gasket(const std::string& dir)
{
    constexpr double kPi = 3.14159265358979323846;
    Writer w(dir + "/gasket.dxf", {{"GASKET", 3}, {"BOLTS", 7}});
    if (!w.ok()) return false;
    w.Circle("GASKET", 0.0, 0.0, 50.0);
    // The explicit index 5 overrides the layer's colour 3 for the inner circle.
    w.Circle("GASKET", 0.0, 0.0, 30.0, 5);
    for (int i = 0; i < 8; ++i) {
        // An eighth of a turn per bolt hole: i = 1 gives 45 degrees, a centre near (28.28, 28.28).
        const double a = i * (2.0 * kPi / 8.0);
        w.Circle("BOLTS", 40.0 * std::cos(a), 40.0 * std::sin(a), 4.0, kByLayer, 0xFF8000);
    }
    return true;
}

bool PlateArray(const std::string& dir)
{
    Writer w(dir + "/plate_array.dxf", {{"PLATES", 7}, {"HOLES", 4}, {"SLOTS", 1}});
    if (!w.ok()) return false;
    // 16 rows of 20 make 320 plates. Each has 4 lines, 4 arcs, 4 circles and 1 polyline, so 13
    // entities and 4160 in all.
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 20; ++col) {
            // The pitch of 50 by 35 leaves a gap of 10 between neighbouring 40 x 25 plates.
            const double x = col * 50.0, y = row * 35.0;
            FilletedRectangle(w, "PLATES", x, y, 40.0, 25.0, 4.0);
            for (double hx : {6.0, 34.0})
                for (double hy : {6.0, 19.0}) w.Circle("HOLES", x + hx, y + hy, 2.0);
            PolylineSlot(w, "SLOTS", x + 14.0, x + 26.0, y + 12.5, 3.0);
        }
    }
    return true;
}

// The curves the fitting draws: ellipses full, partial, nearly round, very
// flat, under the -z normal; clamped cubic and quintic splines, a rational
// exact half circle, a closed periodic cubic, a fit-point spline; a circle
// in a tilted plane.
bool Curves(const std::string& dir)
{
    constexpr double kPi = 3.14159265358979323846;
    Writer w(dir + "/curves.dxf", {{"ELLIPSES", 3}, {"SPLINES", 5}, {"TILTED", 1}});
    if (!w.ok()) return false;
    w.Ellipse("ELLIPSES", 60.0, 40.0, 50.0, 0.0, 0.5, 0.0, 2.0 * kPi);
    w.Ellipse("ELLIPSES", 180.0, 40.0, 40.0 * std::cos(kPi / 6.0), 40.0 * std::sin(kPi / 6.0), 0.6,
              0.3, 4.0);
    w.Ellipse("ELLIPSES", 280.0, 40.0, 0.0, 30.0, 0.999, 0.0, 2.0 * kPi);
    w.Ellipse("ELLIPSES", 60.0, 120.0, 60.0, 10.0, 0.02, 0.0, 2.0 * kPi);
    w.Ellipse("ELLIPSES", 180.0, 120.0, 30.0, 0.0, 0.4, 5.5, 1.0, -1.0);
    w.Spline("SPLINES", 3,
             {230, 100, 240, 120, 255, 125, 270, 95, 285, 110, 290, 130, 310, 135, 320, 100},
             {0, 0, 0, 0, 1, 2, 3.5, 4, 5, 5, 5, 5}, {}, 0);
    w.Spline("SPLINES", 5, {0,  170, 5,  185, 15, 190, 30, 180, 35, 160,
                            50, 155, 60, 170, 65, 190, 80, 195, 95, 175},
             {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5}, {}, 0);
    const double h = std::sqrt(0.5);
    w.Spline("SPLINES", 2, {162, 190, 162, 202, 150, 202, 138, 202, 138, 190},
             {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {1, h, 1, h, 1}, 4);
    w.Spline("SPLINES", 3, {230, 170, 250, 165, 265, 180, 260, 200, 240, 205,
                            225, 190, 220, 175, 230, 170, 250, 165, 265, 180},
             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {}, 3);
    w.FitSpline("SPLINES", {0, 250, 10, 258, 25, 260, 30, 245, 45, 242, 60, 255}, 1, 1, 1, -2);
    w.TiltedCircle("TILTED", 300.0, 250.0, 20.0, 0.3, -0.4, std::sqrt(1.0 - 0.09 - 0.16));
    return true;
}

OldVertex V(double x, double y, double z = 0.0, double bulge = 0.0, int flags = 0, int i1 = 0,
            int i2 = 0, int i3 = 0, int i4 = 0)
{
    return OldVertex{x, y, z, bulge, flags, {i1, i2, i3, i4}};
}

// A fixture plate drawn as CAD programs write such drawings: the outline as
// an old-style POLYLINE with bulged corners, clamps and a hole pattern as
// blocks (rotated, mirrored, arrayed; layer 0 and BYBLOCK contents take the
// reference's layer and colour), a dimension with its block of lines and
// SOLID arrowheads, notes on a layer that is off.
bool Fixture(const std::string& dir)
{
    Writer w(dir + "/fixture.dxf",
             {{"OUTLINE", 7},
              {"CLAMPS", 4},
              {"HOLES", 3},
              {"CENTER", 8},
              {"DIM", 2},
              {"NOTES", 1, 0, true}},
             {"CLAMP", "HOLE", "*D1"});
    if (!w.ok()) return false;
    // A clamp: a slotted bar (LWPOLYLINE) and its bolt (BYBLOCK) at the
    // base point.
    w.Block("CLAMP", 0.0, 0.0);
    w.Polyline("0",
               {DL_VertexData(-6, -5, 0, 0), DL_VertexData(30, -5, 0, 1),
                DL_VertexData(30, 5, 0, 0), DL_VertexData(-6, 5, 0, 1)},
               true);
    w.Polyline("0",
               {DL_VertexData(8, -2, 0, 0), DL_VertexData(22, -2, 0, 1), DL_VertexData(22, 2, 0, 0),
                DL_VertexData(8, 2, 0, 1)},
               true);
    w.Circle("0", 0.0, 0.0, 3.0, 0);
    w.EndBlock("CLAMP");
    // A hole with its centre mark on its own layer.
    w.Block("HOLE", 0.0, 0.0);
    w.Circle("0", 0.0, 0.0, 4.0);
    w.Line("CENTER", -6.0, 0.0, 6.0, 0.0);
    w.Line("CENTER", 0.0, -6.0, 0.0, 6.0);
    w.EndBlock("HOLE");
    // The overall width: dimension line, extension lines, two arrowheads.
    w.Block("*D1", 0.0, 0.0);
    w.Line("0", 0.0, -12.0, 200.0, -12.0, 0);
    w.Line("0", 0.0, -2.0, 0.0, -15.0, 0);
    w.Line("0", 200.0, -2.0, 200.0, -15.0, 0);
    const double left[4][2] = {{0, -12}, {6, -10.5}, {6, -13.5}, {6, -13.5}};
    const double right[4][2] = {{200, -12}, {194, -10.5}, {194, -13.5}, {194, -13.5}};
    w.Solid("0", left, false);
    w.Solid("0", right, false);
    w.EndBlock("*D1");
    w.Entities();
    // 200 x 120 with corner fillets of 10: a bulge of tan(22.5 degrees) is
    // a quarter turn.
    const double b = std::tan(3.14159265358979323846 / 8.0);
    w.OldPolyline("OUTLINE", 1,
                  {V(10, 0), V(190, 0, 0, b), V(200, 10), V(200, 110, 0, b), V(190, 120),
                   V(10, 120, 0, b), V(0, 110), V(0, 10, 0, b)});
    w.Insert("CLAMPS", "CLAMP", 12.0, 60.0, 1.0, 1.0, 0.0, 1);
    w.Insert("CLAMPS", "CLAMP", 188.0, 60.0, -1.0, 1.0, 0.0, 2);
    w.Insert("CLAMPS", "CLAMP", 100.0, 12.0, 1.0, 1.0, 90.0, 1);
    w.Insert("CLAMPS", "CLAMP", 100.0, 108.0, 1.0, 1.0, 270.0, 2);
    w.Insert("HOLES", "HOLE", 55.0, 30.0, 1.0, 1.0, 0.0, kByLayer, 4, 3, 30.0, 30.0);
    w.Dimension("DIM", "*D1", 0.0, 0.0, 200.0, 0.0, -12.0);
    w.Line("NOTES", 0.0, 140.0, 200.0, 140.0);
    return true;
}

// A site plan, the kinds of a whole picture: the plot's boundary, a road
// as a wide polyline with a bend, a building filled solid about its
// courtyard, a lawn hatched at 45 degrees about a round pond filled solid,
// a path of dashed cross-hatching, survey points and a SOLID north arrow.
bool Site(const std::string& dir)
{
    Writer w(dir + "/site.dxf", {{"PLOT", 7},
                                 {"ROAD", 8},
                                 {"BUILDING", 1},
                                 {"LAWN", 3},
                                 {"POND", 5},
                                 {"PATH", 2},
                                 {"SURVEY", 6}});
    if (!w.ok()) return false;
    const auto V2 = [](double x, double y, double bulge = 0.0) {
        return DL_VertexData(x, y, 0.0, bulge);
    };
    w.Polyline("PLOT", {V2(0, 0), V2(160, 0), V2(160, 100), V2(0, 100)}, true);
    // A quarter-turn bend: a bulge of tan(22.5 degrees).
    const double b = std::tan(3.14159265358979323846 / 8.0);
    w.WidePolyline("ROAD", {V2(-10, 12), V2(120, 12, b), V2(140, 32), V2(140, 110)}, 8.0, false);
    const std::vector<DL_VertexData> house{V2(20, 40), V2(70, 40), V2(70, 60),
                                           V2(50, 60), V2(50, 85), V2(20, 85)};
    const std::vector<DL_VertexData> court{V2(28, 50), V2(40, 50), V2(40, 70), V2(28, 70)};
    w.Hatch("BUILDING", {house, court}, "SOLID", {});
    w.Polyline("BUILDING", house, true);
    w.Polyline("BUILDING", court, true);
    const std::vector<DL_VertexData> lawn{V2(80, 40), V2(125, 40), V2(125, 90), V2(80, 90)};
    // The pond: a circle of radius 10 about (102, 65) as two half-turn bulges.
    const std::vector<DL_VertexData> pond{V2(92, 65, 1.0), V2(112, 65, 1.0)};
    w.Hatch("LAWN", {lawn, pond}, "ANSI31",
            {{45.0, 0.0, 0.0, -2.1213203435596424, 2.1213203435596424, {}}});
    w.Polyline("LAWN", lawn, true);
    w.Hatch("POND", {pond}, "SOLID", {});
    const std::vector<DL_VertexData> path{V2(70, 48), V2(80, 48), V2(80, 54), V2(70, 54)};
    w.Hatch("PATH", {path}, "DASHED",
            {{0.0, 0.0, 0.0, 0.0, 1.5, {1.0, -0.5}}, {90.0, 0.0, 0.0, -1.5, 0.0, {1.0, -0.5}}});
    w.Polyline("PATH", path, true);
    const double corners[][2] = {{0, 0}, {160, 0}, {160, 100}, {0, 100}, {20, 40}, {70, 40}};
    for (const auto& c : corners) w.Point("SURVEY", c[0], c[1]);
    const double arrow[4][2] = {{150, 90}, {146, 80}, {154, 80}, {154, 80}};
    w.Solid("PLOT", arrow, false);
    return true;
}

// The test drawings: known geometry that quillview's tests check its
// figures against. Each case is on a layer of its own.

// TAB, base (10, 0): a line (10, 0)-(20, 0) on layer 0 BYLAYER, the right
// half circle about (20, 5) of radius 5 from (20, 0) to (20, 10) on layer 0
// BYBLOCK, and a line (20, 10)-(10, 10) on layer OWN. PAIR, base (0, 0):
// TAB at (0, 0) and TAB mirrored in x at (0, 20), both on layer 0 BYBLOCK.
void TabBlocks(Writer& w)
{
    w.Block("TAB", 10.0, 0.0);
    w.Line("0", 10.0, 0.0, 20.0, 0.0);
    w.Arc("0", 20.0, 5.0, 5.0, 270.0, 90.0, 0);
    w.Line("OWN", 20.0, 10.0, 10.0, 10.0);
    w.EndBlock("TAB");
    w.Block("PAIR", 0.0, 0.0);
    w.Insert("0", "TAB", 0.0, 0.0, 1.0, 1.0, 0.0, 0);
    w.Insert("0", "TAB", 0.0, 20.0, -1.0, 1.0, 0.0, 0);
    w.EndBlock("PAIR");
}

bool TestBlocks(const std::string& dir)
{
    Writer w(dir + "/blocks.dxf",
             {{"R90", 1},
              {"MIRROR", 2},
              {"ARRAY", 3},
              {"COMBO", 6},
              {"NESTED", 5},
              {"OWN", 8},
              {"OFF", 1, 0, true},
              {"FROZEN", 1, 1},
              {"BLACK", 7, 0, false, 0x000000},
              {"DIM", 3}},
             {"TAB", "PAIR", "*D1"});
    if (!w.ok()) return false;
    TabBlocks(w);
    // A dimension's picture: its line and two extension lines.
    w.Block("*D1", 0.0, 0.0);
    w.Line("0", 0.0, -20.0, 50.0, -20.0, 0);
    w.Line("0", 0.0, 0.0, 0.0, -22.0, 0);
    w.Line("0", 50.0, 0.0, 50.0, -22.0, 0);
    w.EndBlock("*D1");
    w.Entities();
    w.Insert("R90", "TAB", 100.0, 0.0, 1.0, 1.0, 90.0);
    w.Insert("MIRROR", "TAB", 0.0, 100.0, -1.0, 1.0, 0.0, 1);
    w.Insert("ARRAY", "TAB", 200.0, 0.0, 1.0, 1.0, 0.0, kByLayer, 3, 2, 30.0, 20.0);
    w.Insert("COMBO", "TAB", 300.0, 100.0, -1.0, 1.0, 90.0, kByLayer, 2, 1, 40.0, 0.0);
    w.Insert("NESTED", "PAIR", 0.0, 200.0, 1.0, 1.0, 0.0, 4);
    w.Insert("FROZEN", "TAB", 400.0, 0.0, 1.0, 1.0, 0.0);
    w.Line("OFF", 500.0, 0.0, 510.0, 0.0);
    w.Circle("OFF", 520.0, 0.0, 5.0);
    w.Insert("OFF", "TAB", 0.0, 300.0, 1.0, 1.0, 0.0);
    w.Line("R90", 0.0, -100.0, 50.0, -100.0);
    w.InPaperSpace();
    // Black on the black background: by layer, by entity, near black.
    w.Circle("BLACK", 600.0, 0.0, 10.0);
    w.ColoredLine("BLACK", 580.0, 20.0, 620.0, 20.0, kByLayer, 0x000000);
    w.ColoredLine("BLACK", 580.0, 30.0, 620.0, 30.0, kByLayer, 0x101010);
    w.Dimension("DIM", "*D1", 0.0, 0.0, 50.0, 0.0, -20.0);
    return true;
}

bool TestPolylines(const std::string& dir)
{
    Writer w(dir + "/polylines.dxf", {{"PLINE", 1},
                                      {"PLINE_MIRROR", 2},
                                      {"LW_MIRROR", 3},
                                      {"P3D", 4},
                                      {"PFACE", 5},
                                      {"PMESH", 6},
                                      {"ARC_MIRROR", 1},
                                      {"CIRCLE_MIRROR", 2},
                                      {"TILTED", 3}});
    if (!w.ok()) return false;
    // A slot: two sides of 20 and two half turns of radius 5.
    const std::vector<OldVertex> slot{V(0, 0), V(20, 0, 0, 1.0), V(20, 10), V(0, 10, 0, 1.0)};
    w.OldPolyline("PLINE", 1, slot);
    w.OldPolyline("PLINE_MIRROR", 1, slot, 2.0, 0, 0, true);  // at OCS height 2: world z -2
    w.Polyline("LW_MIRROR",
               {DL_VertexData(0, 20, 0, 0), DL_VertexData(20, 20, 0, 1),
                DL_VertexData(20, 30, 0, 0), DL_VertexData(0, 30, 0, 1)},
               true, kByLayer, true);
    w.OldPolyline("P3D", 8, {V(0, 50, 0, 0, 32), V(10, 50, 5, 0, 32), V(10, 60, 5, 0, 32)});
    // A square of two triangles whose shared diagonal is invisible.
    w.OldPolyline("PFACE", 64 | 1,
                  {V(0, 80, 0, 0, 192), V(10, 80, 0, 0, 192), V(10, 90, 0, 0, 192),
                   V(0, 90, 0, 0, 192), V(0, 0, 0, 0, 128, 1, 2, -3), V(0, 0, 0, 0, 128, -1, 3, 4)},
                  0.0, 4, 2);
    // A 2 x 3 grid, 10 apart.
    std::vector<OldVertex> grid;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) grid.push_back(V(100 + 10.0 * j, 10.0 * i, 0, 0, 64));
    w.OldPolyline("PMESH", 16, grid, 0.0, 2, 3);
    // The same grid closed in N: each row's last vertex joins its first.
    for (OldVertex& v : grid) v.y += 20.0;
    w.OldPolyline("PMESH_CLOSED", 16 | 32, grid, 0.0, 2, 3);
    // A spline-fit polyline: the frame's control points (flag 16) are not
    // on the curve, the fitted vertices (flag 8) are.
    w.OldPolyline("PSPLINE", 4,
                  {V(100, 50, 0, 0, 16), V(110, 70, 0, 0, 16), V(120, 50, 0, 0, 16),
                   V(100, 50, 0, 0, 8), V(110, 55, 0, 0, 8), V(120, 50, 0, 0, 8)});
    // Quarter arc about (10, 0) from 0 to 90 degrees, seen from below.
    w.Arc("ARC_MIRROR", 10.0, 0.0, 5.0, 0.0, 90.0);
    w.Extrusion(0.0, 0.0, -1.0);
    w.Circle("CIRCLE_MIRROR", 10.0, 40.0, 3.0);
    w.Extrusion(0.0, 0.0, -1.0);
    // A square in the plane x = 3 (extrusion along world x, elevation 3):
    // OCS x is world y, OCS y world z.
    w.Polyline("TILTED",
               {DL_VertexData(0, 0, 0, 0), DL_VertexData(10, 0, 0, 0), DL_VertexData(10, 10, 0, 0),
                DL_VertexData(0, 10, 0, 0)},
               true);
    w.Extrusion(1.0, 0.0, 0.0);
    w.Elevation(3.0);
    // Curves out of the x-y plane: ellipses in the view, not drawn.
    w.Arc("TILTED", 0.0, 0.0, 5.0, 0.0, 90.0);
    w.Extrusion(1.0, 0.0, 0.0);
    w.Circle("TILTED", 0.0, 0.0, 5.0);
    w.Extrusion(0.0, 0.6, 0.8);
    return true;
}

bool TestFaces(const std::string& dir)
{
    Writer w(dir + "/faces.dxf", {{"FACES", 1}, {"SOLIDS", 2}, {"LEAD", 3}});
    if (!w.ok()) return false;
    const double square[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const double triangle[4][3] = {{20, 0, 0}, {30, 0, 0}, {25, 10, 0}, {25, 10, 0}};
    const double open[4][3] = {{40, 0, 0}, {50, 0, 0}, {50, 10, 0}, {40, 10, 0}};
    w.Face("FACES", square, 0);
    w.Face("FACES", triangle, 0);
    w.Face("FACES", open, 1 | 4);  // edges 1-2 and 3-4 invisible
    const double solid[4][2] = {{0, 20}, {10, 20}, {0, 30}, {10, 30}};
    const double trace[4][2] = {{20, 20}, {30, 20}, {20, 30}, {30, 30}};
    const double wedge[4][2] = {{40, 20}, {50, 20}, {45, 30}, {45, 30}};
    w.Solid("SOLIDS", solid, false);
    w.Solid("SOLIDS", trace, true);
    w.Solid("SOLIDS", wedge, false);
    w.Leader("LEAD", {DL_LeaderVertexData(0, 50, 0), DL_LeaderVertexData(10, 50, 0),
                      DL_LeaderVertexData(10, 60, 0)});
    return true;
}

// Input to be skipped piece by piece while the rest is drawn.
bool TestBadBlocks(const std::string& dir)
{
    std::vector<std::string> blocks{"ONE", "SELF", "LOOP_A", "LOOP_B"};
    constexpr int kDeep = 40;
    for (int i = 0; i < kDeep; ++i) blocks.push_back("DEEP" + std::to_string(i));
    Writer w(dir + "/bad_blocks.dxf", {{"GOOD", 1}, {"DEEP", 2}, {"SELF", 3}, {"BAD", 4}}, blocks);
    if (!w.ok()) return false;
    w.Block("ONE", 0.0, 0.0);
    w.Line("0", 0.0, 0.0, 1.0, 0.0);
    w.EndBlock("ONE");
    w.Block("SELF", 0.0, 0.0);
    w.Line("SELF", 0.0, 0.0, 1.0, 1.0);
    w.Insert("SELF", "SELF", 5.0, 0.0, 1.0, 1.0, 0.0);
    w.EndBlock("SELF");
    w.Block("LOOP_A", 0.0, 0.0);
    w.Insert("0", "LOOP_B", 0.0, 0.0, 1.0, 1.0, 0.0);
    w.EndBlock("LOOP_A");
    w.Block("LOOP_B", 0.0, 0.0);
    w.Insert("0", "LOOP_A", 0.0, 0.0, 1.0, 1.0, 0.0);
    w.EndBlock("LOOP_B");
    // DEEP0 holds a line and DEEP1, which holds a line and DEEP2, ...
    for (int i = 0; i < kDeep; ++i) {
        const std::string name = "DEEP" + std::to_string(i);
        w.Block(name, 0.0, 0.0);
        w.Line("DEEP", 0.0, 0.0, 1.0, 0.0);
        if (i + 1 < kDeep)
            w.Insert("DEEP", "DEEP" + std::to_string(i + 1), 0.0, 1.0, 1.0, 1.0, 0.0);
        w.EndBlock(name);
    }
    w.Entities();
    w.Line("GOOD", 0.0, 0.0, 10.0, 0.0);
    w.Insert("BAD", "NOPE", 0.0, 0.0, 1.0, 1.0, 0.0);
    w.Insert("SELF", "SELF", 0.0, 10.0, 1.0, 1.0, 0.0);
    w.Insert("SELF", "SELF", 0.0, 20.0, 1.0, 1.0, 0.0);
    w.Insert("BAD", "LOOP_A", 0.0, 0.0, 1.0, 1.0, 0.0);
    w.Insert("DEEP", "DEEP0", 0.0, 50.0, 1.0, 1.0, 0.0);
    w.Insert("BAD", "ONE", 0.0, 0.0, 1.0, 1.0, 0.0, kByLayer, 1000000, 1000000, 1.0, 1.0);
    // One arc segment of bulge 1e300 (no usable centre) between two lines.
    w.PolylineWithBulgeText("GOOD",
                            {DL_VertexData(0, -50), DL_VertexData(10, -50), DL_VertexData(20, -50),
                             DL_VertexData(30, -50)},
                            {"0", "1e300", "0", "0"});
    const double point[4][3] = {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}};
    w.Face("BAD", point, 0);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--tests") {
        const std::string dir = argv[2];
        if (!TestBlocks(dir) || !TestPolylines(dir) || !TestFaces(dir) || !TestBadBlocks(dir)) {
            std::fprintf(stderr, "make_drawings: cannot write into %s\n", dir.c_str());
            return 1;
        }
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: make_drawings OUTPUT_DIR [NAME.dxf...]\n"
                     "       make_drawings --tests OUTPUT_DIR\n");
        return 2;
    }
    struct Drawing {
        const char* name;
        bool (*write)(const std::string& dir);
    };
    const Drawing drawings[] = {{"bracket.dxf", Bracket},        {"gasket.dxf", Gasket},
                                {"plate_array.dxf", PlateArray}, {"fixture.dxf", Fixture},
                                {"curves.dxf", Curves},          {"site.dxf", Site}};
    const std::string dir = argv[1];
    std::vector<const Drawing*> chosen;
    if (argc == 2)
        for (const Drawing& d : drawings) chosen.push_back(&d);
    for (int i = 2; i < argc; ++i) {
        const Drawing* found = nullptr;
        for (const Drawing& d : drawings)
            if (argv[i] == std::string(d.name)) found = &d;
        if (found == nullptr) {
            std::fprintf(stderr, "make_drawings: no sample drawing named %s\n", argv[i]);
            return 2;
        }
        chosen.push_back(found);
    }
    for (const Drawing* d : chosen) {
        if (!d->write(dir)) {
            std::fprintf(stderr, "make_drawings: cannot write %s into %s\n", d->name, dir.c_str());
            return 1;
        }
    }
    return 0;
}

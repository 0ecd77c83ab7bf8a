// Writes the sample drawings with dxflib:
//   bracket.dxf      a plate with filleted corners, two slots and four holes
//   gasket.dxf       a ring gasket of full circles
//   plate_array.dxf  320 small plates, 4160 entities, for timing
// Usage: make_drawings OUTPUT_DIR
#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A layer to declare in the file; aci is the colour index that its by-layer entities take.
struct LayerDef {
    std::string name;
    int aci;
};

// The DXF colour number by which an entity defers to its layer's colour.
constexpr int kByLayer = 256;

// Keeps one DXF file open for its lifetime: the constructor writes everything up to the start of
// the ENTITIES section, the drawing methods append to that section, and the destructor completes
// the file. Test ok() before drawing, because the drawing methods dereference dw_ unchecked.
class Writer {
public:
    Writer(const std::string& path, const std::vector<LayerDef>& layers)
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
        // Counts layer 0 as well, which is written ahead of the caller's layers; three layers give
        // 4.
        dw_->tableLayers(static_cast<int>(layers.size()) + 1);
        dxf_.writeLayer(*dw_, DL_LayerData("0", 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
        for (const LayerDef& l : layers)
            dxf_.writeLayer(*dw_, DL_LayerData(l.name, 0), DL_Attributes("", l.aci, 100, "CONTINUOUS", 1.0));
        dw_->tableEnd();
        dxf_.writeBlockRecord(*dw_);
        dw_->tableEnd();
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

    void Line(const std::string& layer, double x1, double y1, double x2, double y2, int aci = kByLayer)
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

    // (x, y, bulge) per vertex.
    void Polyline(const std::string& layer, const std::vector<DL_VertexData>& v, bool closed,
                  int aci = kByLayer)
    {
        // The vertex count is announced before the vertices, so it must equal the number written
        // below. Flag bit 1 closes the outline by joining the last vertex to the first.
        dxf_.writePolyline(*dw_, DL_PolylineData(static_cast<int>(v.size()), 0, 0, closed ? 1 : 0),
                           Attr(layer, aci));
        for (const DL_VertexData& d : v) dxf_.writeVertex(*dw_, d);
        dxf_.writePolylineEnd(*dw_);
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_drawings OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Stops at the first drawing that cannot be opened, so the later ones are not attempted.
    if (!Bracket(dir) || !Gasket(dir) || !PlateArray(dir)) {
        std::fprintf(stderr, "make_drawings: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

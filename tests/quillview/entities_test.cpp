// SPDX-License-Identifier: MIT
// The entity families and the block expansion on their own, without the
// module or OpenGL: OCS construction, colour number rules, polyline and
// face edge cases, and the expansion limits (set small here).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <limits>

#include <unistd.h>

#include "entities/blocks.h"
#include "entities/colors.h"
#include "entities/curves.h"
#include "entities/faces.h"
#include "entities/polylines.h"
#include "entities/transform.h"
#include "read/dxf_reader.h"

namespace {

using namespace quillview;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Ocs, MirrorIsExactAndEveryFrameIsRightHandedAboutItsNormal)
{
    Affine m;
    ASSERT_TRUE(OcsToWorld(Vec3{0, 0, 1}, &m));
    EXPECT_TRUE(m.identity);
    ASSERT_TRUE(OcsToWorld(Vec3{0, 0, -1}, &m));
    const point p = m.Apply(point{3.25, -7.5, 2.0});
    EXPECT_EQ(p.x, -3.25);
    EXPECT_EQ(p.y, -7.5);
    EXPECT_EQ(p.z, -2.0);
    // Extrusion along world x: OCS x is world y, OCS y world z.
    ASSERT_TRUE(OcsToWorld(Vec3{2, 0, 0}, &m));
    const point q = m.Apply(point{1, 2, 3});
    EXPECT_NEAR(q.x, 3, 1e-15);
    EXPECT_NEAR(q.y, 1, 1e-15);
    EXPECT_NEAR(q.z, 2, 1e-15);
    // A sweep of directions, near the z axis (below and above the 1/64
    // switch) and far from it.
    for (double t = -3.0; t <= 3.0; t += 0.37) {
        for (double s : {1e-9, 0.5 / 64.0, 1.5 / 64.0, 0.3, 5.0}) {
            const Vec3 n{s * std::cos(t), s * std::sin(t), std::cos(t * 0.7)};
            ASSERT_TRUE(OcsToWorld(n, &m));
            const double len = Length(n);
            EXPECT_NEAR(Length(m.cx), 1, 1e-12);
            EXPECT_NEAR(Length(m.cy), 1, 1e-12);
            EXPECT_NEAR(Dot(m.cx, m.cy), 0, 1e-12);
            const Vec3 z = Cross(m.cx, m.cy);
            EXPECT_NEAR(z.x, n.x / len, 1e-12);
            EXPECT_NEAR(z.y, n.y / len, 1e-12);
            EXPECT_NEAR(z.z, n.z / len, 1e-12);
        }
    }
    for (const Vec3& bad :
         {Vec3{0, 0, 0}, Vec3{kNaN, 0, 1}, Vec3{kInf, 0, 0}, Vec3{1e300, 1e300, 0}})
        EXPECT_FALSE(OcsToWorld(bad, &m)) << bad.x;
}

TEST(Colors, NumbersOutOfRangeReadByTheRules)
{
    const int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        int aci, rgb, flags;
        int wantAci, wantRgb;
        bool off, frozen;
    } cases[] = {
        {5, -1, 0, 5, -1, false, false},
        {-5, -1, 0, 5, -1, true, false},
        {kMin, -1, 0, 7, -1, true, false},
        {kMax, -1, 0, 7, -1, false, false},
        {-256, -1, 0, 7, -1, true, false},
        {0, -1, 0, 7, -1, false, false},
        {3, 0x1FF00FF, 1, 3, 0xFF00FF, false, true},
        {3, -7, kMin, 3, -1, false, false},
        {3, -1, -1, 3, -1, false, true},
    };
    for (const Case& c : cases) {
        const LayerStyle s = LayerColor(c.aci, c.rgb, c.flags);
        EXPECT_EQ(s.color.aci, c.wantAci) << c.aci;
        EXPECT_EQ(s.color.rgb, c.wantRgb) << c.rgb;
        EXPECT_EQ(s.off, c.off) << c.aci;
        EXPECT_EQ(s.frozen, c.frozen) << c.flags;
    }
    EXPECT_EQ(EntityColor(kMin, kMin).aci, kByLayer);
    EXPECT_EQ(EntityColor(kMin, kMin).rgb, -1);
    EXPECT_EQ(EntityColor(257, kMax).aci, kByLayer);
    EXPECT_EQ(EntityColor(257, kMax).rgb, 0xFFFFFF);
    EXPECT_EQ(EntityColor(0, -1).aci, kByBlock);

    // Words are 0x00BBGGRR.
    EXPECT_EQ(ForBackground(0x000000, Background::Dark), 0xFFFFFFu);
    EXPECT_EQ(ForBackground(0x202020, Background::Dark), 0xFFFFFFu);
    EXPECT_EQ(ForBackground(0x212020, Background::Dark), 0x212020u);
    EXPECT_EQ(ForBackground(0x0000FF, Background::Dark), 0x0000FFu);
    EXPECT_EQ(ForBackground(AciColor(7), Background::Light), 0x000000u);
    EXPECT_EQ(ForBackground(0xDFDFDF, Background::Light), 0x000000u);
    EXPECT_EQ(ForBackground(0x000000, Background::Light), 0x000000u);
}

TEST(Polylines, UnusableBulgesAreSkippedTheRestKept)
{
    for (double bulge : {kNaN, kInf, -kInf, 1e300, -1e300}) {
        SourceEntity e;
        e.type = "LWPOLYLINE";
        Polyline2dEntity({{0, 0, 0, 0}, {10, 0, 0, bulge}, {20, 0, 0, 0}}, false, 0.0, Affine{},
                         "LWPOLYLINE", &e);
        ASSERT_EQ(e.pieces.size(), 1u) << bulge;
        EXPECT_EQ(e.pieces[0].kind, ElementKind::Line);
        ASSERT_EQ(e.skipped.size(), 1u) << bulge;
        EXPECT_EQ(e.skipped[0], "LWPOLYLINE arc segment with no usable centre");
    }
    // A large finite bulge is a nearly full turn on a short chord.
    SourceEntity e;
    Polyline2dEntity({{0, 0, 0, 1e6}, {1, 0, 0, 0}}, false, 0.0, Affine{}, "POLYLINE", &e);
    ASSERT_EQ(e.pieces.size(), 1u);
    EXPECT_TRUE(std::isfinite(e.pieces[0].radius));
    EXPECT_NEAR(e.pieces[0].radius, 0.25e6, 1.0);
}

TEST(Polylines, MeshAndFaceIndicesOutOfRange)
{
    const std::vector<PolyVertex> square{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    SourceEntity mesh;
    PolygonMeshEntity(square, 3, 2, false, false, &mesh);  // 6 vertices promised
    EXPECT_TRUE(mesh.pieces.empty());
    EXPECT_EQ(mesh.skipped,
              (std::vector<std::string>{"POLYLINE mesh whose vertex count is not M x N"}));
    SourceEntity huge;
    PolygonMeshEntity(square, 65536, 65536, true, true, &huge);  // m x n beyond 32 bits
    EXPECT_TRUE(huge.pieces.empty());

    const int kMin = std::numeric_limits<int>::min();
    SourceEntity face;
    PolyfaceEntity(square,
                   {{1, 2, 3, 4}, {1, 5, 0, 0}, {kMin, 2, 3, 0}, {2, kMin, 0, 0}, {0, 0, 0, 3}},
                   &face);
    // The square's four edges; 1-5 and the edges that end at index
    // kMin (whose magnitude is beyond any vertex) left out; a face of one
    // vertex left out.
    EXPECT_EQ(face.pieces.size(), 4u);
    EXPECT_EQ(std::count(face.skipped.begin(), face.skipped.end(),
                         "POLYLINE face with a vertex index out of range"),
              3);
    EXPECT_EQ(std::count(face.skipped.begin(), face.skipped.end(),
                         "POLYLINE face of fewer than two vertices"),
              1);
}

TEST(Faces, CoincidentCorners)
{
    struct Case {
        const char* name;
        point c[4];
        std::size_t edges;
        std::size_t faceEdges;  // a 3DFACE on a line is that line
    } cases[] = {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 4, 4},
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, 3, 3},
        {"two distinct corners", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 0, 1},
        {"three in a row", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 0, 0}}, 3, 1},
        {"one point", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, 0, 0},
    };
    for (const Case& c : cases) {
        SourceEntity face, solid;
        FaceEntity(c.c, 0, &face);
        EXPECT_EQ(face.pieces.size(), c.faceEdges) << c.name;
        EXPECT_EQ(face.skipped.size(), c.faceEdges == 0 ? 1u : 0u) << c.name;
        SolidEntity(c.c, Affine{}, "SOLID", true, &solid);
        EXPECT_EQ(solid.skipped.size(), c.edges == 0 ? 1u : 0u) << c.name;
        // Filled within the same outline, each corner once.
        ASSERT_EQ(solid.fills.size(), c.edges == 0 ? 0u : 1u) << c.name;
        if (c.edges > 0) {
            EXPECT_EQ(solid.fills[0].loops.at(0).size(), c.edges) << c.name;
        }
    }
}

// A drawing by hand: block ONE holds one line, EMPTY nothing.
SourceDrawing Source()
{
    SourceDrawing s;
    SourceEntity line;
    line.type = "LINE";
    LineEntity(point{0, 0, 0}, point{1, 0, 0}, &line);
    s.blocks["ONE"].entities.push_back(line);
    s.blocks["EMPTY"];
    return s;
}

SourceEntity Insert(const std::string& block, int cols, int rows)
{
    SourceEntity e;
    e.type = "INSERT";
    InsertRef r;
    r.block = block;
    r.cols = cols;
    r.rows = rows;
    r.colSpacing = 2.0;
    r.rowSpacing = 3.0;
    InsertEntity(r, &e);
    return e;
}

std::size_t Elements(const Drawing& d) { return d.ElementCount(); }

TEST(Expansion, ElementLimitDrawsWhatFitsAndCountsTheRest)
{
    SourceDrawing s = Source();
    s.model.push_back(Insert("ONE", 4, 3));  // 12 copies: more than the limit, never fits
    s.model.push_back(Insert("ONE", 3, 2));  // 6 lines
    s.model.push_back(Insert("ONE", 2, 3));  // 6 more: the limit falls in here
    s.model.push_back(Insert("ONE", 1, 1));  // beyond it
    ExpandLimits limits;
    limits.maxElements = 10;
    Drawing d;
    ExpandDrawing(s, limits, &d);
    EXPECT_TRUE(d.limitReached);
    EXPECT_EQ(Elements(d), 10u);
    EXPECT_EQ(d.degenerate["INSERT array of more than 10 copies"], 1);
    EXPECT_EQ(d.degenerate["entity beyond the element limit"], 2);
    EXPECT_EQ(d.notDrawnByType["INSERT"], 3);
    // The array's copies in order: columns 2 apart, rows 3 apart.
    const std::vector<Element>& el = d.layers.at(0).elements;
    EXPECT_EQ(el[1].start.x, 2.0);
    EXPECT_EQ(el[3].start.y, 3.0);
}

TEST(Expansion, CopiesOfEmptyBlocksAreBoundedToo)
{
    // Five levels of 10 x 10 arrays of nothing: 10^10 copies unless bounded.
    SourceDrawing s = Source();
    for (int level = 0; level < 5; ++level) {
        const std::string name = "L" + std::to_string(level);
        s.blocks[name].entities.push_back(
            Insert(level == 4 ? "EMPTY" : "L" + std::to_string(level + 1), 10, 10));
    }
    s.model.push_back(Insert("L0", 1, 1));
    ExpandLimits limits;
    limits.maxVisits = 5000;
    Drawing d;
    ExpandDrawing(s, limits, &d);
    EXPECT_TRUE(d.limitReached);
    EXPECT_LE(d.inserts, 5000);
    EXPECT_EQ(d.degenerate["entity beyond the element limit"], 1);
}

TEST(Expansion, PiecesNotDrawnAreBoundedToo)
{
    // A block of 1000 arcs out of the x-y plane and 1000 skipped pieces, in
    // a 1000 x 1000 array: 2 x 10^9 pieces, none of them drawn as they
    // stand (the arcs wait as curves to be fitted).
    SourceDrawing s;
    Affine tilted;
    ASSERT_TRUE(OcsToWorld(Vec3{1, 0, 0}, &tilted));
    SourceEntity e;
    e.type = "LWPOLYLINE";
    for (int i = 0; i < 1000; ++i) {
        e.pieces.push_back(OcsArc(0, 0, 0, 1, 0, 1, true, false, tilted));
        e.skipped.emplace_back("zero-length LWPOLYLINE segment");
    }
    s.blocks["T"].entities.push_back(e);
    s.model.push_back(Insert("T", 1000, 1000));
    ExpandLimits limits;
    limits.maxVisits = 100000;
    Drawing d;
    ExpandDrawing(s, limits, &d);
    EXPECT_TRUE(d.limitReached);
    EXPECT_EQ(Elements(d), 0u);
    EXPECT_LE(d.curves.size() + d.UnsupportedCount() + d.DegenerateCount(), 100001u);
    EXPECT_GT(d.curves.size(), 0u);
}

TEST(Expansion, NonUniformScaleMakesAnArcAnEllipse)
{
    SourceDrawing s;
    SourceEntity arc;
    arc.type = "ARC";
    ArcEntity(point{0, 0, 0}, 1.0, 0.0, 90.0, Affine{}, &arc);
    s.blocks["A"].entities.push_back(arc);
    SourceEntity even = Insert("A", 1, 1), uneven = Insert("A", 1, 1);
    even.insert.sx = even.insert.sy = -2.0;
    uneven.insert.sy = 2.0;
    s.model.push_back(even);
    s.model.push_back(uneven);
    Drawing d;
    ExpandDrawing(s, ExpandLimits{}, &d);
    ASSERT_EQ(Elements(d), 1u);
    const Element& e = d.layers[0].elements[0];
    EXPECT_EQ(e.radius, 2.0);
    EXPECT_TRUE(e.ccw);  // mirrored twice: a half turn
    EXPECT_EQ(e.start.x, -2.0);
    // The unevenly scaled one is an ellipse, kept to be fitted: from (1, 0)
    // a quarter turn to (0, 2).
    ASSERT_EQ(d.curves.size(), 1u);
    EXPECT_EQ(d.curves[0].type, "ARC");
    const quillfit::FitResult f = quillfit::FitConic(d.curves[0].conic, 1e-6);
    ASSERT_TRUE(f.ok());
    EXPECT_NEAR(f.pieces.front().start.x, 1.0, 1e-12);
    EXPECT_NEAR(f.pieces.front().start.y, 0.0, 1e-12);
    EXPECT_NEAR(f.pieces.back().end.x, 0.0, 1e-12);
    EXPECT_NEAR(f.pieces.back().end.y, 2.0, 1e-12);
}

TEST(Expansion, LayerAndBlockNamesWithoutRegardToCase)
{
    SourceDrawing s = Source();
    s.layerTable["Hidden"] = LayerColor(-1, -1, 0);
    s.model.push_back(Insert("one", 1, 1));
    SourceEntity line = s.blocks["ONE"].entities[0];
    line.layer = s.LayerId("HIDDEN");
    s.model.push_back(line);
    line.layer = s.LayerId("Part");
    s.model.push_back(line);
    line.layer = s.LayerId("PART");
    s.model.push_back(line);
    Drawing d;
    ExpandDrawing(s, ExpandLimits{}, &d);
    EXPECT_EQ(d.inserts, 1);
    EXPECT_EQ(d.hidden, 1);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[1].name, "Part");  // as first written
    EXPECT_EQ(d.layers[1].elements.size(), 2u);
}

TEST(Expansion, InsertValuesThatCannotPlaceABlock)
{
    for (double bad : {0.0, kNaN, kInf}) {
        SourceEntity e = Insert("ONE", 1, 1);
        e.insert.sx = bad;
        InsertEntity(e.insert, &e);
        EXPECT_EQ(e.kind, EntityKind::Geometry) << bad;
        EXPECT_EQ(e.skipped.size(), 1u) << bad;
    }
    // Counts below 1 read as 1; a z scale of 0 flattens a flat block.
    SourceEntity e = Insert("ONE", 0, -5);
    e.insert.sz = 0.0;
    InsertEntity(e.insert, &e);
    EXPECT_EQ(e.kind, EntityKind::Insert);
    EXPECT_EQ(e.insert.cols, 1);
    EXPECT_EQ(e.insert.rows, 1);
    // Placed beyond the range of doubles: skipped once, not per copy.
    SourceDrawing s = Source();
    SourceEntity far = Insert("ONE", 3, 3);
    far.insert.colSpacing = 1e308;  // the third column is at 2e308
    s.model.push_back(far);
    Drawing d;
    ExpandDrawing(s, ExpandLimits{}, &d);
    EXPECT_EQ(d.DegenerateCount(), 1);
    EXPECT_EQ(Elements(d), 2u);
}

}  // namespace

namespace {

std::string Pairs(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

// Reads the text as a drawing from a file of this process's own, removed
// once read.
Drawing ReadText(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Drawing d;
    std::string error;
    EXPECT_TRUE(ReadDxf(path, &d, &error)) << error;
    std::remove(path.c_str());
    return d;
}

}  // namespace

// Blocks before the entities are expanded as the entities arrive, after
// them once the file is read: the drawing is the same either way, layer by
// layer and element by element, curves at their places.
TEST(Reading, SectionOrderLeavesTheDrawingAsItIs)
{
    const std::string tables =
        Pairs({"0", "SECTION", "2",  "TABLES", "0",  "TABLE", "2", "LAYER",  "0", "LAYER",
               "2", "RED",     "70", "0",      "62", "1",     "0", "ENDTAB", "0", "ENDSEC"});
    const std::string blocks = Pairs(
        {"0",  "SECTION", "2",  "BLOCKS", "0",  "BLOCK", "8",  "0",     "2",  "B", "70", "0",
         "10", "1",       "20", "0",      "30", "0",     "0",  "LINE",  "8",  "0", "10", "1",
         "20", "0",       "30", "0",      "11", "3",     "21", "1",     "31", "0", "0",  "ARC",
         "8",  "OWN",     "10", "1",      "20", "0",     "30", "0",     "40", "2", "50", "0",
         "51", "90",      "0",  "ENDBLK", "8",  "0",     "0",  "ENDSEC"});
    const std::string entities =
        Pairs({"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",   "8",  "A",
               "10", "0",       "20", "0",        "30", "0",      "11", "5",
               "21", "5",       "31", "0",        "0",  "INSERT", "8",  "RED",
               "2",  "B",       "10", "10",       "20", "0",      "30", "0",
               "50", "30",      "0",  "ELLIPSE",  "8",  "A",      "10", "0",
               "20", "0",       "30", "0",        "11", "4",      "21", "0",
               "31", "0",       "40", "0.5",      "41", "0",      "42", "6.283185307179586",
               "0",  "INSERT",  "8",  "A",        "2",  "NONE",   "10", "0",
               "20", "0",       "30", "0",        "0",  "SHAPE",  "8",  "RED",
               "10", "0",       "20", "0",        "30", "0",      "0",  "INSERT",
               "8",  "A",       "2",  "B",        "10", "-4",     "20", "2",
               "30", "0",       "41", "2",        "42", "2",      "43", "1",
               "0",  "LINE",    "8",  "RED",      "10", "1",      "20", "1",
               "30", "0",       "11", "2",        "21", "3",      "31", "0",
               "0",  "ENDSEC"});
    const std::string eof = Pairs({"0", "EOF"});
    const Drawing first = ReadText("blocks_first.dxf", tables + blocks + entities + eof);
    const Drawing last = ReadText("blocks_last.dxf", tables + entities + blocks + eof);

    ASSERT_EQ(first.layers.size(), 3u);
    ASSERT_EQ(first.layers.size(), last.layers.size());
    for (std::size_t i = 0; i < first.layers.size(); ++i) {
        SCOPED_TRACE(first.layers[i].name);
        EXPECT_EQ(first.layers[i].name, last.layers[i].name);
        const std::vector<Element>& a = first.layers[i].elements;
        const std::vector<Element>& b = last.layers[i].elements;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].kind, b[k].kind);
            EXPECT_EQ(a[k].start.x, b[k].start.x);
            EXPECT_EQ(a[k].start.y, b[k].start.y);
            EXPECT_EQ(a[k].end.x, b[k].end.x);
            EXPECT_EQ(a[k].end.y, b[k].end.y);
            EXPECT_EQ(a[k].radius, b[k].radius);
            EXPECT_EQ(a[k].color, b[k].color);
        }
    }
    EXPECT_EQ(first.ElementCount(), 6u);
    EXPECT_EQ(first.inserts, 2);
    EXPECT_EQ(first.inserts, last.inserts);
    EXPECT_EQ(first.degenerate, last.degenerate);
    EXPECT_EQ(first.degenerate.count("INSERT of a missing block"), 1u);
    EXPECT_EQ(first.unsupported, last.unsupported);
    EXPECT_EQ(first.unsupported.count("SHAPE"), 1u);
    EXPECT_EQ(first.notDrawnByType, last.notDrawnByType);
    ASSERT_EQ(first.curves.size(), 1u);
    ASSERT_EQ(last.curves.size(), 1u);
    EXPECT_EQ(first.curves[0].layer, last.curves[0].layer);
    EXPECT_EQ(first.curves[0].position, last.curves[0].position);
}

namespace {

// Entities as a lean writer puts them: LINE and ARC with the layer, the
// points and the angles, four a slot.
std::string LeanSlots(int slots)
{
    std::string s;
    for (int i = 0; i < slots; ++i) {
        const std::string layer = "L" + std::to_string(i % 4), x = std::to_string(i * 10);
        const std::string x6 = std::to_string(i * 10 + 6);
        s += Pairs({"0", "LINE", "8"}) + layer + "\n" + Pairs({"10"}) + x + "\n" +
             Pairs({"20", "-1", "11"}) + x6 + "\n" + Pairs({"21", "-1"});
        s += Pairs({"0", "ARC", "8"}) + layer + "\n" + Pairs({"10"}) + x6 + "\n" +
             Pairs({"20", "0", "40", "1", "50", "270", "51", "90"});
        s += Pairs({"0", "LINE", "8"}) + layer + "\n" + Pairs({"10"}) + x6 + "\n" +
             Pairs({"20", "1", "11"}) + x + "\n" + Pairs({"21", "1"});
        s += Pairs({"0", "ARC", "8"}) + layer + "\n" + Pairs({"10"}) + x + "\n" +
             Pairs({"20", "0", "40", "1", "50", "90", "51", "270"});
    }
    return s;
}

}  // namespace

// Layers named only by the entities: each entity is expanded as it
// arrives, none held until the file is read (held, a million entities
// cost more than twice the memory of their elements). A block reference
// before its block is still held, with everything after it.
TEST(Reading, EntitiesWithoutATablesSectionAreExpandedAsTheyArrive)
{
    // No header and no TABLES section.
    const std::string section = Pairs({"0", "SECTION", "2", "ENTITIES"});
    const std::string end = Pairs({"0", "ENDSEC"}), eof = Pairs({"0", "EOF"});
    const Drawing lean = ReadText("lean.dxf", section + LeanSlots(200) + end + eof);
    EXPECT_EQ(lean.heldModel, 0u);
    EXPECT_EQ(lean.ElementCount(), 800u);
    ASSERT_EQ(lean.layers.size(), 4u);
    for (const Layer& l : lean.layers) EXPECT_EQ(l.elements.size(), 200u) << l.name;

    const std::string insert = Pairs({"0", "INSERT", "8", "L0", "2", "B", "10", "0", "20", "0"});
    const std::string block =
        Pairs({"0",  "SECTION", "2",  "BLOCKS", "0",  "BLOCK", "8",    "0",      "2", "B",     "70",
               "0",  "10",      "0",  "20",     "0",  "0",     "LINE", "8",      "0", "10",    "0",
               "20", "0",       "11", "1",      "21", "1",     "0",    "ENDBLK", "0", "ENDSEC"});
    const Drawing held = ReadText(
        "lean_insert.dxf", section + LeanSlots(3) + insert + LeanSlots(2) + end + block + eof);
    EXPECT_EQ(held.heldModel, 1u + 8u);
    EXPECT_EQ(held.ElementCount(), 12u + 1u + 8u);
    EXPECT_EQ(held.inserts, 1);
}

namespace {

// Two rounds over twelve layers (more than the reader keeps at hand by
// name), the second writing each name in upper case: on each, a LINE of
// length 0, a LINE of its own colour, an ARC of radius 0, an ARC whose
// extrusion has length 0 and an ARC drawn.
std::string SkipsBetweenDrawnOnes()
{
    std::string s;
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 12; ++k) {
            const std::string layer = (round == 0 ? "Slot" : "SLOT") + std::to_string(k) + "\n";
            const std::string x = std::to_string(100 * round + 10 * k) + "\n";
            const std::string aci = std::to_string(k % 6 + 1) + "\n";
            s += Pairs({"0", "LINE", "8"}) + layer + Pairs({"10"}) + x + Pairs({"20", "0", "11"}) +
                 x + Pairs({"21", "0"});
            s += Pairs({"0", "LINE", "8"}) + layer + Pairs({"62"}) + aci + Pairs({"10"}) + x +
                 Pairs({"20", "0", "11", "5", "21", "5"});
            s += Pairs({"0", "ARC", "8"}) + layer + Pairs({"10"}) + x +
                 Pairs({"20", "0", "40", "0", "50", "0", "51", "90"});
            s += Pairs({"0", "ARC", "8"}) + layer + Pairs({"10"}) + x +
                 Pairs({"20", "0", "40", "1", "50", "0", "51", "90", "210", "0", "220", "0", "230",
                        "0"});
            s += Pairs({"0", "ARC", "8"}) + layer + Pairs({"10"}) + x +
                 Pairs({"20", "0", "40", "2", "50", "0", "51", "90"});
        }
    }
    return s;
}

const Layer* LayerNamed(const Drawing& d, const std::string& name)
{
    for (const Layer& l : d.layers)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace

// Each LINE and ARC is drawn with its own pieces, colour, layer and skip
// reasons only, whatever came before it, as the file streams into model
// space, while model space is held (a block reference before its block)
// and within a block.
TEST(Reading, EachLineAndArcHasOnlyItsOwnPiecesColourAndSkips)
{
    const std::string entities = SkipsBetweenDrawnOnes();
    const std::string section = Pairs({"0", "SECTION", "2", "ENTITIES"});
    const std::string end = Pairs({"0", "ENDSEC"}), eof = Pairs({"0", "EOF"});
    const std::string insert = Pairs({"0", "INSERT", "8", "0", "2", "B", "10", "0", "20", "0"});
    const std::string blockStart = Pairs({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0",
                                          "2", "B", "70", "0", "10", "0", "20", "0"});
    const std::string blockEnd = Pairs({"0", "ENDBLK"}) + end;
    const std::string marker =
        Pairs({"0", "LINE", "8", "0", "10", "0", "20", "-9", "11", "1", "21", "-9"});
    const struct {
        const char* name;
        std::string text;
        std::size_t held;
    } cases[] = {
        {"streamed", section + entities + end + eof, 0},
        {"held", section + insert + entities + end + blockStart + marker + blockEnd + eof,
         1 + 5 * 24},
        {"in_block", blockStart + entities + blockEnd + section + insert + end + eof, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing d = ReadText(std::string(c.name) + "_skips.dxf", c.text);
        EXPECT_EQ(d.heldModel, c.held);
        const std::map<std::string, int> degenerate = {
            {"ARC of radius 0", 24},
            {"ARC with an extrusion direction of length 0 or not finite", 24},
            {"zero-length LINE", 24}};
        EXPECT_EQ(d.degenerate, degenerate);
        EXPECT_EQ(d.notDrawnByType, (std::map<std::string, int>{{"ARC", 48}, {"LINE", 24}}));
        EXPECT_TRUE(d.unsupported.empty());
        ASSERT_EQ(d.layers.size(), c.held != 0 ? 13u : 12u);
        const Layer* first = LayerNamed(d, "Slot0");
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->elements.size(), 4u);
        const std::uint32_t arcColor = first->elements[1].color;
        for (int k = 0; k < 12; ++k) {
            const Layer* l = LayerNamed(d, "Slot" + std::to_string(k));
            ASSERT_NE(l, nullptr) << k;
            ASSERT_EQ(l->elements.size(), 4u) << k;
            for (int round = 0; round < 2; ++round) {
                const Element& line = l->elements[2 * round];
                const Element& arc = l->elements[2 * round + 1];
                const double x = 100 * round + 10 * k;
                EXPECT_EQ(line.kind, ElementKind::Line);
                EXPECT_EQ(line.start.x, x);
                EXPECT_EQ(line.end.y, 5.0);
                EXPECT_EQ(line.color, ForBackground(AciColor(k % 6 + 1), Background::Dark)) << k;
                EXPECT_EQ(arc.kind, ElementKind::Arc);
                EXPECT_EQ(arc.center.x, x);
                EXPECT_EQ(arc.radius, 2.0);
                EXPECT_EQ(arc.color, arcColor) << k;
            }
        }
    }
}

// A LAYER table after the entities it styles gives them its colours and
// hides those on a layer that is off, as one before them does.
TEST(Reading, LayerTableAfterTheEntitiesStylesThem)
{
    const std::string tables =
        Pairs({"0",  "SECTION", "2",  "TABLES", "0",  "TABLE",  "2", "LAYER", "0", "LAYER",
               "2",  "RED",     "70", "0",      "62", "1",      "0", "LAYER", "2", "OFF",
               "70", "0",       "62", "-3",     "0",  "ENDTAB", "0", "ENDSEC"});
    const std::string entities =
        Pairs({"0",  "SECTION", "2",  "ENTITIES", "0", "LINE",  "8", "RED",   "10", "0", "20", "0",
               "11", "1",       "21", "0",        "0", "LINE",  "8", "OFF",   "10", "0", "20", "1",
               "11", "1",       "21", "1",        "0", "LINE",  "8", "OTHER", "10", "0", "20", "2",
               "11", "1",       "21", "2",        "0", "ENDSEC"});
    const std::string eof = Pairs({"0", "EOF"});
    const Drawing first = ReadText("layers_first.dxf", tables + entities + eof);
    const Drawing last = ReadText("layers_last.dxf", entities + tables + eof);
    for (const Drawing* d : {&first, &last}) {
        EXPECT_EQ(d->hidden, 1);
        EXPECT_EQ(d->heldModel, 0u);
        ASSERT_EQ(d->layers.size(), 2u);
        EXPECT_EQ(d->layers[0].name, "RED");
        ASSERT_EQ(d->layers[0].elements.size(), 1u);
        ASSERT_EQ(d->layers[1].elements.size(), 1u);
        // Red by its layer, against the default style's white.
        EXPECT_NE(d->layers[0].elements[0].color, d->layers[1].elements[0].color);
    }
    for (std::size_t i = 0; i < first.layers.size() && i < last.layers.size(); ++i) {
        EXPECT_EQ(first.layers[i].name, last.layers[i].name);
        EXPECT_EQ(first.layers[i].color.aci, last.layers[i].color.aci);
        ASSERT_EQ(first.layers[i].elements.size(), last.layers[i].elements.size());
        EXPECT_EQ(first.layers[i].elements[0].color, last.layers[i].elements[0].color);
    }
}

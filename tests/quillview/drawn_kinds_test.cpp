// SPDX-License-Identifier: MIT
// The entity kinds drawn from their own groups or once the drawing's box is
// known, read from small drawings of known geometry: POINT after $PDMODE and
// $PDSIZE, XLINE and RAY cut to the box, MESH edges, IMAGE and WIPEOUT
// frames, LEADER arrowheads, and the cases read as other programs read
// them (a negative radius, a 3DFACE on a line, an ellipse of ratio above 1).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "entities/fitted_curves.h"
#include "read/dxf_reader.h"

namespace {

using namespace quillview;

constexpr double kPi = 3.14159265358979323846;

// A folder of this process's own, so that two runs at once do not meet;
// each file is removed once read, the folder when the process ends.
const std::string& Folder()
{
    static const struct Made {
        std::string dir = ::testing::TempDir() + "/qv_drawn_kinds_XXXXXX";
        Made()
        {
            if (mkdtemp(&dir[0]) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        }
        ~Made() { rmdir(dir.c_str()); }
    } made;
    return made.dir;
}

// A file of a HEADER section with the given pairs, an optional TABLES
// section, and the entities.
std::string File(const std::string& header, const std::string& entities,
                 const std::string& tables = "")
{
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n" + header + "0\nENDSEC\n";
    if (!tables.empty()) s += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
    return s + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

Drawing Read(const std::string& name, const std::string& text, bool fit = false,
             const ExpandLimits& limits = ExpandLimits{})
{
    const std::string path = Folder() + "/" + name + ".dxf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Drawing d;
    std::string error;
    EXPECT_TRUE(ReadDxf(path, &d, &error, limits)) << error;
    std::remove(path.c_str());
    if (fit) FitCurves(&d, 1e-4);
    return d;
}

std::string Num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

std::string Point(const std::string& layer, double x, double y)
{
    return "0\nPOINT\n8\n" + layer + "\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n30\n0\n";
}

std::string Line(double x1, double y1, double x2, double y2)
{
    return "0\nLINE\n8\nFRAME\n10\n" + Num(x1) + "\n20\n" + Num(y1) + "\n30\n0\n11\n" + Num(x2) +
           "\n21\n" + Num(y2) + "\n31\n0\n";
}

struct Tally {
    int lines = 0, arcs = 0;
    double length = 0.0;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

// What one layer's elements come to; the box by their ends (and an arc's
// centre +- radius).
Tally Of(const Drawing& d, const std::string& layer)
{
    Tally t;
    const auto add = [&t](double x, double y) {
        t.x0 = std::min(t.x0, x), t.y0 = std::min(t.y0, y);
        t.x1 = std::max(t.x1, x), t.y1 = std::max(t.y1, y);
    };
    for (const Layer& l : d.layers) {
        if (l.name != layer) continue;
        for (const Element& e : l.elements) {
            if (e.kind == ElementKind::Line) {
                ++t.lines;
                t.length += std::hypot(e.end.x - e.start.x, e.end.y - e.start.y);
                add(e.start.x, e.start.y);
                add(e.end.x, e.end.y);
            } else {
                ++t.arcs;
                t.length += e.radius * std::fabs(e.sweep);
                add(e.center.x - e.radius, e.center.y - e.radius);
                add(e.center.x + e.radius, e.center.y + e.radius);
            }
        }
    }
    return t;
}

const Layer* Find(const Drawing& d, const std::string& name)
{
    for (const Layer& l : d.layers)
        if (l.name == name) return &l;
    return nullptr;
}

std::size_t DotCount(const Drawing& d)
{
    std::size_t n = 0;
    for (const Layer& l : d.layers) n += l.dots.size();
    return n;
}

TEST(DrawnKinds, PointsAreDotsByDefaultAndCountedThroughBlockCopies)
{
    // Two points, and a block of one point inserted as a 2 x 3 array.
    const std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nP\n70\n0\n10\n0\n20\n0\n30\n0\n" +
        Point("0", 1, 1) + "0\nENDBLK\n8\n0\n0\nENDSEC\n";
    const std::string text = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n" + blocks +
                             "0\nSECTION\n2\nENTITIES\n" + Point("A", 5, 5) + Point("A", -5, 7) +
                             "0\nINSERT\n8\nB\n2\nP\n10\n100\n20\n0\n30\n0\n70\n2\n71\n3\n44\n"
                             "10\n45\n20\n0\nENDSEC\n0\nEOF\n";
    const Drawing d = Read("dots", text);
    EXPECT_EQ(d.points.drawn, 8);
    EXPECT_EQ(d.points.dots, 8);
    EXPECT_EQ(d.points.size, 0.0);
    EXPECT_EQ(d.ElementCount(), 0u);
    EXPECT_EQ(d.UnsupportedCount() + d.DegenerateCount(), 0);
    const Layer* a = Find(d, "A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->dots.size(), 2u);
    EXPECT_EQ(a->dots[1].at.x, -5.0);
    EXPECT_EQ(a->dots[1].at.y, 7.0);
    // The block's point on layer 0 takes the reference's layer, each copy
    // at its cell.
    const Layer* b = Find(d, "B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->dots.size(), 6u);
    EXPECT_EQ(b->dots.back().at.x, 111.0);
    EXPECT_EQ(b->dots.back().at.y, 41.0);
}

TEST(DrawnKinds, PointModesDrawTheirSymbolsAtTheirSize)
{
    const double r2 = std::sqrt(2.0);
    struct Case {
        int mode;
        int lines, arcs, dots;
        double length;  // of a symbol of size 2
    } cases[] = {
        {0, 0, 0, 1, 0.0},
        {1, 0, 0, 0, 0.0},
        {2, 2, 0, 0, 8.0},                     // plus: two lines, the size out each way
        {3, 2, 0, 0, 8.0 * r2},                // cross: the diagonals of twice the square
        {4, 1, 0, 0, 1.0},                     // tick: half the size upwards
        {32, 0, 1, 1, 2.0 * kPi},              // dot in a circle of the size across
        {33, 0, 1, 0, 2.0 * kPi},              // the circle alone
        {34, 2, 1, 0, 8.0 + 2.0 * kPi},        // plus through a circle
        {64, 4, 0, 1, 8.0},                    // dot in a square of the size
        {98, 6, 1, 0, 8.0 + 8.0 + 2.0 * kPi},  // plus, circle and square
        {7, 0, 0, 1, 0.0},                     // no such mode: a dot
        {-3, 0, 0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string header =
            "9\n$PDMODE\n70\n" + std::to_string(c.mode) + "\n9\n$PDSIZE\n40\n2\n";
        const Drawing d = Read("mode" + std::to_string(c.mode), File(header, Point("P", 10, 10)));
        const Tally t = Of(d, "P");
        EXPECT_EQ(t.lines, c.lines);
        EXPECT_EQ(t.arcs, c.arcs);
        EXPECT_EQ(DotCount(d), static_cast<std::size_t>(c.dots));
        EXPECT_NEAR(t.length, c.length, 1e-12);
        EXPECT_EQ(d.points.drawn, 1);
        EXPECT_EQ(d.points.dots, c.dots);
        if (c.lines + c.arcs > 0) {
            // About the point: the plus and the cross reach the size out,
            // the circle and the square half of it, the tick half of it up.
            const int base = c.mode & 31;
            const double reach = base == 2 || base == 3 ? 2.0 : 1.0;
            const double across = c.mode == 4 ? 0.0 : reach;
            EXPECT_DOUBLE_EQ(t.x0, 10.0 - across);
            EXPECT_DOUBLE_EQ(t.x1, 10.0 + across);
            EXPECT_DOUBLE_EQ(t.y1, 10.0 + reach);
            EXPECT_DOUBLE_EQ(t.y0, c.mode == 4 ? 10.0 : 10.0 - reach);
            EXPECT_EQ(d.points.size, 2.0);
        }
    }
}

TEST(DrawnKinds, PointSymbolSizeFollowsTheHeaderOrTheDrawing)
{
    const std::string extents =
        "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMAX\n10\n300\n20\n200\n30\n0\n";
    struct Case {
        const char* name;
        std::string header;
        double size;
    } cases[] = {
        // 0: 5 % of the height of the header's extents.
        {"extents", "9\n$PDMODE\n70\n2\n" + extents, 10.0},
        // Negative: that percentage of it.
        {"percent", "9\n$PDMODE\n70\n2\n9\n$PDSIZE\n40\n-10\n" + extents, 20.0},
        // No extents: 5 % of the height of the drawing (the line and the
        // point, 0 to 50).
        {"drawing", "9\n$PDMODE\n70\n2\n", 2.5},
        // Extents written inverted (an empty drawing's): the drawing's.
        {"inverted",
         "9\n$PDMODE\n70\n2\n9\n$EXTMIN\n10\n1e20\n20\n1e20\n30\n1e20\n9\n$EXTMAX\n10\n-1e20\n20\n"
         "-1e20\n30\n-1e20\n",
         2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing d = Read(std::string("size_") + c.name,
                               File(c.header, Line(0, 0, 0, 50) + Point("P", 20, 20)));
        EXPECT_EQ(d.points.size, c.size);
        const Tally t = Of(d, "P");
        EXPECT_EQ(t.lines, 2);
        EXPECT_NEAR(t.length, 4.0 * c.size, 1e-12);
    }
}

TEST(DrawnKinds, SymbolsAndCutLinesStayWithinTheElementLimit)
{
    // Room for 5 elements: a line, then two plus signs of two lines each;
    // the third point and the XLINE are beyond the limit.
    ExpandLimits limits;
    limits.maxElements = 5;
    const Drawing d =
        Read("limit",
             File("9\n$PDMODE\n70\n2\n9\n$PDSIZE\n40\n1\n",
                  Line(0, 0, 10, 0) + Point("P", 1, 1) + Point("P", 2, 2) + Point("P", 3, 3) +
                      "0\nXLINE\n8\nX\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"),
             false, limits);
    EXPECT_EQ(d.ElementCount(), 5u);
    EXPECT_TRUE(d.limitReached);
    EXPECT_EQ(d.points.drawn, 2);
    EXPECT_EQ(d.degenerate.at("entity beyond the element limit"), 2);
    EXPECT_EQ(d.notDrawnByType.at("POINT"), 1);
    EXPECT_EQ(d.notDrawnByType.at("XLINE"), 1);
}

TEST(DrawnKinds, XlinesAndRaysAreCutToTheDrawingsBoxWithAMargin)
{
    // A 100 x 50 frame: the box grows by 5 on every side.
    const std::string frame =
        Line(0, 0, 100, 0) + Line(100, 0, 100, 50) + Line(100, 50, 0, 50) + Line(0, 50, 0, 0);
    const auto xline = [](const char* type, double bx, double by, double dx, double dy) {
        return std::string("0\n") + type + "\n8\nX\n100\nAcDbEntity\n100\nAcDb" +
               (std::string(type) == "RAY" ? "Ray" : "Xline") + "\n10\n" + Num(bx) + "\n20\n" +
               Num(by) + "\n30\n0\n11\n" + Num(dx) + "\n21\n" + Num(dy) + "\n31\n0\n";
    };
    struct Case {
        const char* name;
        std::string entity;
        double length;
        double x0, y0, x1, y1;
    } cases[] = {
        {"across", xline("XLINE", 50, 25, 3, 0), 110.0, -5, 25, 105, 25},
        {"up", xline("RAY", 50, 25, 0, 1), 30.0, 50, 25, 50, 55},
        {"down", xline("RAY", 50, 25, 0, -2), 30.0, 50, -5, 50, 25},
        // y = x - 25 from y = -5 to y = 55.
        {"diagonal", xline("XLINE", 50, 25, 1, 1), 60.0 * std::sqrt(2.0), 20, -5, 80, 55},
        // A base outside the frame grows the box to it.
        {"outside", xline("RAY", 200, 25, -1, 0), 210.0, -10, 25, 200, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing d = Read(std::string("xline_") + c.name, File("", frame + c.entity));
        const Tally t = Of(d, "X");
        EXPECT_EQ(t.lines, 1);
        EXPECT_NEAR(t.length, c.length, 1e-9);
        EXPECT_NEAR(t.x0, c.x0, 1e-9);
        EXPECT_NEAR(t.y0, c.y0, 1e-9);
        EXPECT_NEAR(t.x1, c.x1, 1e-9);
        EXPECT_NEAR(t.y1, c.y1, 1e-9);
        EXPECT_EQ(d.UnsupportedCount() + d.DegenerateCount(), 0);
        EXPECT_TRUE(d.rays.empty());
    }
    // A point symbol counts by its lines: a plus of size 20 about (100, 25)
    // reaches x = 120, so the box is 120 wide and the margin 6.
    const Drawing symbol =
        Read("xline_symbol", File("9\n$PDMODE\n70\n2\n9\n$PDSIZE\n40\n20\n",
                                  frame + Point("P", 100, 25) + xline("XLINE", 50, 25, 1, 0)));
    const Tally across = Of(symbol, "X");
    EXPECT_NEAR(across.x0, -6.0, 1e-12);
    EXPECT_NEAR(across.x1, 126.0, 1e-12);

    // No direction, one along z, or one so steep that its height leaves
    // the range of numbers within the box: left out with the reason.
    const std::string ray = "0\nRAY\n8\nX\n10\n1\n20\n1\n30\n0\n";
    const Drawing bad = Read(
        "xline_bad", File("", frame + xline("XLINE", 1, 1, 0, 0) + ray + "11\n0\n21\n0\n31\n1\n" +
                                  ray + "11\n1\n21\n0\n31\n1e307\n"));
    EXPECT_EQ(bad.degenerate.at("XLINE of direction 0"), 1);
    EXPECT_EQ(bad.degenerate.at("RAY along z, seen end on"), 1);
    EXPECT_EQ(bad.degenerate.at("RAY beyond the range of numbers"), 1);
    EXPECT_EQ(Of(bad, "X").lines, 0);
}

// A MESH of the given vertices and face list.
std::string Mesh(const std::vector<std::array<double, 3>>& v, const std::vector<int>& faces)
{
    std::string s = "0\nMESH\n8\nM\n100\nAcDbEntity\n100\nAcDbSubDMesh\n71\n2\n72\n0\n91\n0\n92\n" +
                    std::to_string(v.size()) + "\n";
    for (const auto& p : v)
        s += "10\n" + Num(p[0]) + "\n20\n" + Num(p[1]) + "\n30\n" + Num(p[2]) + "\n";
    s += "93\n" + std::to_string(faces.size()) + "\n";
    for (int i : faces) s += "90\n" + std::to_string(i) + "\n";
    // Edges and creases follow, with 90s of their own.
    return s + "94\n1\n90\n0\n90\n6\n95\n0\n90\n0\n";
}

TEST(DrawnKinds, MeshIsItsEdgesEachSharedOneOnce)
{
    // A unit cube: 6 quadrilaterals, 12 edges.
    const std::vector<std::array<double, 3>> cube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const std::vector<int> faces{4, 0, 1, 2, 3, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
    const Drawing d = Read("mesh", File("", Mesh(cube, faces)));
    const Tally t = Of(d, "M");
    EXPECT_EQ(t.lines, 12);
    // Seen from above, the four upright edges have no length.
    EXPECT_NEAR(t.length, 8.0, 1e-12);
    EXPECT_EQ(d.UnsupportedCount() + d.DegenerateCount(), 0);

    // Two triangles sharing an edge (5 edges), a face with an index beyond
    // the vertices, and a face count beyond the list.
    const Drawing e = Read("mesh_bad", File("", Mesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                                                     {3, 0, 1, 2, 3, 0, 2, 3, 3, 0, 9, 1, 9, 3})));
    const Tally u = Of(e, "M");
    EXPECT_EQ(u.lines, 5);
    EXPECT_NEAR(u.length, 8.0 + std::sqrt(8.0), 1e-12);
    EXPECT_EQ(e.degenerate.at("MESH face with a vertex index out of range"), 2);
    EXPECT_EQ(e.degenerate.at("MESH face of fewer than two vertices"), 1);
}

std::string Frame(const char* type, const std::string& groups)
{
    return std::string("0\n") + type + "\n8\nF\n100\nAcDbEntity\n100\nAcDbRasterImage\n90\n0\n" +
           groups;
}

TEST(DrawnKinds, ImageAndWipeoutFramesAsLinesAndTheWipeoutMasks)
{
    // 100 x 40 pixels of 0.5 at (10, 20): the rectangle (10, 20)-(60, 40).
    const std::string image =
        "10\n10\n20\n20\n30\n0\n11\n0.5\n21\n0\n31\n0\n12\n0\n22\n0.5\n32\n0\n13\n100\n23\n40\n";
    // Its top left quarter as the boundary, pixel corners (-0.5, -0.5) and
    // (49.5, 19.5): (10, 30)-(35, 40).
    const std::string clip = "280\n1\n71\n1\n91\n2\n14\n-0.5\n24\n-0.5\n14\n49.5\n24\n19.5\n";
    // A 10 x 10 wipeout at the origin, its boundary a closed polygon in
    // the unit image.
    const std::string wipeout =
        "10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n12\n0\n22\n10\n32\n0\n13\n1\n23\n1\n280\n1\n"
        "71\n2\n91\n5\n14\n-0.5\n24\n-0.5\n14\n0.5\n24\n-0.5\n14\n0.5\n24\n0.5\n14\n-0.5\n24\n0.5\n"
        "14\n-0.5\n24\n-0.5\n";
    struct Case {
        const char* name;
        std::string entity;
        double length, x0, y0, x1, y1;
        std::size_t fills;
    } cases[] = {
        {"image", Frame("IMAGE", image), 140.0, 10, 20, 60, 40, 0},
        // Clipping off: the whole image, whatever the boundary.
        {"unclipped",
         Frame("IMAGE", image + "280\n0\n71\n1\n91\n2\n14\n-0.5\n24\n-0.5\n14\n9.5\n24\n"
                                "9.5\n"),
         140.0, 10, 20, 60, 40, 0},
        {"clipped", Frame("IMAGE", image + clip), 70.0, 10, 30, 35, 40, 0},
        {"wipeout", Frame("WIPEOUT", wipeout), 40.0, 0, 0, 10, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing d = Read(std::string("frame_") + c.name, File("", c.entity));
        const Tally t = Of(d, "F");
        EXPECT_EQ(t.lines, 4);
        EXPECT_NEAR(t.length, c.length, 1e-12);
        EXPECT_NEAR(t.x0, c.x0, 1e-12);
        EXPECT_NEAR(t.y0, c.y0, 1e-12);
        EXPECT_NEAR(t.x1, c.x1, 1e-12);
        EXPECT_NEAR(t.y1, c.y1, 1e-12);
        EXPECT_EQ(d.UnsupportedCount() + d.DegenerateCount(), 0);
        const Layer* l = Find(d, "F");
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->fills.size(), c.fills);
        if (c.fills > 0) {
            EXPECT_TRUE(l->fills[0].background);
            ASSERT_EQ(l->fills[0].loops.size(), 1u);
            EXPECT_EQ(l->fills[0].loops[0].size(), 4u);
        }
    }
    const Drawing none = Read("frame_none", File("", Frame("IMAGE", "10\n0\n20\n0\n30\n0\n")));
    EXPECT_EQ(none.degenerate.at("IMAGE of no size"), 1);
}

TEST(DrawnKinds, LeaderArrowheadsSizedByTheDimensionStyle)
{
    // The path (0, 0), (10, 0), (20, 5); the arrowhead's tip at (0, 0).
    const auto leader = [](const std::string& extra, int flag) {
        return "0\nLEADER\n8\nL\n100\nAcDbEntity\n100\nAcDbLeader\n3\nMINE\n71\n" +
               std::to_string(flag) +
               "\n72\n0\n73\n3\n74\n1\n75\n0\n40\n0\n41\n0\n76\n3\n10\n0\n20\n0\n30\n0\n10\n10\n20"
               "\n"
               "0\n30\n0\n10\n20\n20\n5\n30\n0\n" +
               extra;
    };
    const std::string style =
        "0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nMINE\n70\n0\n41\n6\n40\n0.5\n0\nENDTAB\n";
    const std::string dstyle =
        "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n1.5\n1070\n40\n1040\n3\n1002\n}\n";
    struct Case {
        const char* name;
        std::string header, tables, extra;
        int flag;
        double arrow;  // its length; 0: none
    } cases[] = {
        {"imperial", "", "", "", 1, 0.18},
        {"metric", "9\n$MEASUREMENT\n70\n1\n", "", "", 1, 2.5},
        {"header", "9\n$DIMASZ\n40\n2\n9\n$DIMSCALE\n40\n3\n", "", "", 1, 6.0},
        {"scale 0", "9\n$DIMASZ\n40\n2\n9\n$DIMSCALE\n40\n0\n", "", "", 1, 2.0},
        // The style's 6 at its scale 0.5.
        {"style", "9\n$DIMASZ\n40\n2\n", style, "", 1, 3.0},
        // The leader's own 1.5 at its scale 3.
        {"override", "9\n$DIMASZ\n40\n2\n", style, dstyle, 1, 4.5},
        {"no arrowhead", "9\n$DIMASZ\n40\n2\n", "", "", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing d = Read(std::string("leader_") + c.name,
                               File(c.header, leader(c.extra, c.flag), c.tables));
        const Tally t = Of(d, "L");
        const double a = c.arrow, w = a / 6.0;
        const double outline = a > 0.0 ? 2.0 * std::hypot(a, w) + 2.0 * w : 0.0;
        EXPECT_EQ(t.lines, a > 0.0 ? 5 : 2);
        EXPECT_NEAR(t.length, 10.0 + std::hypot(10.0, 5.0) + outline, 1e-12);
        const Layer* l = Find(d, "L");
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->fills.size(), a > 0.0 ? 1u : 0u);
        if (a > 0.0) {
            const std::vector<point>& tri = l->fills[0].loops.at(0);
            ASSERT_EQ(tri.size(), 3u);
            EXPECT_EQ(tri[0].x, 0.0);
            EXPECT_EQ(tri[0].y, 0.0);
            EXPECT_NEAR(tri[1].x, a, 1e-12);
            EXPECT_NEAR(std::fabs(tri[1].y), w, 1e-12);
            EXPECT_FALSE(l->fills[0].background);
        }
        EXPECT_EQ(d.UnsupportedCount() + d.DegenerateCount(), 0);
    }
}

TEST(DrawnKinds, NegativeRadiiLineLikeFacesAndLongMinorAxesDrawnAsOthersDrawThem)
{
    const std::string circle = "0\nCIRCLE\n8\nC\n10\n1\n20\n2\n30\n0\n40\n-3\n";
    const std::string arc = "0\nARC\n8\nA\n10\n0\n20\n0\n30\n0\n40\n-2\n50\n0\n51\n90\n";
    const auto face = [](const std::vector<double>& xy, int flags) {
        std::string s = "0\n3DFACE\n8\nF\n70\n" + std::to_string(flags) + "\n";
        for (int k = 0; k < 4; ++k)
            s += std::to_string(10 + k) + "\n" + Num(xy[2 * k]) + "\n" + std::to_string(20 + k) +
                 "\n" + Num(xy[2 * k + 1]) + "\n" + std::to_string(30 + k) + "\n0\n";
        return s;
    };
    const std::string faces = face({0, 0, 10, 0, 10, 0, 0, 0}, 0) +  // two corners
                              face({0, 5, 4, 5, 10, 5, 7, 5}, 0) +   // four in a row
                              face({0, 9, 3, 9, 3, 9, 3, 9}, 15) +   // every edge invisible
                              face({1, 1, 1, 1, 1, 1, 1, 1}, 0);     // one point
    // Major axis (10, 0), ratio 2: semi-axes 10 along x and 20 along y; the
    // quarter from parameter 0 to pi/2 runs from (10, 0) to (0, 20).
    const std::string ellipse =
        "0\nELLIPSE\n8\nE\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n40\n2\n41\n0\n42\n"
        "6.283185307179586\n";
    const std::string quarter =
        "0\nELLIPSE\n8\nQ\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n40\n2\n41\n0\n42\n"
        "1.5707963267948966\n";
    const Drawing d = Read("repaired", File("", circle + arc + faces + ellipse + quarter), true);

    const Tally c = Of(d, "C");
    EXPECT_EQ(c.arcs, 1);
    EXPECT_NEAR(c.length, 6.0 * kPi, 1e-12);
    EXPECT_EQ(c.x0, -2.0);
    EXPECT_EQ(c.y1, 5.0);
    const Tally a = Of(d, "A");
    EXPECT_EQ(a.arcs, 1);
    EXPECT_NEAR(a.length, kPi, 1e-12);

    const Tally f = Of(d, "F");
    EXPECT_EQ(f.lines, 2);
    EXPECT_NEAR(f.length, 20.0, 1e-12);
    EXPECT_EQ(f.y0, 0.0);
    EXPECT_EQ(f.y1, 5.0);
    // Only the face whose corners are one point is left out.
    EXPECT_EQ(d.degenerate.at("3DFACE with coincident corners"), 1);

    // The fitted pieces start on the ellipse (within the tolerance): 10
    // across x, 20 across y.
    const Layer* e = Find(d, "E");
    ASSERT_NE(e, nullptr);
    ASSERT_GT(e->elements.size(), 3u);
    double xmax = 0.0, ymax = 0.0;
    for (const Element& el : e->elements) {
        EXPECT_NEAR(std::hypot(el.start.x / 10.0, el.start.y / 20.0), 1.0, 1e-5);
        xmax = std::max(xmax, std::fabs(el.start.x));
        ymax = std::max(ymax, std::fabs(el.start.y));
    }
    EXPECT_NEAR(xmax, 10.0, 0.5);
    EXPECT_NEAR(ymax, 20.0, 0.5);
    const Layer* q = Find(d, "Q");
    ASSERT_NE(q, nullptr);
    ASSERT_FALSE(q->elements.empty());
    EXPECT_NEAR(q->elements.front().start.x, 10.0, 1e-9);
    EXPECT_NEAR(q->elements.front().start.y, 0.0, 1e-9);
    EXPECT_NEAR(q->elements.back().end.x, 0.0, 1e-9);
    EXPECT_NEAR(q->elements.back().end.y, 20.0, 1e-9);
    EXPECT_EQ(d.fitted.curves.at("ELLIPSE"), 2);
    EXPECT_EQ(d.UnsupportedCount(), 0);
    EXPECT_EQ(d.DegenerateCount(), 1);
}

}  // namespace

// SPDX-License-Identifier: MIT
// quillview convert: the drawing as lines and arcs only. The DXF it writes
// is read back with dxflib's reader (not the writer's code) and measured
// against the exact curves of the generator's drawing, the way tests/fit
// measures a fit; the SVG is drawn by a real SVG renderer (rsvg-convert)
// and its picture laid over render's picture of the same drawing.
#include <gtest/gtest.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "curve_reference.h"
#include "fit/interpolated_curve.h"
#include "fit_measure.h"
#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using quillfit::Piece;
using quillfit::Vec2;
using quillfit::Vec3;

constexpr double kPi = 3.14159265358979323846;

// Binary mode keeps the bytes as they are in the file. A file that cannot be opened comes back as
// an empty string, so a missing output shows up in the checks on its text, not here.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The check is an EXPECT because gtest's ASSERT macros need a function that returns void. After a
// parse failure the test is marked failed but goes on with whatever was parsed.
qvtest::Json ParseJson(const std::string& text)
{
    qvtest::Json j;
    EXPECT_TRUE(qvtest::JsonParser(text).Parse(&j)) << text;
    return j;
}

// ---------------------------------------------------------------------------
// The written DXF as dxflib reads it.

struct Entity {
    std::string type;  // LINE or ARC
    std::string layer;
    // 256 is DXF's "by layer" colour: the entity has no colour of its own and takes its layer's.
    int color = 256;
    Vec3 a, b;  // a line's ends
    Vec3 center;
    double radius = 0.0, angle1 = 0.0, angle2 = 0.0;  // an arc's, degrees
};

// What one pass of WrittenReader collects. The entities stay in file order, which Groups depends
// on to find the runs.
struct WrittenDxf {
    std::string version;
    std::vector<std::pair<std::string, int>> layers;  // name and colour, as the table gives them
    std::vector<Entity> entities;
    std::map<std::string, int> others;  // entities of any other kind
};

// dxflib calls these methods back from DL_Dxf::in, one call for each thing it reads. Lines and
// arcs are kept whole; the other kinds overridden below are only tallied. The WrittenDxf belongs
// to the caller and must outlive the reader.
class WrittenReader : public DL_CreationAdapter {
public:
    explicit WrittenReader(WrittenDxf* out) : out_(out) {}

    void setVariableString(const std::string& key, const std::string& value, int) override
    {
        if (key == "$ACADVER") out_->version = value;
    }
    void addLayer(const DL_LayerData& d) override
    {
        // DL_LayerData has no colour field; dxflib hands a layer's colour over through the current
        // attributes, as it does for entities.
        out_->layers.emplace_back(d.name, getAttributes().getColor());
    }
    void addLine(const DL_LineData& d) override
    {
        Entity e = Attributed("LINE");
        e.a = {d.x1, d.y1, d.z1};
        e.b = {d.x2, d.y2, d.z2};
        out_->entities.push_back(e);
    }
    void addArc(const DL_ArcData& d) override
    {
        Entity e = Attributed("ARC");
        e.center = {d.cx, d.cy, d.cz};
        e.radius = d.radius;
        e.angle1 = d.angle1;
        e.angle2 = d.angle2;
        out_->entities.push_back(e);
    }
    // The adapter's own versions of these callbacks do nothing, so an entity of such a kind would
    // pass unseen without the overrides. To have a further kind counted, override its callback
    // here too.
    void addPoint(const DL_PointData&) override { ++out_->others["POINT"]; }
    void addCircle(const DL_CircleData&) override { ++out_->others["CIRCLE"]; }
    void addEllipse(const DL_EllipseData&) override { ++out_->others["ELLIPSE"]; }
    void addPolyline(const DL_PolylineData&) override { ++out_->others["POLYLINE"]; }
    void addSpline(const DL_SplineData&) override { ++out_->others["SPLINE"]; }
    void addInsert(const DL_InsertData&) override { ++out_->others["INSERT"]; }
    void addText(const DL_TextData&) override { ++out_->others["TEXT"]; }
    void addMText(const DL_MTextData&) override { ++out_->others["MTEXT"]; }
    void addSolid(const DL_SolidData&) override { ++out_->others["SOLID"]; }
    void addTrace(const DL_TraceData&) override { ++out_->others["TRACE"]; }
    void add3dFace(const DL_3dFaceData&) override { ++out_->others["3DFACE"]; }
    void addLeader(const DL_LeaderData&) override { ++out_->others["LEADER"]; }
    void addHatch(const DL_HatchData&) override { ++out_->others["HATCH"]; }
    // A block definition counts as a foreign kind as well, even if nothing inserts it.
    void addBlock(const DL_BlockData&) override { ++out_->others["BLOCK"]; }

private:
    // Layer and colour are not part of the entity data but stand in the adapter's attributes,
    // which dxflib sets before each entity callback. This must therefore be called from within the
    // callback, before the next entity replaces them.
    Entity Attributed(const char* type)
    {
        Entity e;
        e.type = type;
        e.layer = getAttributes().getLayer();
        e.color = getAttributes().getColor();
        return e;
    }

    WrittenDxf* out_;
};

WrittenDxf ReadWritten(const std::string& path)
{
    WrittenDxf w;
    WrittenReader reader(&w);
    DL_Dxf dxf;
    // If the file cannot be read the test is marked failed and an empty result returned, so later
    // checks on counts fail too instead of crashing here.
    EXPECT_TRUE(dxf.in(path, &reader)) << path;
    return w;
}

// An entity as a piece of path in the file's own direction: a line from its
// first point, an arc counter-clockwise from its first angle.
Piece AsPiece(const Entity& e)
{
    Piece p;
    if (e.type == "LINE") {
        // The heights are dropped, as a Piece lies in the plane. Code that cares about z compares
        // the Entity itself, as SameEntity does.
        p.start = {e.a.x, e.a.y};
        p.end = {e.b.x, e.b.y};
        return p;
    }
    const double a1 = e.angle1 * (kPi / 180.0), a2 = e.angle2 * (kPi / 180.0);
    // fmod keeps the sign of its first operand, so an arc across zero comes out negative and needs
    // a turn added: from 350 to 10 degrees gives -340, then 20. Equal angles give 0 and become a
    // full turn.
    double sweep = std::fmod(a2 - a1, 2.0 * kPi);
    if (!(sweep > 0.0)) sweep += 2.0 * kPi;
    p.arc = true;
    p.center = {e.center.x, e.center.y};
    p.radius = e.radius;
    p.startAngle = a1;
    p.sweep = sweep;
    p.start = p.center + e.radius * Vec2{std::cos(a1), std::sin(a1)};
    // The end comes from the file's second angle itself, not from a1 + sweep, so that the added
    // turn brings no rounding of its own into the joint tests.
    p.end = p.center + e.radius * Vec2{std::cos(a2), std::sin(a2)};
    return p;
}

// Works on its own copy. An arc that starts at angle 1 with sweep 2 becomes one that starts at 3
// with sweep -2, a negative sweep being clockwise; centre and radius stay. For a line the swap of
// the ends is what counts.
Piece Reversed(Piece p)
{
    std::swap(p.start, p.end);
    p.startAngle += p.sweep;
    p.sweep = -p.sweep;
    return p;
}

struct WrittenGroup {
    std::string layer;
    int color = 0;
    std::vector<Piece> pieces;
    // Runs parallel to pieces, one flag for each, and must grow with it: the joint checks index
    // both with the same number.
    std::vector<bool> lines;  // which pieces are LINEs
    // Stays false for a group of one piece, whatever its shape; see the end of the loop in Groups.
    bool closed = false;
};

// The file's groups, found as a machine finds them: entities in file order
// that follow on one from where the last ended (at either end of an arc, as
// a DXF arc has no direction), on one layer in one colour. Two groups in a
// row that meet at an end in one colour would be one here; the drawings
// tested have none.
std::vector<WrittenGroup> Groups(const WrittenDxf& w, double eps)
{
    std::vector<WrittenGroup> groups;
    const auto near = [eps](Vec2 a, Vec2 b) { return quillfit::Distance(a, b) <= eps; };
    for (const Entity& e : w.entities) {
        const Piece p = AsPiece(e);
        WrittenGroup* g = groups.empty() ? nullptr : &groups.back();
        bool joined = false;
        if (g != nullptr && g->layer == e.layer && g->color == e.color) {
            // The end in the direction the group is walked, which for a reversed arc is the file's
            // start point.
            const Vec2 at = g->pieces.back().end;
            if (near(p.start, at)) {
                g->pieces.push_back(p);
                joined = true;
            } else if (near(p.end, at)) {
                // The entity touches with its far end, so it is turned round to keep each piece
                // starting where the one before it ended.
                g->pieces.push_back(Reversed(p));
                // A group of one piece has no settled direction yet, so the next entity may also
                // touch its start. If an arc runs from (1,0) to (0,1) and a line then starts at
                // (1,0), the arc is turned to end there. From two pieces on, turning the first
                // would break the joint already made.
                joined = true;
            } else if (g->pieces.size() == 1 && near(p.start, g->pieces[0].start)) {
                g->pieces[0] = Reversed(g->pieces[0]);
                g->pieces.push_back(p);
                joined = true;
            } else if (g->pieces.size() == 1 && near(p.end, g->pieces[0].start)) {
                // Both have to turn here: the new entity ends where the lone first piece starts.
                g->pieces[0] = Reversed(g->pieces[0]);
                g->pieces.push_back(Reversed(p));
                joined = true;
            }
            // Reversing a piece does not change its kind, so the flag comes from the entity. A new
            // group gets its first flag in its initializer below.
            if (joined) g->lines.push_back(e.type == "LINE");
        }
        if (!joined) {
            groups.push_back(WrittenGroup{e.layer, e.color, {p}, {e.type == "LINE"}, false});
            // push_back may move the vector's storage, so g has to be taken afresh before it is
            // used below.
            g = &groups.back();
        }
        // Worked out again after each entity, since a piece added to a closed run can open it. Two
        // half circles make a closed group of two.
        g->closed = g->pieces.size() > 1 && near(g->pieces.back().end, g->pieces.front().start);
    }
    return groups;
}

// ---------------------------------------------------------------------------
// Running quillview.

// The --tests drawings, written once a test (each test may run as a
// process of its own, beside the others).
std::string TestDrawings()
{
    // The static runs the lambda once per process, and every later call gets the same folder. It
    // asks gtest for the current test, so the first call has to come from within a running test;
    // outside one the pointer is null.
    static const std::string dir = [] {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("drawings_") + t->test_suite_name() + "_" + t->name();
        // Parameterized suites and tests carry '/' in their names, as in "Drawings/ConvertTwice",
        // which would turn one folder name into a nested path.
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string d = qvtest::TempDir(name);
        const qvtest::Run r = qvtest::RunProgram(QUILLVIEW_MAKE_DRAWINGS, {"--tests", d});
        EXPECT_EQ(r.status, 0) << r.err;
        return d;
    }();
    return dir;
}

std::string Drawing(const std::string& name)
{
    // These four come from the folder the build names; any other name is looked up among the
    // generated drawings. Asking for "curves.dxf" therefore runs no generator, while "blocks.dxf"
    // does on its first use.
    for (const char* sample : {"bracket.dxf", "gasket.dxf", "fixture.dxf", "curves.dxf"})
        if (name == sample) return std::string(QUILLVIEW_DRAWINGS) + "/" + name;
    return TestDrawings() + "/" + name;
}

// Leaves the picture at render.png in dir, where the SVG test picks it up, and returns the parsed
// summary.
qvtest::Json RenderJson(const std::string& file, const std::string& dir, int w = 320, int h = 240)
{
    const qvtest::Run r =
        qvtest::Quillview({"render", file, "-o", dir + "/render.png", "--size",
                           std::to_string(w) + "x" + std::to_string(h), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    return ParseJson(r.out);
}

qvtest::Json ConvertJson(const std::string& file, const std::string& out,
                         std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"convert", file, "-o", out, "--json"};
    // Extra options go after the fixed ones, so a caller can add, say, {"--tolerance", "0.05"}
    // without repeating the rest.
    args.insert(args.end(), extra.begin(), extra.end());
    const qvtest::Run r = qvtest::Quillview(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return ParseJson(r.out);
}

// The drawing's box: every layer's box, as convert measures what it wrote.
struct Box {
    // Starts inside out, so the first layer's numbers replace the infinities without a special
    // case.
    double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    // At least 1, so tolerances taken as a fraction of it do not shrink to nothing for a tiny
    // drawing: 1e-9 of the size is 1e-9 or more. A box nobody filled has a width of minus infinity
    // and also gives 1.
    double Size() const { return std::max({xmax - xmin, ymax - ymin, 1.0}); }
};

Box BoxOf(const qvtest::Json& summary)
{
    Box b;
    for (const qvtest::Json& l : summary["layers"].items) {
        const std::vector<qvtest::Json>& v = l["box"].items;
        // A layer whose box is not four numbers adds nothing to the drawing's box.
        if (v.size() != 4) continue;
        b.xmin = std::min(b.xmin, v[0].number);
        b.ymin = std::min(b.ymin, v[1].number);
        b.xmax = std::max(b.xmax, v[2].number);
        b.ymax = std::max(b.ymax, v[3].number);
    }
    return b;
}

// Adds up one count over all the layers, to be held against the totals in "output".
int Total(const qvtest::Json& summary, const char* key)
{
    int n = 0;
    for (const qvtest::Json& l : summary["layers"].items) n += static_cast<int>(l.Count(key));
    return n;
}

// ---------------------------------------------------------------------------
// What render draws, convert writes: the same summary, the same counts in
// the file, every group one run of elements that follow on bitwise.

class ConvertDrawing : public ::testing::TestWithParam<const char*> {};

TEST_P(ConvertDrawing, WritesWhatRenderDrawsAsLinesAndArcsGroupByGroup)
{
    const std::string name = GetParam();
    const std::string dir = qvtest::TempDir("ConvertDrawing_" + name);
    const std::string file = Drawing(name), out = dir + "/out.dxf";
    const qvtest::Json render = RenderJson(file, dir);
    const qvtest::Json convert = ConvertJson(file, out);

    // The summary says what render's says, but for the image.
    std::vector<std::string> keys = render.Keys();
    // Image and its size are render's own and are taken out; "output" goes on at the end. The
    // lists are compared in order, so convert must report the shared keys in the same order and
    // "output" last.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [](const std::string& k) {
                                  return k == "image" || k == "width" || k == "height";
                              }),
               keys.end());
    keys.push_back("output");
    EXPECT_EQ(convert.Keys(), keys);
    // The two fallbacks differ on purpose of the comparison: a key absent from both summaries
    // gives -1 against -2 and fails, where equal fallbacks would let it pass.
    for (const char* key : {"unsupported", "inserts", "hidden", "paper_space"})
        EXPECT_EQ(convert.Count(key, -1), render.Count(key, -2)) << key;
    for (const char* key : {"unsupported_types", "skipped"}) {
        const qvtest::Json &a = convert[key], &b = render[key];
        // An ASSERT, as the loop below indexes both lists by the same number. Names are compared
        // by position, so the order of the kinds has to agree too.
        ASSERT_EQ(a.members.size(), b.members.size()) << key;
        for (std::size_t i = 0; i < a.members.size(); ++i) {
            EXPECT_EQ(a.members[i].first, b.members[i].first) << key;
            EXPECT_EQ(a.members[i].second.number, b.members[i].second.number) << key;
        }
    }
    // Compared exactly, with no tolerance: both commands have to arrive at the very same fit.
    for (const char* key : {"arcs", "lines", "tolerance", "deviation"})
        EXPECT_EQ(convert["fitted"].Count(key), render["fitted"].Count(key)) << key;
    const std::vector<qvtest::Json>&cl = convert["layers"].items, &rl = render["layers"].items;
    // Stops the test before the loop would index past the shorter list; the next line keeps an
    // empty summary from passing with nothing compared.
    ASSERT_EQ(cl.size(), rl.size());
    ASSERT_FALSE(cl.empty());
    for (std::size_t i = 0; i < cl.size(); ++i) {
        EXPECT_EQ(cl[i]["name"].string, rl[i]["name"].string);
        for (const char* key : {"groups", "lines", "arcs", "length"})
            EXPECT_EQ(cl[i].Count(key), rl[i].Count(key)) << cl[i]["name"].string << " " << key;
        for (const char* key : {"first", "end"})
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(cl[i][key].items[k].number, rl[i][key].items[k].number)
                    << cl[i]["name"].string << " " << key;
    }

    // What the file holds, by the summary.
    const qvtest::Json& o = convert["output"];
    EXPECT_EQ(o["format"].string, "DXF");
    EXPECT_EQ(o["file"].string, out);
    EXPECT_EQ(o.Count("groups"), Total(convert, "groups"));
    EXPECT_EQ(o.Count("lines"), Total(convert, "lines"));
    // An arc that is split counts once among its layer's arcs but is two ARC entities in the file,
    // so each split adds one: 5 arcs with 2 of them split make 7 entities.
    EXPECT_EQ(o.Count("arcs"), Total(convert, "arcs") + o.Count("split_arcs"));
    EXPECT_EQ(o.Count("left_out", -1), 0);

    // And as dxflib reads it: R12, lines and arcs only, the drawn layers.
    const WrittenDxf w = ReadWritten(out);
    EXPECT_EQ(w.version, "AC1009");
    // gtest evaluates the streamed message only when the check fails, so begin() is not
    // dereferenced while the map is empty.
    EXPECT_TRUE(w.others.empty()) << w.others.begin()->first;
    std::vector<std::string> tableNames, drawnNames;
    for (const auto& l : w.layers) tableNames.push_back(l.first);
    for (const qvtest::Json& l : cl) drawnNames.push_back(l["name"].string);
    // The table is expected to name layer 0 even if nothing is drawn on it, and then as its first
    // entry. If it is drawn on, it keeps its place in the summary's order.
    if (std::find(drawnNames.begin(), drawnNames.end(), "0") == drawnNames.end())
        drawnNames.insert(drawnNames.begin(), "0");
    EXPECT_EQ(tableNames, drawnNames);
    int lines = 0, arcs = 0;
    // The conditional picks which of the two counters is raised. It relies on WrittenReader
    // storing no type but LINE and ARC.
    for (const Entity& e : w.entities) (e.type == "LINE" ? lines : arcs) += 1;
    EXPECT_EQ(lines, o.Count("lines"));
    EXPECT_EQ(arcs, o.Count("arcs"));

    // Group by group: each layer's groups follow on as the summary counts
    // them, joints continuous, a line after a line from bitwise where it
    // ended.
    const double eps = 1e-9 * BoxOf(convert).Size();
    const std::vector<WrittenGroup> groups = Groups(w, eps);
    for (const qvtest::Json& l : cl) {
        const std::string& layer = l["name"].string;
        // A group cut in two by a gap wider than eps, or two groups run together, changes this
        // number and fails here.
        const auto n = std::count_if(groups.begin(), groups.end(),
                                     [&](const WrittenGroup& g) { return g.layer == layer; });
        EXPECT_EQ(n, l.Count("groups")) << layer;
    }
    // Only joints between two lines are held to exact equality. An arc's ends are computed from
    // centre, radius and angles, so a joint at an arc is good to eps, as Groups has already
    // tested.
    for (const WrittenGroup& g : groups)
        for (std::size_t i = 0; i + 1 < g.pieces.size(); ++i)
            if (g.lines[i] && g.lines[i + 1]) {
                EXPECT_EQ(g.pieces[i].end.x, g.pieces[i + 1].start.x) << g.layer;
                EXPECT_EQ(g.pieces[i].end.y, g.pieces[i + 1].start.y) << g.layer;
            }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ConvertDrawing,
                         ::testing::Values("bracket.dxf", "gasket.dxf", "fixture.dxf", "curves.dxf",
                                           "blocks.dxf", "polylines.dxf", "faces.dxf",
                                           "bad_blocks.dxf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // the extension goes: "bad_blocks.dxf" becomes "bad_blocks".
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// ---------------------------------------------------------------------------
// The generator's curves, exactly: read from its drawing with dxflib and
// evaluated from their definitions (the fit-point spline by the curve its
// points define for quillview).

struct ExactCurve {
    // One curve of the source drawing as a dense row of points along it, both end points included,
    // in the order the curve runs.
    std::string layer;
    bool closed = false;
    std::vector<Vec2> samples;
};

// The number of steps, not of points: the loops run to i <= kSamples and store 20001 points, so
// the last falls on the curve's end.
constexpr int kSamples = 20000;

// Circles and ellipses arrive whole in one callback. A spline arrives as a header followed by its
// knots and points in calls of their own, with no call to say it is complete, so it is gathered in
// the members and evaluated by Finish when the next curve begins or the reader is destroyed.
class CurveReader : public DL_CreationAdapter {
public:
    explicit CurveReader(std::vector<ExactCurve>* out) : out_(out) {}
    // A spline that is last in the file has no curve after it to set off Finish, so it is added
    // here. The output is complete only after the reader is gone.
    ~CurveReader() override { Finish(); }

    void addEllipse(const DL_EllipseData& d) override
    {
        // A spline still pending goes out first, which keeps the curves in file order. The test
        // pairs curves with groups by that order.
        Finish();
        const Vec3 n = Normal(), c{d.cx, d.cy, d.cz}, major{d.mx, d.my, d.mz};
        // The minor axis stands square to both the normal and the major axis, scaled by the ratio:
        // normal (0,0,1), major (2,0,0) and ratio 0.5 give (0,1,0). A flipped normal turns the
        // ellipse's direction round.
        const Vec3 minor = d.ratio * quillfit::Cross(n, major);
        double t0 = d.angle1, t1 = d.angle2;
        // An ellipse whose end parameter does not exceed its start passes through zero: from 5.5
        // to 1 it runs on to about 7.28.
        if (t1 <= t0) t1 += 2.0 * kPi;
        ExactCurve k{getAttributes().getLayer(), std::fabs(t1 - t0 - 2.0 * kPi) < 1e-9, {}};
        for (int i = 0; i <= kSamples; ++i) {
            // t is the ellipse's parameter, not the angle seen from its centre; the two differ
            // wherever the ratio is not 1.
            const double t = t0 + (t1 - t0) * i / kSamples;
            k.samples.push_back(quillfit::Flat(c + std::cos(t) * major + std::sin(t) * minor));
        }
        out_->push_back(k);
    }
    void addCircle(const DL_CircleData& d) override
    {
        Finish();
        const Vec3 n = Normal();
        Vec3 ax, ay;
        // DXF gives a circle's centre in the coordinate system of its extrusion direction, unlike
        // an ellipse's, which is in world coordinates. The axes derived from the normal carry it
        // over before it is flattened.
        fittest::ArbitraryAxes(n, &ax, &ay);
        const Vec3 c = d.cx * ax + d.cy * ay + d.cz * n;
        ExactCurve k{getAttributes().getLayer(), true, {}};
        for (int i = 0; i <= kSamples; ++i) {
            const double t = 2.0 * kPi * i / kSamples;
            k.samples.push_back(
                quillfit::Flat(c + d.radius * std::cos(t) * ax + d.radius * std::sin(t) * ay));
        }
        out_->push_back(k);
    }
    void addSpline(const DL_SplineData& d) override
    {
        Finish();
        // Marks a spline as pending. Layer, flags and tangents are copied now, because by the time
        // Finish runs the attributes may be those of the next entity.
        spline_ = true;
        layer_ = getAttributes().getLayer();
        degree_ = static_cast<int>(d.degree);
        // The lowest bit of a DXF spline's flags says that it is closed.
        closed_ = (d.flags & 1) != 0;
        t0_ = {d.tangentStartX, d.tangentStartY, d.tangentStartZ};
        t1_ = {d.tangentEndX, d.tangentEndY, d.tangentEndZ};
    }
    void addControlPoint(const DL_ControlPointData& d) override
    {
        // Points and weights are pushed together, so weights_[i] belongs to control_[i].
        control_.push_back({d.x, d.y, d.z});
        weights_.push_back(d.w);
    }
    void addKnot(const DL_KnotData& d) override { knots_.push_back(d.k); }
    void addFitPoint(const DL_FitPointData& d) override { fit_.push_back({d.x, d.y, d.z}); }

    // The spline read last, once its points and knots are all in.
    void Finish()
    {
        // Makes repeated calls harmless: with no spline pending nothing is added, and the flag is
        // dropped before the work so that each spline goes out once.
        if (!spline_) return;
        spline_ = false;
        ExactCurve k{layer_, closed_, {}};
        // Fit points take precedence: when a spline has them, its control points and knots are not
        // used.
        if (!fit_.empty()) {
            const auto unit = [](Vec3 v) { return (1.0 / quillfit::Length(v)) * v; };
            // A zero tangent stands for one not given. Its unit vector is not a usable number, but
            // the pointer passed below is null in that case, so it goes unused.
            const Vec3 u0 = unit(t0_), u1 = unit(t1_);
            const quillfit::InterpolatedCurve curve(fit_, quillfit::Length(t0_) > 0 ? &u0 : nullptr,
                                                    quillfit::Length(t1_) > 0 ? &u1 : nullptr);
            const std::vector<double> breaks = curve.Breaks();
            for (int i = 0; i <= kSamples; ++i) {
                const double t = breaks.front() + (breaks.back() - breaks.front()) * i / kSamples;
                // Finds the span that holds t, a break itself counting to the span before it. With
                // breaks 0, 1, 3 and t = 2 the loop steps once and stops at span 1 to 3; the s + 2
                // bound keeps breaks[s + 1] in range.
                std::size_t s = 0;
                while (s + 2 < breaks.size() && t > breaks[s + 1]) ++s;
                // Eval also gives the derivative, which is not needed here.
                Vec2 p, dp;
                curve.Eval(t, breaks[s], breaks[s + 1], &p, &dp);
                k.samples.push_back(p);
            }
        } else {
            const int n = static_cast<int>(control_.size());
            // A B-spline is defined between the knot at index degree and the one at index n, the
            // number of control points. Degree 3 with 4 points and knots 0,0,0,0,1,1,1,1 runs from
            // knots[3] = 0 to knots[4] = 1.
            const double a = knots_[static_cast<std::size_t>(degree_)],
                         b = knots_[static_cast<std::size_t>(n)];
            // Weights are passed on only if at least one differs from 1; otherwise an empty list
            // goes to SplinePoint.
            bool rational = false;
            for (double w : weights_) rational = rational || w != 1.0;
            for (int i = 0; i <= kSamples; ++i)
                k.samples.push_back(quillfit::Flat(fittest::SplinePoint(
                    degree_, control_, knots_, rational ? weights_ : std::vector<double>{},
                    a + (b - a) * i / kSamples)));
        }
        out_->push_back(k);
        // The lists are shared by all splines of the file, so what is left here would be mixed
        // into the next one.
        control_.clear();
        weights_.clear();
        knots_.clear();
        fit_.clear();
    }

private:
    // Scaled to length 1, as the circle and ellipse formulas need. It reads the extrusion of the
    // entity being delivered, so it belongs inside that entity's callback.
    Vec3 Normal()
    {
        const double* v = getExtrusion()->getDirection();
        const Vec3 n{v[0], v[1], v[2]};
        return (1.0 / quillfit::Length(n)) * n;
    }

    std::vector<ExactCurve>* out_;
    bool spline_ = false, closed_ = false;
    std::string layer_;
    int degree_ = 0;
    Vec3 t0_, t1_;
    std::vector<Vec3> control_, fit_;
    std::vector<double> weights_, knots_;
};

std::vector<ExactCurve> ExactCurves(const std::string& path)
{
    std::vector<ExactCurve> curves;
    {
        // The inner scope destroys the reader before the return, so that a spline at the end of
        // the file is in the list by then.
        CurveReader reader(&curves);
        DL_Dxf dxf;
        EXPECT_TRUE(dxf.in(path, &reader));
    }
    return curves;
}

TEST(ConvertCurves, EveryWrittenPieceWithinTheToleranceOfItsCurveBothWaysTangentAtJoints)
{
    const std::string source = Drawing("curves.dxf");
    const std::vector<ExactCurve> curves = ExactCurves(source);
    // Guards against a drawing read only in part: a curve missing from the reference would
    // otherwise not be compared.
    ASSERT_EQ(curves.size(), 11u);
    for (const double tol : {0.05, 0.005}) {
        SCOPED_TRACE(tol);
        const std::string dir = qvtest::TempDir("ConvertCurves");
        const qvtest::Json summary =
            ConvertJson(source, dir + "/curves.dxf", {"--tolerance", qvtest::Num(tol)});
        // Two measures are in use: tol bounds the distance between fit and curve, while exact, a
        // billionth of the drawing's size, applies to joints and end points, which should not be
        // off by any fitting error.
        const double size = BoxOf(summary).Size(), exact = 1e-9 * size;
        const std::vector<WrittenGroup> groups = Groups(ReadWritten(dir + "/curves.dxf"), exact);
        // A group a curve, in the order of the curves on their layer.
        std::map<std::string, std::vector<const WrittenGroup*>> byLayer;
        // The pointers lead into groups, which must not be changed while this map is in use.
        for (const WrittenGroup& g : groups) byLayer[g.layer].push_back(&g);
        std::map<std::string, std::size_t> used;
        for (const ExactCurve& k : curves) {
            // Counts per layer, so the second curve on a layer is held against that layer's second
            // group, whatever lies between them on other layers.
            const std::size_t i = used[k.layer]++;
            // Has to stop the test, as the next line indexes with i.
            ASSERT_LT(i, byLayer[k.layer].size()) << k.layer;
            const WrittenGroup& g = *byLayer[k.layer][i];
            SCOPED_TRACE(k.layer + " curve " + std::to_string(i));
            // Both directions are needed. Measuring from the curve finds a stretch the path leaves
            // out; measuring from the path finds a piece that strays from the curve although the
            // rest covers it.
            EXPECT_LE(fittest::CurveToPath(k.samples, g.pieces), tol);
            EXPECT_LE(fittest::PathToCurve(g.pieces, k.samples, 64), tol);
            // From end to end of the curve (either way: a DXF arc has no
            // direction), closed where the curve is.
            const Vec2 a = g.pieces.front().start, b = g.pieces.back().end;
            const Vec2 s = k.samples.front(), e = k.samples.back();
            // Each pairing is judged by the worse of its two ends, then the better pairing is
            // taken. Taking the smallest of all four distances would pass a path with one end
            // right and the other wrong.
            EXPECT_LE(std::min(std::max(quillfit::Distance(a, s), quillfit::Distance(b, e)),
                               std::max(quillfit::Distance(a, e), quillfit::Distance(b, s))),
                      exact);
            EXPECT_EQ(g.closed, k.closed);
            // Tangent-continuous, as the curves are smooth, across the
            // closing joint too.
            for (std::size_t j = 0; j + 1 < g.pieces.size(); ++j)
                EXPECT_LE(fittest::JoinAngle(g.pieces[j], g.pieces[j + 1]), 1e-6) << "joint " << j;
            // The loop above stops at the last inner joint, so the one from the last piece back to
            // the first is measured here.
            if (k.closed) {
                EXPECT_LE(fittest::JoinAngle(g.pieces.back(), g.pieces.front()), 1e-6);
            }
        }
        // Each group must have been claimed by a curve; a surplus one would otherwise go
        // unnoticed.
        for (const auto& l : byLayer) EXPECT_EQ(used[l.first], l.second.size()) << l.first;
    }
}

// ---------------------------------------------------------------------------
// The converted file converted again: the same elements. Its groups may
// be more, as DXF arcs have no direction and quillview chains elements as
// they run.

bool SameEntity(const Entity& a, const Entity& b, double eps)
{
    // Type, layer and colour must be equal outright; eps applies to the geometry alone.
    if (a.type != b.type || a.layer != b.layer || a.color != b.color) return false;
    const Piece p = AsPiece(a), q = AsPiece(b);
    // Start is compared with start and end with end, so a line written the other way round is not
    // the same entity.
    const bool ends =
        quillfit::Distance(p.start, q.start) <= eps && quillfit::Distance(p.end, q.end) <= eps;
    // AsPiece drops the heights, so a line's are compared here from the entities. An arc's height
    // is covered by the distance between the centres, which are Vec3.
    if (a.type == "LINE")
        return ends && std::fabs(a.a.z - b.a.z) <= eps && std::fabs(a.b.z - b.b.z) <= eps;
    // The ends alone would not settle an arc, since arcs of different radius can share both of
    // them; centre and radius are compared as well.
    return ends && quillfit::Length(a.center - b.center) <= eps &&
           std::fabs(a.radius - b.radius) <= eps;
}

class ConvertTwice : public ::testing::TestWithParam<const char*> {};

TEST_P(ConvertTwice, ConvertingTheConvertedFileChangesNothing)
{
    const std::string name = GetParam();
    const std::string dir = qvtest::TempDir(std::string("ConvertTwice_") + name);
    const qvtest::Json once = ConvertJson(Drawing(name), dir + "/once.dxf");
    const qvtest::Json twice = ConvertJson(dir + "/once.dxf", dir + "/twice.dxf");
    const WrittenDxf a = ReadWritten(dir + "/once.dxf"), b = ReadWritten(dir + "/twice.dxf");
    // Names, colours and order of the layer table must all survive the second pass.
    EXPECT_EQ(a.layers, b.layers);
    // What had to be split was split the first time, so the second pass must find only arcs it can
    // write as they are.
    EXPECT_EQ(twice["output"].Count("split_arcs", -1), 0);
    EXPECT_EQ(twice["output"].Count("lines"), once["output"].Count("lines"));
    EXPECT_EQ(twice["output"].Count("arcs"), once["output"].Count("arcs"));
    ASSERT_EQ(a.entities.size(), b.entities.size());
    // Element for element, wherever each stands in the file.
    const double eps = 1e-9 * BoxOf(once).Size();
    // Each entity of the second file can be claimed once, so two identical lines in the first need
    // two in the second.
    std::vector<bool> matched(b.entities.size(), false);
    for (std::size_t i = 0; i < a.entities.size(); ++i) {
        bool found = false;
        for (std::size_t k = 0; k < b.entities.size() && !found; ++k) {
            // The search starts at the entity's own position and wraps round: with 5 entities and
            // i = 3 it tries 3, 4, 0, 1, 2. A file in the same order is matched at the first try,
            // without a scan of the whole list.
            const std::size_t j = (i + k) % b.entities.size();
            if (matched[j] || !SameEntity(a.entities[i], b.entities[j], eps)) continue;
            matched[j] = found = true;
        }
        EXPECT_TRUE(found) << a.entities[i].type << " " << i << " on " << a.entities[i].layer;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ConvertTwice,
                         ::testing::Values("gasket.dxf", "fixture.dxf", "curves.dxf",
                                           "polylines.dxf", "blocks.dxf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// ---------------------------------------------------------------------------
// The SVG through a real SVG renderer, laid over render's picture.

struct Svg {
    double x = 0, y = 0, w = 0, h = 0;  // the view box
    std::vector<std::string> paths;     // each path's d
};

// A plain text search, not an XML parser, so it depends on the form convert writes: double quotes,
// and a space before d. A missing view box leaves all four numbers 0.
Svg ParseSvg(const std::string& text)
{
    Svg s;
    const std::size_t v = text.find("viewBox=\"");
    if (v != std::string::npos) {
        // 9 is the length of viewBox=" and the fourth number ends at the closing quote.
        std::istringstream in(text.substr(v + 9));
        in >> s.x >> s.y >> s.w >> s.h;
    }
    for (std::size_t at = text.find("<path"); at != std::string::npos;
         at = text.find("<path", at + 1)) {
        // The leading space keeps an attribute such as id=" from being taken for d. If d is not
        // found, d + 4 wraps round to a small index; that result is thrown away by the test below.
        const std::size_t d = text.find(" d=\"", at), end = text.find('"', d + 4);
        if (d == std::string::npos || end == std::string::npos) break;
        s.paths.push_back(text.substr(d + 4, end - d - 4));
    }
    return s;
}

// CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, and the build
// passes that value on as the path.
bool HaveRsvg()
{
    const std::string exe = QUILLVIEW_RSVG_CONVERT;
    return !exe.empty() && exe.find("NOTFOUND") == std::string::npos;
}

// Tells whether something is drawn at a pixel. A point outside the picture counts as unlit, which
// lets LitNear reach over the edges without checks of its own.
bool Lit(const qvtest::Image& image, int x, int y, bool onWhite)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    const std::uint32_t c = image.At(x, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // On white the darkest channel decides, so yellow (255,255,0) counts through its blue, while a
    // faint edge of (230,230,230) does not. On render's black ground any channel above 0 is
    // enough.
    return onWhite ? std::min({r, g, b}) < 200 : std::max({r, g, b}) > 0;
}

// Looks through a square, not a disc: radius 2 covers 5 by 5 pixels.
bool LitNear(const qvtest::Image& image, int x, int y, bool onWhite, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (Lit(image, x + dx, y + dy, onWhite)) return true;
    return false;
}

class ConvertSvg : public ::testing::TestWithParam<const char*> {};

TEST_P(ConvertSvg, RenderedByRsvgItAgreesWithRendersPictureWithinTwoPixels)
{
    if (!HaveRsvg()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const std::string name = GetParam();
    const std::string dir = qvtest::TempDir(std::string("ConvertSvg_") + name);
    const int width = 480, height = 360;
    // Run for the picture it leaves in dir; the summary is not needed here.
    RenderJson(Drawing(name), dir, width, height);
    const qvtest::Json summary = ConvertJson(Drawing(name), dir + "/out.svg");
    const Svg svg = ParseSvg(ReadText(dir + "/out.svg"));

    // One path a group, of lines and arcs from where the last ended.
    EXPECT_EQ(summary["output"]["format"].string, "SVG");
    // The path and group counts have to agree before the pictures are worth comparing.
    EXPECT_EQ(static_cast<double>(svg.paths.size()), summary["output"].Count("groups"));
    for (const std::string& d : svg.paths) {
        EXPECT_EQ(d.rfind("M ", 0), 0u) << d;
        // The only letters let through are the commands M, L, A and Z and the e of an exponent, so
        // a Bezier command such as C or Q fails here.
        EXPECT_EQ(d.find_first_not_of("MLAZ 0123456789.-+e"), std::string::npos) << d;
    }

    // The SVG drawn at render's scale, over white; pixels compared through
    // the drawing's coordinates.
    const Box b = BoxOf(summary);
    // The same placement render uses, with scale in drawing units per pixel. A view box 96 units
    // wide at 0.25 units per pixel is painted 384 pixels wide.
    const qvtest::Fit fit = qvtest::FitFor(b.xmin, b.ymin, b.xmax, b.ymax, width, height);
    const int sw = static_cast<int>(std::lround(svg.w / fit.scale));
    const int sh = static_cast<int>(std::lround(svg.h / fit.scale));
    const qvtest::Run rsvg = qvtest::RunProgram(
        QUILLVIEW_RSVG_CONVERT, {"-b", "white", "-w", std::to_string(sw), "-h", std::to_string(sh),
                                 dir + "/out.svg", "-o", dir + "/svg.png"});
    ASSERT_EQ(rsvg.status, 0) << rsvg.err;
    qvtest::Image drawn, painted;
    ASSERT_TRUE(qvtest::ReadPng(dir + "/render.png", &drawn));
    ASSERT_TRUE(qvtest::ReadPng(dir + "/svg.png", &painted));
    // The mapping below divides the view box into sw by sh pixels, so a picture of another size
    // would make each comparison wrong.
    ASSERT_EQ(painted.width, sw);
    ASSERT_EQ(painted.height, sh);
    int drawnLit = 0, paintedLit = 0, drawnAlone = 0, paintedAlone = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (!Lit(drawn, c, r, false)) continue;
            ++drawnLit;
            // Goes from a pixel's centre back to the drawing. At width 480, column 240 lies half a
            // pixel to the right of the drawing's centre.
            const double x = fit.cx + (c + 0.5 - width / 2.0) * fit.scale;
            // Rows count downward and the drawing's y upward, hence the flip: at height 360, row 0
            // lies 179.5 pixels above the centre.
            const double y = fit.cy + (height - 1 - r + 0.5 - height / 2.0) * fit.scale;
            // floor and not a plain cast: a position just left of the view box has to become -1,
            // outside, where a cast would cut it to column 0.
            const int i = static_cast<int>(std::floor((x - svg.x) / svg.w * sw));
            // SVG's y axis points down, so the drawing's y is negated before it is placed in the
            // view box.
            const int j = static_cast<int>(std::floor((-y - svg.y) / svg.h * sh));
            if (!LitNear(painted, i, j, true, 2)) ++drawnAlone;
        }
    }
    // The reverse pass finds what the SVG paints and render does not, which the first pass cannot
    // see.
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            if (!Lit(painted, i, j, true)) continue;
            ++paintedLit;
            const double x = svg.x + (i + 0.5) * svg.w / sw;
            const double y = -(svg.y + (j + 0.5) * svg.h / sh);
            if (!LitNear(drawn, fit.Px(x), fit.Py(y), false, 2)) ++paintedAlone;
        }
    }
    // Two blank pictures would agree perfectly, so each must first show a fair number of lit
    // pixels.
    EXPECT_GT(drawnLit, 100);
    EXPECT_GT(paintedLit, 100);
    EXPECT_EQ(drawnAlone, 0) << "of " << drawnLit << " pixels render drew";
    EXPECT_EQ(paintedAlone, 0) << "of " << paintedLit << " pixels the SVG renderer painted";
}

INSTANTIATE_TEST_SUITE_P(Drawings, ConvertSvg,
                         ::testing::Values("curves.dxf", "fixture.dxf", "gasket.dxf",
                                           "polylines.dxf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// ---------------------------------------------------------------------------
// Left out as render leaves it out; layers and colours as drawn.

TEST(ConvertLeavesOut, HiddenLayersPaperSpaceAndSkippedEntitiesOnlyCountedColoursAsDrawn)
{
    const std::string dir = qvtest::TempDir("ConvertLeavesOut");
    const std::string file = dir + "/drawing.dxf";
    // DXF's ASCII escape for the letter e with an acute accent. It must come back unchanged in the
    // DXF and as UTF-8 in the SVG and the summary.
    const std::string cafe = "Caf\\U+00E9";
    // Each entity stands for one rule. A layer's negative colour switches it off, group 67 with
    // value 1 puts a line in paper space, and the line from (5,5) to (5,5) has no length. In the
    // polyline the bulge -1 is the tangent of a quarter of the sweep, so that side is a half turn
    // clockwise.
    qvtest::WriteFile(
        file, qvtest::Dxf()
                  .Layer("CUT", 1)
                  .Layer("OFF", -3)
                  .Layer(cafe, 5)
                  .Line("CUT", 0, 0, 10, 0)
                  .Line("CUT", 10, 0, 10, 10, 3)
                  .Circle("CUT", 30, 5, 4, 256, 0xFF8000)
                  .Line("OFF", 0, 20, 10, 20)
                  .Raw("0\nLINE\n8\nCUT\n67\n1\n10\n0\n20\n30\n30\n0\n11\n5\n21\n30\n31\n0\n")
                  .Raw("0\nPOINT\n8\nCUT\n10\n1\n20\n1\n30\n0\n")
                  .Raw("0\nOLE2FRAME\n8\nCUT\n")
                  .Line("CUT", 5, 5, 5, 5)
                  // A closed outline with a clockwise half turn.
                  .Polyline(cafe, {0, -10, 0, 10, -10, -1, 10, -20, 0, 0, -20, 0}, true)
                  .Text());
    const qvtest::Json summary = ConvertJson(file, dir + "/out.dxf");
    EXPECT_EQ(summary.Count("hidden"), 1);
    EXPECT_EQ(summary.Count("paper_space"), 1);
    EXPECT_EQ(summary["unsupported_types"].Count("OLE2FRAME"), 1);
    // A point is drawn as a dot, counted, and not written.
    EXPECT_EQ(summary["unsupported_types"].Count("POINT", -1), -1);
    // The point is reported under a heading of its own, and the check before this one makes sure
    // it is not also listed as unsupported.
    EXPECT_EQ(summary["points"].Count("drawn"), 1);
    EXPECT_EQ(summary["skipped"].Count("zero-length LINE"), 1);

    const WrittenDxf w = ReadWritten(dir + "/out.dxf");
    // The switched-off layer is missing from the table, while layer 0 is there with colour 7
    // although nothing is drawn on it.
    EXPECT_EQ(w.layers,
              (std::vector<std::pair<std::string, int>>{{"0", 7}, {"CUT", 1}, {cafe, 5}}));
    std::map<std::string, std::vector<int>> colors;  // by layer, entity by entity
    for (const Entity& e : w.entities) colors[e.layer].push_back(e.color);
    // Stops the test if the count is off, as the next checks index up to 3.
    ASSERT_EQ(colors["CUT"].size(), 4u);  // two lines, the circle in two halves
    // The first line has no colour of its own and stays by layer; the second keeps its index 3.
    EXPECT_EQ(colors["CUT"][0], 256);
    EXPECT_EQ(colors["CUT"][1], 3);
    // R12 has no true colours, so the circle's has to become a palette index. Which one is left
    // open; both halves must have the same, and it must be a real colour, neither 0 (by block) nor
    // 256 (by layer).
    EXPECT_EQ(colors["CUT"][2], colors["CUT"][3]);
    EXPECT_GE(colors["CUT"][2], 1);
    EXPECT_LE(colors["CUT"][2], 255);
    // Three lines and the half turn, each of them by layer.
    EXPECT_EQ(colors[cafe], std::vector<int>(4, 256));
    // The outline one closed run, its clockwise arc written counter-clockwise.
    int outlines = 0;
    // Groups turns the arc round again where needed, so the outline is found as one run although
    // its arc is stored in the opposite direction.
    for (const WrittenGroup& g : Groups(w, 1e-9)) {
        if (g.layer != cafe) continue;
        ++outlines;
        EXPECT_TRUE(g.closed);
        EXPECT_EQ(g.pieces.size(), 4u);
    }
    EXPECT_EQ(outlines, 1);
    // Read again, the layer's name is the one the drawing gave.
    const qvtest::Json again = ConvertJson(dir + "/out.dxf", dir + "/again.dxf");
    // Layer 0 is in the converted file's table but has nothing on it, so the summary names just
    // the two drawn layers.
    ASSERT_EQ(again["layers"].items.size(), 2u);
    EXPECT_EQ(again["layers"].items[1]["name"].string, "Caf\xC3\xA9");

    // The SVG: a group a layer stroked in its colour, a path its own where
    // it differs, true colours kept.
    ConvertJson(file, dir + "/out.svg");
    const std::string text = ReadText(dir + "/out.svg");
    // Colour index 1 is red, and the layer's group carries it for the paths that have no colour of
    // their own.
    EXPECT_NE(text.find("<g stroke=\"#ff0000\">\n<title>CUT</title>"), std::string::npos) << text;
    EXPECT_NE(text.find("<title>Caf\xC3\xA9</title>"), std::string::npos) << text;
    EXPECT_NE(text.find("<path stroke=\"#00ff00\""), std::string::npos) << text;
    // Unlike the DXF, the SVG can hold the circle's true colour exactly.
    EXPECT_NE(text.find("<path stroke=\"#ff8000\""), std::string::npos) << text;
    EXPECT_EQ(text.find("OFF"), std::string::npos) << text;
    const Svg svg = ParseSvg(text);
    // The two lines on CUT differ in colour and so are separate paths; the circle and the outline
    // make four.
    ASSERT_EQ(svg.paths.size(), 4u);
    // The outline's layer comes last, so its path does too, and being closed it ends in Z.
    EXPECT_EQ(svg.paths.back().substr(svg.paths.back().size() - 2), " Z");
}

// ---------------------------------------------------------------------------
// Refused as render refuses: status 2 for the input's fault, 1 for the
// device's, nothing left behind.

TEST(ConvertRefuses, BadOptionsUnwritableOutputAndFailingDeviceLeaveNoFile)
{
    const std::string dir = qvtest::TempDir("ConvertRefuses");
    const std::string file = dir + "/drawing.dxf";
    qvtest::WriteFile(file, qvtest::Dxf().Layer("A", 1).Line("A", 0, 0, 10, 0).Text());
    // A folder with the name of the output: opening it for writing fails, whatever rights the user
    // running the test has.
    mkdir((dir + "/taken.svg").c_str(), 0755);
    // On Linux each write to /dev/full fails for lack of space. The link gives the device a name
    // ending in .dxf, which convert accepts, so the failure comes while writing and not from the
    // options.
    ASSERT_EQ(symlink("/dev/full", (dir + "/full.dxf").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        // The options are refused before anything is read.
        {{"convert", dir + "/missing.dxf", "-o", dir + "/out.png"},
         2,
         "convert writes DXF or SVG: -o needs a name ending in .dxf or .svg, not '" + dir +
             "/out.png'"},
        {{"convert", file}, 2, "convert needs -o OUT.dxf or -o OUT.svg"},
        {{"convert", file, "-o", dir + "/out.dxf", "--size", "10x10"},
         2,
         "unknown option --size for convert"},
        {{"convert", dir + "/missing.dxf", "-o", dir + "/out.dxf"}, 2, "cannot read"},
        {{"convert", file, "-o", dir + "/no/such/folder/out.dxf"},
         2,
         "cannot write " + dir + "/no/such/folder/out.dxf: No such file or directory"},
        {{"convert", file, "-o", dir + "/taken.svg"},
         2,
         "cannot write " + dir + "/taken.svg: Is a directory"},
        {{"convert", file, "-o", dir + "/full.dxf"},
         1,
         "cannot write " + dir + "/full.dxf: No space left on device"},
    };
    for (const Case& c : cases) {
        const qvtest::Run run = qvtest::Quillview(c.args);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        // Nothing may reach stdout on a failure, and stderr gets exactly one line, so that a
        // script can tell the message from a result.
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The full listing also catches a half-written or temporary file under any other name. The
    // link to the device must still be there, not replaced or removed.
    EXPECT_EQ(qvtest::ListDir(dir),
              (std::vector<std::string>{"drawing.dxf", "full.dxf", "taken.svg"}));
    EXPECT_EQ(qvtest::ListDir(dir + "/taken.svg"), std::vector<std::string>{});
}

// Coordinates a view cannot take are no limit of a file of doubles: the
// DXF holds them as they are, bitwise. What cannot be written is refused:
// an extent beyond double range, a view box beyond it, a number of 1e236
// or more in DXF (dxflib's writer prints each into 256 bytes).
TEST(ConvertRefuses, WhatAViewCannotTakeIsWrittenWhatAFileCannotHoldRefused)
{
    // One line from (x1, y1) to (x2, y2), with the exit status expected for each of the two
    // formats.
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        int dxfStatus, svgStatus;
    };
    // In the first case both ends are valid doubles but the width, 3e308, is past the largest one,
    // about 1.8e308. 1e300 is too long for the DXF writer yet fits an SVG, and 1e200 is beyond a
    // float's 3.4e38 but below the writer's 1e236, so both formats take it.
    for (const Case& c : {Case{"ExtentOverflows", -1.5e308, 0, 1.5e308, 0, 2, 2},
                          Case{"LineToTheLargestDouble", 0, 0, 0, 1.7976931348623157e308, 2, 2},
                          Case{"BeyondTheDxfWriter", -1e300, 0, 1e300, 1, 2, 0},
                          Case{"BeyondSinglePrecision", -1e200, 0, 1e200, 1, 0, 0},
                          Case{"TooFarFromOriginForItsSize", 1e9, 1e9, 1e9 + 1, 1e9 + 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        const std::string dir = qvtest::TempDir(std::string("ConvertExtent_") + c.name);
        const std::string file = dir + "/drawing.dxf";
        qvtest::WriteFile(file,
                          qvtest::Dxf().Layer("A", 1).Line("A", c.x1, c.y1, c.x2, c.y2).Text());
        for (const char* ext : {"dxf", "svg"}) {
            const std::string out = dir + "/out." + ext;
            // The first letter is enough to tell "dxf" from "svg".
            const int status = ext[0] == 'd' ? c.dxfStatus : c.svgStatus;
            const qvtest::Run run = qvtest::Quillview({"convert", file, "-o", out});
            EXPECT_EQ(run.status, status) << ext << ": " << run.err;
            // The file must exist exactly when the status is 0: a refusal leaves none behind, and
            // a success must have written one.
            EXPECT_EQ(qvtest::FileExists(out), status == 0) << ext;
            if (status != 0) {
                EXPECT_NE(run.err.find(file + ": coordinates so large"), std::string::npos)
                    << run.err;
            } else if (ext[0] == 'd') {
                const WrittenDxf w = ReadWritten(out);
                ASSERT_EQ(w.entities.size(), 1u);
                // Plain equality, not a tolerance, and end for end: each coordinate must come back
                // as the same double, with the line in its original direction.
                EXPECT_EQ(w.entities[0].a.x, c.x1);
                EXPECT_EQ(w.entities[0].a.y, c.y1);
                EXPECT_EQ(w.entities[0].b.x, c.x2);
                EXPECT_EQ(w.entities[0].b.y, c.y2);
            }
        }
    }
}

}  // namespace

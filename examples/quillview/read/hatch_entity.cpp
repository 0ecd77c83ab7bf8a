// SPDX-License-Identifier: GPL-2.0-or-later
#include "read/hatch_entity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quillview {

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

// strtod reads the leading number and ignores what follows it. Text that starts with no number
// gives 0.0, so a malformed group counts as zero.
double Real(const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : v;
}

// Parsed wide and then clamped, so that "3000000000" gives 2147483647 instead of whatever the
// narrowing cast would leave.
int Int(const std::string& s)
{
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return 0;
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Matches in any letter case. The length test comes first because the loop indexes exactly five
// characters.
bool IsSolidName(const std::string& name)
{
    static const char kSolid[] = "SOLID";
    if (name.size() != 5) return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kSolid[i]) return false;
    return true;
}

}  // namespace

// The object reset here was swapped back in by NextEntity and still holds an older entity's
// groups, so every field has to be put back. A colour of -1 means none has been read yet.
void HatchEntities::Groups::Reset(bool hatch)
{
    active = hatch;
    inPaths = hasZ = false;
    z = 0.0;
    style = 0;
    doubled = gradient = false;
    aci = rgb = -1;
    paths.clear();
    lines.clear();
}

void HatchEntities::Groups::Take(unsigned code, const std::string& value)
{
    if (code == 91) {
        inPaths = true;
        return;
    }
    // The paths end where the hatch's own groups resume: the style, pattern
    // and seed groups, none of which a path uses.
    switch (code) {
    case 41:
    case 47:
    case 52:
    case 53:
    case 75:
    case 76:
    case 77:
    case 78:
    case 98:
    case 450: inPaths = false; break;
    default: break;
    }
    // Tested after the switch above, so that the group that ends the paths is itself read below: a
    // 75 first clears inPaths and then sets the style.
    if (inPaths) return PathGroup(code, value);
    switch (code) {
    case 30:
        // The elevation point's: no other group 30 comes before the paths.
        if (!hasZ) z = Real(value);
        hasZ = true;
        break;
    case 75: style = Int(value); break;
    case 77: doubled = Int(value) != 0; break;
    case 450: gradient = Int(value) != 0; break;
    case 63:
        // The first colour wins: once aci is 0 or more, later 63 groups are ignored, and rgb works
        // the same way with 421.
        if (aci < 0) aci = Int(value);
        break;
    case 421:
        if (rgb < 0) rgb = Int(value);
        break;
    // Each 53 starts a pattern line, and the 43 to 49 groups after it belong to that line until
    // the next 53. Those ahead of the first 53 are dropped.
    case 53:
        lines.emplace_back();
        lines.back().degrees = Real(value);
        break;
    case 43:
    case 44:
    case 45:
    case 46:
    case 49: {
        if (lines.empty()) break;
        PatternLine& l = lines.back();
        const double v = Real(value);
        if (code == 43) l.base.x = v;
        if (code == 44) l.base.y = v;
        if (code == 45) l.offset.x = v;
        if (code == 46) l.offset.y = v;
        if (code == 49) l.dashes.push_back(v);
        break;
    }
    default: break;
    }
}

void HatchEntities::Groups::PathGroup(unsigned code, const std::string& value)
{
    if (code == 92) {
        paths.emplace_back();
        // Bit 2 of the path's flags marks a polyline: 7 has it, 1 does not.
        paths.back().polyline = (Int(value) & 2) != 0;
        return;
    }
    if (paths.empty()) return;
    RawPath& p = paths.back();
    if (p.polyline) {
        // 72 has-bulge, 73 closed and 93 the count say nothing the
        // vertices do not.
        if (code == 10) p.vertices.push_back(quillfit::Vec3{Real(value), 0.0, 0.0});
        // A 10 opens a vertex, and the 20 and 42 after it fill in y and the bulge. A vertex with
        // no 42 keeps a bulge of 0.
        if (p.vertices.empty()) return;
        if (code == 20) p.vertices.back().y = Real(value);
        if (code == 42) p.vertices.back().z = Real(value);
        return;
    }
    // Outside a polyline, 72 is the edge's type and starts a new edge. The polyline branch must
    // return before this point, since there the same code is only a flag.
    if (code == 72) {
        p.edges.emplace_back();
        p.edges.back().type = Int(value);
        return;
    }
    if (!p.edges.empty()) EdgeGroup(p.edges.back(), code, Real(value));
}

// The same code means different things by edge type: 40 is a knot of a spline but a single value
// of an arc, and 73 is the rational flag or the direction. The type must therefore be known before
// the other groups arrive.
void HatchEntities::Groups::EdgeGroup(RawEdge& e, unsigned code, double v)
{
    if (e.type == 4) {
        switch (code) {
        // Limited before the cast, because converting a double too large for int is undefined:
        // 5000 gives 1000 and -2 gives 0.
        case 94: e.degree = v > 1000.0 ? 1000 : v < 0.0 ? 0 : static_cast<int>(v); break;
        case 73: e.rational = v != 0.0; break;
        case 74: e.periodic = v != 0.0; break;
        case 40: e.knots.push_back(v); break;
        case 10: e.control.push_back(quillfit::Vec3{v, 0.0, 0.0}); break;
        case 20:
            if (!e.control.empty()) e.control.back().y = v;
            break;
        case 42: e.weights.push_back(v); break;
        case 11: e.fit.push_back(quillfit::Vec3{v, 0.0, 0.0}); break;
        case 21:
            if (!e.fit.empty()) e.fit.back().y = v;
            break;
        // The x group alone marks the tangent as given; a 22 without a 12 stores y but leaves
        // hasStart false.
        case 12: e.start.x = v, e.hasStart = true; break;
        case 22: e.start.y = v; break;
        case 13: e.end.x = v, e.hasEnd = true; break;
        case 23: e.end.y = v; break;
        default: break;
        }
        return;
    }
    switch (code) {
    case 10: e.x1 = v; break;
    case 20: e.y1 = v; break;
    case 11: e.x2 = v; break;
    case 21: e.y2 = v; break;
    case 40: e.g40 = v; break;
    case 50: e.g50 = v; break;
    case 51: e.g51 = v; break;
    case 73: e.ccw = v != 0.0; break;
    default: break;
    }
}

HatchEdge HatchEntities::Edge(const RawEdge& r)
{
    switch (r.type) {
    case 2: return ArcEdge(r.x1, r.y1, r.g40, r.g50 * kRadians, r.g51 * kRadians, r.ccw);
    case 3:
        return EllipseEdge(r.x1, r.y1, r.x2, r.y2, r.g40, r.g50 * kRadians, r.g51 * kRadians,
                           r.ccw);
    case 4: {
        HatchEdge e;
        e.kind = HatchEdge::Kind::Spline;
        quillfit::SplineData& s = e.spline;
        s.degree = r.degree;
        s.closed = r.periodic;
        s.control = r.control;
        s.knots = r.knots;
        // Weights are passed on only when 73 declared the spline rational; otherwise any 42 groups
        // read are left out.
        if (r.rational) s.weights = r.weights;
        s.fit = r.fit;
        s.hasStartTangent = r.hasStart;
        s.hasEndTangent = r.hasEnd;
        s.startTangent = r.start;
        s.endTangent = r.end;
        // The result of the check travels with the edge, which is returned whatever the check
        // says.
        e.reason = quillfit::CheckSpline(s);
        return e;
    }
    default: {
        HatchEdge e;
        e.a = quillfit::Vec2{r.x1, r.y1};
        e.b = quillfit::Vec2{r.x2, r.y2};
        return e;
    }
    }
}

// Reads previous_, not current_: the library hands the hatch over after the next group 0, when
// NextEntity has already swapped the two. Only the solid flag and the pattern name come from d.
HatchData HatchEntities::Take(const DL_HatchData& d) const
{
    const Groups& g = previous_;
    HatchData h;
    h.solid = d.solid || g.gradient || IsSolidName(d.pattern);
    h.style = g.style;
    h.doubled = g.doubled;
    h.elevation = g.z;
    h.lines = g.lines;
    for (const RawPath& p : g.paths) {
        HatchLoop loop;
        if (p.polyline) {
            PolylinePath(p.vertices, &loop);
        } else {
            for (const RawEdge& r : p.edges) {
                // Edge types other than line, arc, elliptic arc and spline
                // mean nothing.
                if (r.type >= 1 && r.type <= 4) loop.edges.push_back(Edge(r));
            }
        }
        // A path that yields no edges, such as one whose edge types are all unknown, adds no loop.
        if (!loop.edges.empty()) h.loops.push_back(std::move(loop));
    }
    return h;
}

void HatchEntities::Build(const DL_HatchData& d, const Affine& ocs, SourceEntity* e)
{
    HatchLimits limits;
    // When less of the file's budget is left than one hatch may use, the remainder becomes this
    // hatch's limit, with its own reason for what is left out.
    if (budget_ < limits.maxSegments) {
        limits.maxSegments = budget_;
        limits.denseReason = "HATCH pattern beyond the element limit";
    }
    // The entity may already hold pieces and dots, so only the growth is charged to the budget.
    const std::size_t before = e->pieces.size() + e->dots.size();
    HatchEntity(Take(d), ocs, limits, e);
    const std::size_t made = e->pieces.size() + e->dots.size() - before;
    // budget_ is unsigned, and min keeps it from wrapping: with 100 left and 130 made it becomes
    // 0.
    budget_ -= std::min(budget_, made);
}

// Like Take, this works on the hatch that has just ended. With only a 421 given, the index falls
// back to kByLayer beside the rgb value. On false, *color is left untouched.
bool HatchEntities::GradientColor(DxfColor* color) const
{
    const Groups& g = previous_;
    if (!g.gradient || (g.rgb < 0 && g.aci < 0)) return false;
    *color = EntityColor(g.aci >= 0 ? g.aci : kByLayer, g.rgb);
    return true;
}

}  // namespace quillview

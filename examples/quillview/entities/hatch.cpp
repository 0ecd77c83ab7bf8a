// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/hatch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "entities/curves.h"

namespace quillview {

namespace {

using quillfit::Vec2;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Curved edges are flattened to chords of at most a degree: a circle
// drawn 2,000 pixels across then strays a third of a pixel from its
// chords.
constexpr double kStep = kPi / 180.0;
// Beyond this a line index is no longer an exact double.
constexpr double kMaxIndex = 4503599627370496.0;  // 2^52

// The sweep from a to b in (0, 2 pi].
double Sweep(double a, double b)
{
    double s = std::fmod(b - a, kTwoPi);
    if (!(s > 0.0)) s += kTwoPi;
    return s;
}

Vec2 ConicAt(const quillfit::Conic& c, double t)
{
    return Vec2{c.c.x + c.u.x * std::cos(t) + c.v.x * std::sin(t),
                c.c.y + c.u.y * std::cos(t) + c.v.y * std::sin(t)};
}

// A circular arc of the plane about centre with start bearing b0 and
// signed sweep (positive counter-clockwise).
HatchEdge CircularEdge(Vec2 center, double r, double b0, double sweep)
{
    HatchEdge e;
    e.kind = HatchEdge::Kind::Arc;
    e.center = center;
    e.radius = r;
    e.ccw = sweep > 0.0;
    // Clockwise: c + r (cos t, -sin t), t = -bearing.
    const double sign = e.ccw ? 1.0 : -1.0;
    e.conic.c = quillfit::Vec3{center.x, center.y, 0.0};
    e.conic.u = quillfit::Vec3{r, 0.0, 0.0};
    e.conic.v = quillfit::Vec3{0.0, sign * r, 0.0};
    e.conic.t0 = sign * b0;
    e.conic.sweep = std::fabs(sweep);
    e.a = ConicAt(e.conic, e.conic.t0);
    e.b = ConicAt(e.conic, e.conic.t0 + e.conic.sweep);
    return e;
}

// Exact directions for whole quarter turns.
Vec2 Direction(double degrees)
{
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0.0) turns += 360.0;
    if (turns == 0.0) return Vec2{1.0, 0.0};
    if (turns == 90.0) return Vec2{0.0, 1.0};
    if (turns == 180.0) return Vec2{-1.0, 0.0};
    if (turns == 270.0) return Vec2{0.0, -1.0};
    const double a = degrees * (kPi / 180.0);
    return Vec2{std::cos(a), std::sin(a)};
}

struct Points {
    std::vector<Vec2>* out;
    std::size_t max;
    bool Add(Vec2 p)
    {
        if (!out->empty() && out->back().x == p.x && out->back().y == p.y) return true;
        if (out->size() >= max) return false;
        out->push_back(p);
        return true;
    }
};

bool FlattenConic(const quillfit::Conic& c, bool full, Points* pts)
{
    const double sweep = full ? kTwoPi : c.sweep;
    const double n = std::ceil(sweep / kStep);
    if (!(n >= 1.0) || n > 400.0) return pts->Add(ConicAt(c, c.t0));
    const int steps = static_cast<int>(n);
    // A whole turn ends where it began: that point is not repeated.
    for (int i = 0; i < steps + (full ? 0 : 1); ++i)
        if (!pts->Add(ConicAt(c, c.t0 + sweep * i / steps))) return false;
    return true;
}

bool FlattenSpline(const quillfit::SplineData& s, Points* pts)
{
    // Fitted to a hundred-thousandth of its size, the arcs then flattened.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto& ref = s.control.empty() ? s.fit : s.control;
    for (const quillfit::Vec3& p : ref) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const double size = std::hypot(x1 - x0, y1 - y0);
    quillfit::FitResult r;
    if (std::isfinite(size) && size > 0.0) r = quillfit::FitSpline(s, 1e-5 * size);
    if (!std::isfinite(size) || !(size > 0.0) || !r.ok()) {
        // What can be seen of it: its points as a polygon.
        for (const quillfit::Vec3& p : ref)
            if (!pts->Add(Vec2{p.x, p.y})) return false;
        return true;
    }
    for (const quillfit::Piece& p : r.pieces) {
        if (!p.arc) {
            if (!pts->Add(p.start) || !pts->Add(p.end)) return false;
            continue;
        }
        quillfit::Conic c;
        c.c = quillfit::Vec3{p.center.x, p.center.y, 0.0};
        const double sign = p.sweep > 0.0 ? 1.0 : -1.0;
        c.u = quillfit::Vec3{p.radius, 0.0, 0.0};
        c.v = quillfit::Vec3{0.0, sign * p.radius, 0.0};
        c.t0 = sign * p.startAngle;
        c.sweep = std::fabs(p.sweep);
        if (!pts->Add(p.start) || !FlattenConic(c, false, pts) || !pts->Add(p.end)) return false;
    }
    return true;
}

// Whether p lies inside the polygon by the odd-even rule.
bool Inside(Vec2 p, const std::vector<Vec2>& poly)
{
    bool in = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = poly[j], b = poly[i];
        if ((a.y <= p.y) != (b.y <= p.y)) {
            const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < x) in = !in;
        }
    }
    return in;
}

point At(Vec2 p, double z, const Affine& ocs) { return ocs.Apply(point{p.x, p.y, z}); }

// The boundary edge as a piece of the entity, or a curve to be fitted.
void BoundaryEdge(const HatchEdge& edge, double z, const Affine& ocs, SourceEntity* e)
{
    if (!edge.invalid.empty()) return e->skipped.push_back(edge.invalid);
    switch (edge.kind) {
    case HatchEdge::Kind::Line:
        AddLinePiece(At(edge.a, z, ocs), At(edge.b, z, ocs), "zero-length HATCH edge", e);
        return;
    case HatchEdge::Kind::Arc: {
        Piece p;
        p.kind = ElementKind::Arc;
        p.center = point{edge.center.x, edge.center.y, z};
        p.radius = edge.radius;
        p.ccw = edge.ccw;
        if (edge.full) {
            p.start = p.end = point{edge.center.x + edge.radius, edge.center.y, z};
        } else {
            p.start = point{edge.a.x, edge.a.y, z};
            p.end = point{edge.b.x, edge.b.y, z};
        }
        if (!ocs.identity) {
            p.center = ocs.Apply(p.center);
            p.start = ocs.Apply(p.start);
            p.end = edge.full ? p.start : ocs.Apply(p.end);
            p.ux = ocs.cx;
            p.uy = ocs.cy;
        }
        e->pieces.push_back(p);
        return;
    }
    case HatchEdge::Kind::Ellipse:
    case HatchEdge::Kind::Spline: break;
    }
    CurveRecord c;
    c.type = "HATCH";
    c.invalid = edge.reason;
    const auto at = [&](const quillfit::Vec3& q) {
        const point w = ocs.Apply(point{q.x, q.y, z});
        return quillfit::Vec3{w.x, w.y, w.z};
    };
    const auto along = [&](const quillfit::Vec3& v) {
        const Vec3 w = ocs.ApplyLinear(Vec3{v.x, v.y, 0.0});
        return quillfit::Vec3{w.x, w.y, w.z};
    };
    if (edge.kind == HatchEdge::Kind::Ellipse) {
        c.isConic = true;
        c.conic = edge.conic;
        c.conic.c = at(edge.conic.c);
        c.conic.u = along(edge.conic.u);
        c.conic.v = along(edge.conic.v);
    } else {
        c.spline = edge.spline;
        for (quillfit::Vec3& q : c.spline.control) q = at(q);
        for (quillfit::Vec3& q : c.spline.fit) q = at(q);
        c.spline.startTangent = along(c.spline.startTangent);
        c.spline.endTangent = along(c.spline.endTangent);
        if (c.invalid == quillfit::Reason::None) c.invalid = quillfit::CheckSpline(c.spline);
    }
    e->curves.push_back(std::move(c));
}

// Puts the edges end to end: each next the one of those left whose start
// (or, turned round, whose end) lies nearest the end so far. Edges given
// end to end cost a look each; a path of more than 5,000 edges given out of
// order is kept as written.
void ChainEdges(std::vector<std::vector<Vec2>>* edges)
{
    std::vector<std::vector<Vec2>>& e = *edges;
    const auto joined = [&](std::size_t i) {
        return e[i - 1].empty() || e[i].empty() ||
               (e[i].front().x == e[i - 1].back().x && e[i].front().y == e[i - 1].back().y);
    };
    std::size_t i = 1;
    while (i < e.size() && joined(i)) ++i;
    if (i >= e.size() || e.size() > 5000) return;
    for (; i < e.size(); ++i) {
        if (e[i - 1].empty()) continue;
        const Vec2 end = e[i - 1].back();
        std::size_t best = i;
        bool flip = false;
        double nearest = INFINITY;
        for (std::size_t j = i; j < e.size(); ++j) {
            if (e[j].empty()) continue;
            const double ds = quillfit::Distance(e[j].front(), end);
            const double de = quillfit::Distance(e[j].back(), end);
            if (ds < nearest) nearest = ds, best = j, flip = false;
            if (de < nearest) nearest = de, best = j, flip = true;
        }
        std::swap(e[i], e[best]);
        if (flip) std::reverse(e[i].begin(), e[i].end());
    }
}

}  // namespace

void PolylinePath(const std::vector<quillfit::Vec3>& v, HatchLoop* loop)
{
    const std::size_t n = v.size();
    for (std::size_t i = 0; n >= 2 && i < n; ++i) {
        const Vec2 a{v[i].x, v[i].y}, b{v[(i + 1) % n].x, v[(i + 1) % n].y};
        // A path written closed that repeats its first vertex: no edge.
        if (a.x == b.x && a.y == b.y) continue;
        const double bulge = v[i].z;
        if (bulge == 0.0) {
            HatchEdge e;
            e.a = a;
            e.b = b;
            loop->edges.push_back(e);
            continue;
        }
        // The centre lies off the chord's midpoint by c (1 - b^2) / (4 b)
        // along its left normal; the sweep is 4 atan(b).
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double off = (1.0 - bulge * bulge) / (4.0 * bulge);
        const Vec2 c{(a.x + b.x) / 2.0 - dy * off, (a.y + b.y) / 2.0 + dx * off};
        const double r = std::hypot(a.x - c.x, a.y - c.y);
        HatchEdge e;
        if (std::isfinite(c.x) && std::isfinite(c.y) && r > 0.0 && std::isfinite(r)) {
            e = CircularEdge(c, r, std::atan2(a.y - c.y, a.x - c.x), 4.0 * std::atan(bulge));
        } else {
            e.kind = HatchEdge::Kind::Arc;
            e.invalid = "HATCH arc segment with no usable centre";
        }
        // The vertices themselves are the ends.
        e.a = a;
        e.b = b;
        loop->edges.push_back(e);
    }
}

HatchEdge ArcEdge(double cx, double cy, double r, double angle1, double angle2, bool ccw)
{
    if (!(r > 0.0)) {
        HatchEdge e;
        e.kind = HatchEdge::Kind::Arc;
        e.invalid = "HATCH arc edge of radius 0 or less";
        return e;
    }
    if (angle1 == angle2) {
        HatchEdge e;
        e.kind = HatchEdge::Kind::Arc;
        e.invalid = "HATCH arc edge of zero sweep";
        return e;
    }
    const bool full = std::fabs(angle2 - angle1) >= kTwoPi;
    const double sweep = full ? kTwoPi : Sweep(angle1, angle2);
    HatchEdge e = CircularEdge(Vec2{cx, cy}, r, ccw ? angle1 : -angle1, ccw ? sweep : -sweep);
    e.full = full;
    return e;
}

HatchEdge EllipseEdge(double cx, double cy, double mx, double my, double ratio, double p1,
                      double p2, bool ccw)
{
    HatchEdge e;
    e.kind = HatchEdge::Kind::Ellipse;
    quillfit::EllipseData d;
    d.center = quillfit::Vec3{cx, cy, 0.0};
    d.majorAxis = quillfit::Vec3{mx, my, 0.0};
    d.ratio = ratio;
    e.full = std::fabs(p2 - p1) >= kTwoPi;
    d.startParam = p1;
    d.endParam = e.full ? p1 : p2;
    // A ratio above 1, as ELLIPSE reads it: the axis across (turned a
    // quarter from the major) is the longer, and the parameters move a
    // quarter back so that each names the same point.
    if (ratio > 1.0 + 1e-9 && std::isfinite(ratio)) {
        d.majorAxis = quillfit::Vec3{-ratio * my, ratio * mx, 0.0};
        d.ratio = 1.0 / ratio;
        d.startParam -= kPi / 2.0;
        d.endParam -= kPi / 2.0;
    }
    if (p1 == p2) {
        e.invalid = "HATCH elliptic edge of zero sweep";
        return e;
    }
    e.reason = quillfit::EllipseConic(d, &e.conic);
    // Clockwise: the same parameters, the ellipse mirrored in its major
    // axis as written.
    const double len = std::hypot(mx, my);
    if (!ccw && len > 0.0 && std::isfinite(len)) {
        const double ux = mx / len, uy = my / len;
        for (quillfit::Vec3* w : {&e.conic.u, &e.conic.v}) {
            const double k = 2.0 * (w->x * ux + w->y * uy);
            *w = quillfit::Vec3{k * ux - w->x, k * uy - w->y, 0.0};
        }
    }
    e.a = ConicAt(e.conic, e.conic.t0);
    e.b = ConicAt(e.conic, e.conic.t0 + e.conic.sweep);
    return e;
}

bool FlattenLoop(const HatchLoop& loop, std::size_t maxPoints, std::vector<Vec2>* out)
{
    out->clear();
    // Each edge on its own first: writers do not always give a path's
    // edges end to end, nor each the way round the path runs.
    std::vector<std::vector<Vec2>> edges(loop.edges.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < loop.edges.size(); ++i) {
        const HatchEdge& e = loop.edges[i];
        Points pts{&edges[i], maxPoints - total};
        const bool usable = e.invalid.empty() && e.reason == quillfit::Reason::None;
        bool ok = true;
        switch (e.kind) {
        case HatchEdge::Kind::Line: ok = pts.Add(e.a) && pts.Add(e.b); break;
        case HatchEdge::Kind::Arc:
        case HatchEdge::Kind::Ellipse:
            // Where no shape is known, the chord between its ends.
            ok = usable ? FlattenConic(e.conic, e.full, &pts) : pts.Add(e.a) && pts.Add(e.b);
            break;
        case HatchEdge::Kind::Spline: ok = FlattenSpline(e.spline, &pts); break;
        }
        if (!ok) return false;
        total += edges[i].size();
    }
    ChainEdges(&edges);
    Points pts{out, maxPoints};
    for (const std::vector<Vec2>& e : edges)
        for (const Vec2& p : e)
            if (!pts.Add(p)) return false;
    // Closed: the last point need not repeat the first.
    while (out->size() > 1 && out->back().x == out->front().x && out->back().y == out->front().y)
        out->pop_back();
    return true;
}

std::vector<std::vector<Vec2>> LoopsForStyle(const std::vector<std::vector<Vec2>>& loops, int style)
{
    if (style != 1 && style != 2) return loops;
    double work = 0.0;
    for (const auto& l : loops) work += static_cast<double>(l.size());
    if (work * static_cast<double>(loops.size()) > 5e7) return loops;
    std::vector<std::vector<Vec2>> kept;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].empty()) continue;
        // A point of the loop: the middle of its first edge, less likely
        // than a corner to touch another loop.
        const Vec2 p = loops[i].size() > 1 ? 0.5 * (loops[i][0] + loops[i][1]) : loops[i][0];
        int depth = 0;
        for (std::size_t j = 0; j < loops.size(); ++j)
            if (j != i && loops[j].size() >= 3 && Inside(p, loops[j])) ++depth;
        if (depth <= (style == 1 ? 1 : 0)) kept.push_back(loops[i]);
    }
    return kept;
}

namespace {

struct Crossing {
    long long k;
    double u;  // along the line from its origin
    Vec2 p;
    bool operator<(const Crossing& o) const { return k != o.k ? k < o.k : u < o.u; }
};

}  // namespace

bool ClipPattern(const std::vector<std::vector<Vec2>>& loops, const std::vector<PatternLine>& lines,
                 std::size_t maxSegments, std::vector<HatchSegment>* out)
{
    out->clear();
    const double limit = static_cast<double>(maxSegments);
    // Each family goes once round every loop.
    double points = 0.0;
    for (const auto& loop : loops) points += static_cast<double>(loop.size());
    if (points * static_cast<double>(lines.size()) > 1e8) return false;
    std::vector<Crossing> xs;
    for (const PatternLine& pl : lines) {
        // Line k passes through base + k offset along d; q measures the
        // distance across the lines in spacings (line k at q = k). Offsets
        // along the lines alone put every line on one: that one is drawn.
        const Vec2 d = Direction(pl.degrees), n = quillfit::Left(d);
        const double h = quillfit::Dot(n, pl.offset);
        const bool single = h == 0.0;
        const double inv = single ? 1.0 : 1.0 / h;
        const double along = quillfit::Dot(d, pl.offset);
        if (!std::isfinite(inv)) return out->clear(), false;
        const auto q = [&](Vec2 p) { return quillfit::Dot(n, p - pl.base) * inv; };
        // The crossings first counted, so that a dense pattern costs no work.
        double count = 0.0;
        for (const auto& loop : loops) {
            if (loop.size() < 3) continue;
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const double qa = q(loop[i]), qb = q(loop[(i + 1) % loop.size()]);
                if (!(std::fabs(qa) <= kMaxIndex) || !(std::fabs(qb) <= kMaxIndex))
                    return out->clear(), false;
                const double lo = std::min(qa, qb), hi = std::max(qa, qb);
                count +=
                    single ? (lo <= 0.0 && 0.0 < hi ? 1.0 : 0.0) : std::ceil(hi) - std::ceil(lo);
            }
        }
        if (static_cast<double>(out->size()) + count / 2.0 > limit) return out->clear(), false;
        xs.clear();
        xs.reserve(static_cast<std::size_t>(count));
        for (const auto& loop : loops) {
            if (loop.size() < 3) continue;
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
                const double qa = q(a), qb = q(b);
                const double lo = std::min(qa, qb), hi = std::max(qa, qb);
                long long k0 = static_cast<long long>(std::ceil(lo));
                long long k1 = static_cast<long long>(std::ceil(hi)) - 1;
                if (single) k0 = std::max(k0, 0LL), k1 = std::min(k1, 0LL);
                for (long long k = k0; k <= k1; ++k) {
                    const double t = (static_cast<double>(k) - qa) / (qb - qa);
                    const Vec2 p = a + t * (b - a);
                    const double u = quillfit::Dot(d, p - pl.base) - static_cast<double>(k) * along;
                    xs.push_back(Crossing{k, u, p});
                }
            }
        }
        std::sort(xs.begin(), xs.end());
        // The dashes' period; none (or only dots) draws the line whole.
        double period = 0.0;
        for (double len : pl.dashes) period += std::fabs(len);
        const bool dashed = !pl.dashes.empty() && period > 0.0 && std::isfinite(period);
        const double perCycle = static_cast<double>(pl.dashes.size());
        // Inside runs between the 1st and 2nd crossing of a line, the 3rd
        // and 4th, ...; an odd one left over (rounding) is dropped.
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        double estimate = 0.0;
        for (std::size_t i = 0; i < xs.size();) {
            std::size_t j = i;
            while (j < xs.size() && xs[j].k == xs[i].k) ++j;
            for (std::size_t m = i; m + 1 < j; m += 2) {
                if (!(xs[m + 1].u > xs[m].u)) continue;
                runs.emplace_back(m, m + 1);
                estimate +=
                    dashed ? std::ceil(((xs[m + 1].u - xs[m].u) / period + 2.0) * perCycle) : 1.0;
            }
            i = j;
        }
        if (!(static_cast<double>(out->size()) + estimate <= limit)) return out->clear(), false;
        for (const auto& run : runs) {
            const Crossing& s = xs[run.first];
            const Crossing& f = xs[run.second];
            if (!dashed) {
                out->push_back(HatchSegment{s.p, f.p});
                continue;
            }
            const auto at = [&](double u) {
                if (u == s.u) return s.p;
                if (u == f.u) return f.p;
                return s.p + (u - s.u) * d;
            };
            double r = std::fmod(s.u, period);
            if (r < 0.0) r += period;
            double pos = s.u - r;
            const double cap = std::ceil(((f.u - s.u) / period + 2.0) * perCycle);
            for (double step = 0.0; pos < f.u && step < cap; step += 1.0) {
                const double len = pl.dashes[static_cast<std::size_t>(step) % pl.dashes.size()];
                const double next = pos + std::fabs(len);
                if (len > 0.0) {
                    const double a = std::max(pos, s.u), b = std::min(next, f.u);
                    if (b > a) out->push_back(HatchSegment{at(a), at(b)});
                } else if (len == 0.0 && pos >= s.u) {
                    out->push_back(HatchSegment{at(pos), at(pos)});
                }
                pos = next;
            }
        }
    }
    return true;
}

void HatchEntity(const HatchData& h, const Affine& ocs, const HatchLimits& limits, SourceEntity* e)
{
    const double z = h.elevation;
    for (const HatchLoop& loop : h.loops)
        for (const HatchEdge& edge : loop.edges) BoundaryEdge(edge, z, ocs, e);
    if (!h.solid && h.lines.empty())
        return e->skipped.push_back("HATCH pattern without definition lines");
    std::vector<std::vector<Vec2>> flat;
    std::size_t points = 0;
    for (const HatchLoop& loop : h.loops) {
        flat.emplace_back();
        if (!FlattenLoop(loop, limits.maxPoints - points, &flat.back()))
            return e->skipped.push_back("HATCH boundary too detailed to fill");
        points += flat.back().size();
        if (flat.back().size() < 3) flat.pop_back();
    }
    flat = LoopsForStyle(flat, h.style);
    if (flat.empty()) return e->skipped.push_back("HATCH without an area to fill");
    if (h.solid) {
        FillShape f;
        for (const auto& loop : flat) {
            f.loops.emplace_back();
            f.loops.back().reserve(loop.size());
            for (const Vec2& p : loop) f.loops.back().push_back(At(p, z, ocs));
        }
        e->fills.push_back(std::move(f));
        return;
    }
    std::vector<PatternLine> lines = h.lines;
    // A double hatch of one family crosses it with the same turned a quarter.
    if (h.doubled && lines.size() == 1) {
        PatternLine q = lines.front();
        q.degrees += 90.0;
        q.offset = Vec2{-q.offset.y, q.offset.x};
        lines.push_back(q);
    }
    std::vector<HatchSegment> segments;
    if (!ClipPattern(flat, lines, limits.maxSegments, &segments))
        return e->skipped.push_back(limits.denseReason);
    for (const HatchSegment& s : segments) {
        if (s.a.x == s.b.x && s.a.y == s.b.y) {
            e->dots.push_back(At(s.a, z, ocs));
            continue;
        }
        Piece p;
        p.kind = ElementKind::Line;
        p.start = At(s.a, z, ocs);
        p.end = At(s.b, z, ocs);
        e->pieces.push_back(p);
    }
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/wide_polylines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Chords a full turn of a bulged segment's strip is flattened into: the
// edge then stays within 3e-4 of the radius of the arc.
constexpr int kChordsPerTurn = 128;
// A mitre reaching farther from the corner than this many half widths is
// cut off (a bevel), so that a corner that nearly turns back does not
// spike.
constexpr double kMitreLimit = 4.0;

struct V2 {
    double x = 0.0, y = 0.0;
};

V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }
double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
V2 Left(V2 t) { return {-t.y, t.x}; }

// Where a segment's strip starts or ends: the point on the centreline, the
// direction of travel (a unit vector) and the half width.
struct StripEnd {
    V2 at, along;
    double half = 0.0;
};

struct Strip {
    bool drawn = false;
    StripEnd start, end;
};

// Reverses the loop when it runs clockwise: every loop of the strip then
// winds the same way, and their overlaps fill under the non-zero rule.
void CounterClockwise(std::vector<V2>* loop)
{
    double area = 0.0;
    for (std::size_t i = 0; i < loop->size(); ++i)
        area += Cross((*loop)[i], (*loop)[(i + 1) % loop->size()]);
    if (area < 0.0) std::reverse(loop->begin(), loop->end());
}

// The centreline of segment a -> b sampled with its direction of travel;
// empty when the segment has no length or its bulge no usable centre.
void Centreline(const PolyVertex& a, const PolyVertex& b, std::vector<V2>* at,
                std::vector<V2>* along)
{
    at->clear();
    along->clear();
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double c = std::hypot(dx, dy);
    if (!(c > 0.0) || !std::isfinite(c)) return;
    const double bulge = a.bulge;
    if (bulge == 0.0) {
        const V2 t{dx / c, dy / c};
        *at = {V2{a.x, a.y}, V2{b.x, b.y}};
        *along = {t, t};
        return;
    }
    // The centre as Polyline2dEntity finds it.
    const double off = (1.0 - bulge * bulge) / (4.0 * bulge);
    const V2 centre{(a.x + b.x) / 2.0 - dy * off, (a.y + b.y) / 2.0 + dx * off};
    const double r = std::hypot(a.x - centre.x, a.y - centre.y);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !(r > 0.0) || !std::isfinite(r))
        return;
    const double sweep = 4.0 * std::atan(bulge);
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    const int chords =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * kChordsPerTurn / (2.0 * kPi))));
    const double turn = sweep > 0.0 ? 1.0 : -1.0;
    for (int k = 0; k <= chords; ++k) {
        const double q = start + sweep * k / chords;
        const double cq = std::cos(q), sq = std::sin(q);
        // The ends exactly where the centreline has them.
        if (k == 0)
            at->push_back(V2{a.x, a.y});
        else if (k == chords)
            at->push_back(V2{b.x, b.y});
        else
            at->push_back(V2{centre.x + r * cq, centre.y + r * sq});
        along->push_back(V2{-sq * turn, cq * turn});
    }
}

}  // namespace

void WidePolylineFill(const std::vector<PolyVertex>& v, bool closed, double elevation,
                      const Affine& ocs, SourceEntity* e)
{
    const std::size_t n = v.size();
    if (n < 2) return;
    const std::size_t segments = closed ? n : n - 1;
    bool wide = false;
    for (std::size_t i = 0; i < segments; ++i)
        wide = wide || v[i].startWidth != 0.0 || v[i].endWidth != 0.0;
    if (!wide) return;

    std::vector<std::vector<V2>> loops;
    std::vector<Strip> strips(segments);
    std::vector<V2> at, along;
    for (std::size_t i = 0; i < segments; ++i) {
        const double w0 = std::fabs(v[i].startWidth) / 2.0, w1 = std::fabs(v[i].endWidth) / 2.0;
        if (w0 == 0.0 && w1 == 0.0) continue;
        Centreline(v[i], v[(i + 1) % n], &at, &along);
        if (at.size() < 2) continue;
        const std::size_t last = at.size() - 1;
        // The right side forward, the left side back.
        std::vector<V2> loop;
        loop.reserve(2 * at.size());
        const auto half = [&](std::size_t k) {
            return w0 + (w1 - w0) * static_cast<double>(k) / static_cast<double>(last);
        };
        for (std::size_t k = 0; k <= last; ++k) loop.push_back(at[k] - Left(along[k]) * half(k));
        for (std::size_t k = last + 1; k-- > 0;) loop.push_back(at[k] + Left(along[k]) * half(k));
        CounterClockwise(&loop);
        loops.push_back(std::move(loop));
        strips[i] = Strip{true, StripEnd{at[0], along[0], w0}, StripEnd{at[last], along[last], w1}};
    }
    // Where two strips meet at a corner, the wedge on the outer side.
    const std::size_t joins = closed ? segments : segments - 1;
    for (std::size_t i = 0; i < joins; ++i) {
        const Strip& in = strips[i];
        const Strip& out = strips[(i + 1) % segments];
        if (!in.drawn || !out.drawn) continue;
        const V2 p = in.end.at, tin = in.end.along, tout = out.start.along;
        const double turn = Cross(tin, tout);
        if (turn == 0.0) continue;  // straight on, or back along itself: the ends meet
        // A left turn opens the right side.
        const double side = turn > 0.0 ? -1.0 : 1.0;
        const V2 qi = p + Left(tin) * (side * in.end.half);
        const V2 qo = p + Left(tout) * (side * out.start.half);
        std::vector<V2> wedge{p, qi};
        // The mitre: qi + s tin = qo + u tout.
        const double s = Cross(qo - qi, tout) / turn;
        const V2 m = qi + tin * s;
        const double reach = kMitreLimit * std::max(in.end.half, out.start.half);
        if (s >= 0.0 && std::hypot(m.x - p.x, m.y - p.y) <= reach) wedge.push_back(m);
        wedge.push_back(qo);
        CounterClockwise(&wedge);
        loops.push_back(std::move(wedge));
    }
    if (loops.empty()) return;

    FillShape fill;
    fill.nonzero = true;
    fill.loops.reserve(loops.size());
    for (const std::vector<V2>& loop : loops) {
        fill.loops.emplace_back();
        std::vector<point>& out = fill.loops.back();
        out.reserve(loop.size());
        for (const V2& q : loop) {
            out.push_back(ocs.Apply(point{q.x, q.y, elevation}));
            const point& w = out.back();
            if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
                return e->skipped.push_back(e->type + " width beyond the range of numbers");
        }
    }
    e->fills.push_back(std::move(fill));
}

}  // namespace quillview

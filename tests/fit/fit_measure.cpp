// SPDX-License-Identifier: MIT
#include "fit_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fittest {

using quillfit::Vec2;

namespace {

// Measures how far a fitted path strays from a densely sampled curve, in both directions, and how
// sharply two pieces meet. CurveToPath takes each sample to its nearest piece; PathToCurve takes
// points along each piece to the nearest sampled segment, found through SegmentGrid. Both return
// the largest such distance. Arcs go through AsHostArc first, so what is measured is the arc
// rebuilt from its ends, centre and direction, not the stored sweep.
double SegmentDistance(Vec2 q, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const double len2 = quillfit::Dot(ab, ab);
    const double f = len2 > 0.0 ? std::clamp(quillfit::Dot(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    return quillfit::Distance(q, a + f * ab);
}

// Segments of a polyline in a uniform grid of cells, for nearest-segment
// queries that look at growing rings of cells.
class SegmentGrid {
public:
    // Needs at least one point. With exactly one there are no segments, and Nearest returns
    // infinity.
    explicit SegmentGrid(const std::vector<Vec2>& pts) : pts_(pts)
    {
        double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
        for (const Vec2& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        x0_ = x0;
        y0_ = y0;
        // Square cells sized by the longer side: a curve 256 wide and 100 high gets cells of 2.
        // The tiny floor keeps the size above zero when all points coincide, since Cx and Cy
        // divide by it.
        cell_ = std::max({x1 - x0, y1 - y0, 1e-300}) / kCells;
        cells_.resize(kCells * kCells);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const int ca = Cx(std::min(pts[i].x, pts[i + 1].x)),
                      cb = Cx(std::max(pts[i].x, pts[i + 1].x));
            const int ra = Cy(std::min(pts[i].y, pts[i + 1].y)),
                      rb = Cy(std::max(pts[i].y, pts[i + 1].y));
            // Enters the segment in every cell its bounding box touches. That is more than it
            // crosses, but no cell it passes through is missed.
            for (int c = ca; c <= cb; ++c)
                for (int r = ra; r <= rb; ++r) cells_[r * kCells + c].push_back(i);
        }
    }

    double Nearest(Vec2 q) const
    {
        const int qc = Cx(q.x), qr = Cy(q.y);
        double best = std::numeric_limits<double>::infinity();
        for (int ring = 0; ring <= kCells; ++ring) {
            for (int c = qc - ring; c <= qc + ring; ++c) {
                for (int r = qr - ring; r <= qr + ring; ++r) {
                    // Keeps only the border of the square, as its inside was searched by the
                    // smaller rings.
                    if (std::max(std::abs(c - qc), std::abs(r - qr)) != ring) continue;
                    if (c < 0 || r < 0 || c >= kCells || r >= kCells) continue;
                    for (std::size_t i : cells_[r * kCells + c])
                        best = std::min(best, SegmentDistance(q, pts_[i], pts_[i + 1]));
                }
            }
            // Every segment not yet seen lies at least ring cells away
            // (less the query's offset inside its own cell).
            if (best <= ring * cell_) break;
        }
        return best;
    }

private:
    static constexpr int kCells = 128;
    int Cx(double x) const
    {
        // The largest x comes out as 128 and is pulled back to 127; a query outside the grid
        // starts from the nearest edge cell.
        return std::clamp(static_cast<int>((x - x0_) / cell_), 0, kCells - 1);
    }
    int Cy(double y) const
    {
        return std::clamp(static_cast<int>((y - y0_) / cell_), 0, kCells - 1);
    }

    // A reference, so the points have to outlive the grid.
    const std::vector<Vec2>& pts_;
    double x0_ = 0.0, y0_ = 0.0, cell_ = 1.0;
    std::vector<std::vector<std::size_t>> cells_;
};

constexpr double kTwoPi = 6.283185307179586;

// A piece as the host takes it: start, end, centre and direction only (the
// radius is the start's distance from the centre, the sweep follows from the
// bearings, start == end is a full turn).
struct HostArc {
    Vec2 c;
    double r, a0, sweep;
};

HostArc AsHostArc(const Piece& p)
{
    HostArc h;
    h.c = p.center;
    h.r = quillfit::Distance(p.start, p.center);
    h.a0 = std::atan2(p.start.y - p.center.y, p.start.x - p.center.x);
    const double a1 = std::atan2(p.end.y - p.center.y, p.end.x - p.center.x);
    const bool ccw = p.sweep > 0.0;
    // The difference may be negative where the bearings wrap: from 170 to -170 degrees
    // counter-clockwise gives -340, and one turn added makes 20. Ends that differ by a hair can
    // therefore come out as nearly a full turn.
    double s = ccw ? a1 - h.a0 : h.a0 - a1;
    if (p.start.x == p.end.x && p.start.y == p.end.y) s = kTwoPi;
    while (s <= 0.0) s += kTwoPi;
    h.sweep = ccw ? s : -s;
    return h;
}

Vec2 PointAt(const Piece& p, double f)
{
    if (!p.arc) return p.start + f * (p.end - p.start);
    const HostArc h = AsHostArc(p);
    const double a = h.a0 + f * h.sweep;
    return h.c + h.r * Vec2{std::cos(a), std::sin(a)};
}

double DistanceTo(const Piece& p, Vec2 q)
{
    if (!p.arc) return SegmentDistance(q, p.start, p.end);
    const HostArc h = AsHostArc(p);
    // The angle from the start in the direction of travel. fmod keeps the sign, so a turn is added
    // to negative values before comparing with the sweep; beyond the sweep the nearer end point
    // decides.
    double along = std::atan2(q.y - h.c.y, q.x - h.c.x) - h.a0;
    if (h.sweep < 0.0) along = -along;
    along = std::fmod(along, kTwoPi);
    if (along < 0.0) along += kTwoPi;
    if (along <= std::fabs(h.sweep)) return std::fabs(quillfit::Distance(q, h.c) - h.r);
    return std::min(quillfit::Distance(q, p.start), quillfit::Distance(q, p.end));
}

Vec2 TangentAt(const Piece& p, bool atEnd)
{
    Vec2 t;
    if (!p.arc) {
        t = p.end - p.start;
    } else {
        const Vec2 r = (atEnd ? p.end : p.start) - p.center;
        // The radius turned a quarter turn, to the left for counter-clockwise travel and to the
        // right otherwise.
        t = p.sweep > 0.0 ? Vec2{-r.y, r.x} : Vec2{r.y, -r.x};
    }
    return (1.0 / quillfit::Length(t)) * t;
}

}  // namespace

double CurveToPath(const std::vector<Vec2>& curve, const std::vector<Piece>& pieces)
{
    double worst = 0.0;
    std::size_t near = 0;
    for (const Vec2& c : curve) {
        // The piece nearest the previous sample and its neighbours first;
        // every piece when they are not close.
        double best = std::numeric_limits<double>::infinity();
        // Up to three pieces either side: for near = 10 this looks at 7 to 13.
        const std::size_t from = near >= 3 ? near - 3 : 0, to = std::min(pieces.size(), near + 4);
        for (std::size_t k = from; k < to; ++k) {
            const double d = DistanceTo(pieces[k], c);
            if (d < best) {
                best = d;
                near = k;
            }
        }
        // The nearby pieces give only an upper bound. If that is within the worst so far it cannot
        // change the result, so the full scan is skipped. With no pieces the result is infinity.
        if (!(best <= worst)) {
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                const double d = DistanceTo(pieces[k], c);
                if (d < best) {
                    best = d;
                    near = k;
                }
            }
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// Samples both ends of each piece as well, perPiece + 1 points in all, so perPiece has to be at
// least 1.
double PathToCurve(const std::vector<Piece>& pieces, const std::vector<Vec2>& curve, int perPiece)
{
    const SegmentGrid grid(curve);
    double worst = 0.0;
    for (const Piece& p : pieces)
        for (int j = 0; j <= perPiece; ++j)
            worst = std::max(worst, grid.Nearest(PointAt(p, double(j) / perPiece)));
    return worst;
}

double JoinAngle(const Piece& a, const Piece& b)
{
    const Vec2 ta = TangentAt(a, true), tb = TangentAt(b, false);
    // Gives the unsigned angle from 0 to pi, and stays accurate for nearly smooth joins, where an
    // arc cosine would lose digits.
    return std::atan2(std::fabs(quillfit::Cross(ta, tb)), quillfit::Dot(ta, tb));
}

}  // namespace fittest

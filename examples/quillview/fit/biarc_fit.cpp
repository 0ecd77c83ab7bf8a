// SPDX-License-Identifier: GPL-2.0-or-later
#include "fit/biarc_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillfit {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// A candidate passes when its sampled distance stays below this share of the
// tolerance, which leaves room for what falls between the samples.
constexpr double kAccept = 0.9;
// Samples along each fitted piece for its distance to the curve.
constexpr int kPieceSamples = 16;
constexpr double kInf = std::numeric_limits<double>::infinity();

Vec2 Unit(Vec2 a)
{
    const double l = Length(a);
    return l > 0.0 ? (1.0 / l) * a : Vec2{};
}

double SegmentDistance2(Vec2 q, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a, aq = q - a;
    const double len2 = Dot(ab, ab);
    double f = len2 > 0.0 ? Dot(aq, ab) / len2 : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    const Vec2 d = q - (a + f * ab);
    return Dot(d, d);
}

double SegmentDistance(Vec2 q, Vec2 a, Vec2 b) { return std::sqrt(SegmentDistance2(q, a, b)); }

// The arc from a, leaving it along the unit tangent, that ends at b; a line
// when it bends by less than rounding and bulges by a hundredth of the
// tolerance at most. False for more than a half turn or no length.
bool MakeArc(Vec2 a, Vec2 tangent, Vec2 b, double tolerance, Piece* out)
{
    const Vec2 chord = b - a;
    const double len = Length(chord);
    if (!(len > 0.0)) return false;
    const double cr = Cross(tangent, chord), dt = Dot(tangent, chord);
    if (!(dt >= 0.0)) return false;
    // The tangent makes half the sweep with the chord.
    const double half = std::atan2(std::fabs(cr), dt);
    const double bulge = 0.5 * len * std::tan(0.5 * half);
    *out = Piece{};
    out->start = a;
    out->end = b;
    if (half <= 1e-9 && bulge <= 0.01 * tolerance) return true;
    // The centre lies along the left normal at signed distance r with
    // |chord - r n|^2 = r^2, so r = |chord|^2 / (2 chord.n), chord.n = cross(t, chord).
    const double r = Dot(chord, chord) / (2.0 * cr);
    out->arc = true;
    out->center = a + r * Left(tangent);
    out->radius = Distance(a, out->center);
    out->startAngle = std::atan2(a.y - out->center.y, a.x - out->center.x);
    out->sweep = cr > 0.0 ? 2.0 * half : -2.0 * half;
    return Finite(out->center) && std::isfinite(out->radius) && out->radius > 0.0;
}

Piece Reversed(const Piece& p)
{
    Piece r = p;
    r.start = p.end;
    r.end = p.start;
    if (p.arc) {
        r.startAngle = std::atan2(r.start.y - p.center.y, r.start.x - p.center.x);
        r.sweep = -p.sweep;
    }
    return r;
}

// The biarc from p0 (unit tangent t0) to p1 (t1) whose two arcs have equal
// tangent lengths d: control points q1 = p0 + d t0 and q2 = p1 - d t1 with
// |q2 - q1| = 2 d. With v = p1 - p0 and s = t0 + t1 that is
//   2 (1 - t0.t1) d^2 + 2 (v.s) d - v.v = 0,
// whose positive root is taken in the form that does not cancel. The joint
// is the midpoint of q1 q2. The second arc is built backwards from p1 so
// that both ends carry the curve's tangents exactly.
bool Biarc(Vec2 p0, Vec2 t0, Vec2 p1, Vec2 t1, double tolerance, Piece* a, Piece* b)
{
    const Vec2 v = p1 - p0;
    const double vv = Dot(v, v);
    if (!(vv > 0.0)) return false;
    const double den = 2.0 * (1.0 - Dot(t0, t1));
    const double vs = Dot(v, t0 + t1);
    const double root = std::sqrt(vs * vs + den * vv);
    double d;
    if (vs >= 0.0)
        d = vv / (root + vs);
    else if (den > 0.0)
        d = (root - vs) / den;
    else
        return false;
    if (!(d > 0.0) || !std::isfinite(d)) return false;
    const Vec2 q1 = p0 + d * t0, q2 = p1 - d * t1;
    const Vec2 joint = 0.5 * (q1 + q2);
    Piece back;
    if (!MakeArc(p0, t0, joint, tolerance, a)) return false;
    if (!MakeArc(p1, -1.0 * t1, joint, tolerance, &back)) return false;
    *b = Reversed(back);
    return true;
}

struct Candidate {
    Piece pieces[2];
    int count = 0;
    double deviation = 0.0;
    double tEnd = 0.0;
    Vec2 endPoint, endTangent;
};

class Fitter {
public:
    Fitter(const Curve& curve, double tolerance, const Limits& limits)
        : curve_(curve), tol_(tolerance), limits_(limits)
    {
    }

    FitResult Run();

private:
    Vec2 Point(double t, double lo, double hi)
    {
        Vec2 p, d;
        curve_.Eval(t, lo, hi, &p, &d);
        ++evaluations_;
        return p;
    }

    // The unit tangent at t (point p) on [lo, hi], looking from the left
    // side of t when fromLeft. Where the derivative vanishes or disagrees
    // with a short secant (a cusp), the secant gives the direction.
    Vec2 Tangent(double t, double lo, double hi, bool fromLeft, Vec2* point)
    {
        Vec2 p, d, q, dq;
        curve_.Eval(t, lo, hi, &p, &d);
        const double h = (hi - lo) * 1e-7;
        const double s = fromLeft ? t - h : t + h;
        curve_.Eval(s, lo, hi, &q, &dq);
        evaluations_ += 2;
        if (point != nullptr) *point = p;
        const Vec2 secant = fromLeft ? p - q : q - p;
        if (Length(d) * h >= 0.5 * Length(secant)) return Unit(d);
        return Unit(secant);
    }

    // Distance from q to the polyline of samples, searched first near the
    // segment that was nearest to the previous point.
    double PolylineDistance(Vec2 q, std::size_t* near, double limit)
    {
        const std::size_t segments = samples_.size() - 1;
        const std::size_t from = *near >= 2 ? *near - 2 : 0;
        const std::size_t to = std::min(segments, *near + 8);
        double best = kInf;
        for (std::size_t i = from; i < to; ++i) {
            const double d = SegmentDistance2(q, samples_[i], samples_[i + 1]);
            if (d < best) {
                best = d;
                *near = i;
            }
        }
        if (best <= limit * limit) return std::sqrt(best);
        // A full scan counts against the work budget like the points do.
        evaluations_ += static_cast<long>(segments / 8);
        for (std::size_t i = 0; i < segments; ++i) {
            const double d = SegmentDistance2(q, samples_[i], samples_[i + 1]);
            if (d < best) {
                best = d;
                *near = i;
            }
        }
        return std::sqrt(best);
    }

    // Largest distance between the curve over [a, b] and the pieces, both
    // ways, on samples; anything above limit (or not a number) returns as
    // soon as it is seen.
    double Check(double lo, double hi, double a, double b, Vec2 pa, Vec2 pb, const Piece* pieces,
                 int count, double limit)
    {
        const int n = std::max(32, curve_.Samples(a, b));
        samples_.resize(static_cast<std::size_t>(n) + 1);
        double worst = 0.0;
        // Every fourth sample first: a candidate that strays is usually
        // seen there, before the rest are computed.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i <= n; ++i) {
                if ((i % 4 == 0) != (pass == 0)) continue;
                const Vec2 c = i == 0 ? pa : i == n ? pb : Point(a + (b - a) * i / n, lo, hi);
                samples_[static_cast<std::size_t>(i)] = c;
                double d = kInf;
                for (int k = 0; k < count; ++k) d = std::min(d, DistanceToPiece(pieces[k], c));
                worst = std::max(worst, d);
                if (!(worst <= limit)) return kInf;
            }
        }
        std::size_t near = 0;
        for (int k = 0; k < count; ++k) {
            for (int j = 1; j < kPieceSamples; ++j) {
                const Vec2 q = PointOnPiece(pieces[k], static_cast<double>(j) / kPieceSamples);
                worst = std::max(worst, PolylineDistance(q, &near, limit));
                if (!(worst <= limit)) return kInf;
            }
        }
        return worst;
    }

    // The biarc from (t, p, tangent) to the curve at end; false when there
    // is none or it strays beyond the tolerance.
    bool Try(double lo, double hi, double t, Vec2 p, Vec2 tangent, double end, Vec2 segEnd,
             Vec2 segEndTangent, Candidate* c)
    {
        if (end >= hi) {
            c->endPoint = segEnd;
            c->endTangent = segEndTangent;
        } else {
            c->endTangent = Tangent(end, lo, hi, true, &c->endPoint);
        }
        c->tEnd = end;
        c->count = 2;
        // A try counts against the work budget even when no biarc exists,
        // so that every search loop ends within it.
        ++evaluations_;
        if (!Biarc(p, tangent, c->endPoint, c->endTangent, tol_, &c->pieces[0], &c->pieces[1]))
            return false;
        c->deviation = Check(lo, hi, t, end, p, c->endPoint, c->pieces, 2, kAccept * tol_);
        return c->deviation <= kAccept * tol_;
    }

    bool OverBudget() const
    {
        return evaluations_ > limits_.maxEvaluations || pieces_.size() + 2 > limits_.maxPieces;
    }

    bool FitSegment(double lo, double hi, Vec2 start, Vec2 end);
    void Merge();

    const Curve& curve_;
    double tol_;
    Limits limits_;
    std::vector<Vec2> samples_;
    std::vector<Piece> pieces_;
    double deviation_ = 0.0;
    double mergeShift_ = 0.0;  // how far a merged arc may stand from the arcs it replaced
    long evaluations_ = 0;
};

bool Fitter::FitSegment(double lo, double hi, Vec2 start, Vec2 end)
{
    Vec2 ignored;
    Vec2 tangent = Tangent(lo, lo, hi, false, &ignored);
    const Vec2 endTangent = Tangent(hi, lo, hi, true, &ignored);
    const double minSpan = (hi - lo) * 1e-9;
    double t = lo;
    Vec2 p = start;
    double step = hi - lo;
    while (t < hi) {
        if (OverBudget()) return false;
        Candidate best, cand;
        double good = t, bad;
        double trial = step >= hi - t ? hi : t + step;
        if (Try(lo, hi, t, p, tangent, trial, end, endTangent, &cand)) {
            best = cand;
            good = trial;
            bad = kInf;
            // Grow while it fits.
            while (good < hi) {
                trial = 2.0 * (good - t) >= hi - t ? hi : t + 2.0 * (good - t);
                if (!(trial > good)) break;
                if (!Try(lo, hi, t, p, tangent, trial, end, endTangent, &cand)) {
                    bad = trial;
                    break;
                }
                best = cand;
                good = trial;
                if (OverBudget()) return false;
            }
        } else {
            bad = trial;
            // Shrink until it fits.
            bool found = false;
            while (bad - t > minSpan) {
                trial = t + 0.5 * (bad - t);
                // Far from zero the halving can round back onto either end.
                if (!(trial > t && trial < bad)) break;
                if (Try(lo, hi, t, p, tangent, trial, end, endTangent, &cand)) {
                    best = cand;
                    good = trial;
                    found = true;
                    break;
                }
                bad = trial;
                if (OverBudget()) return false;
            }
            if (!found) {
                // Nothing fits however short: a cusp of the curve as seen in
                // x-y. A short straight piece across it, if that is close.
                trial = std::min(hi, t + std::max(minSpan, 2.0 * (bad - t)));
                if (trial >= hi) {
                    cand.endPoint = end;
                    cand.endTangent = endTangent;
                } else {
                    cand.endTangent = Tangent(trial, lo, hi, true, &cand.endPoint);
                }
                cand.count = 1;
                cand.tEnd = trial;
                cand.pieces[0] = Piece{};
                cand.pieces[0].start = p;
                cand.pieces[0].end = cand.endPoint;
                if (!(Distance(p, cand.endPoint) > 0.0)) return false;
                cand.deviation =
                    Check(lo, hi, t, trial, p, cand.endPoint, cand.pieces, 1, kAccept * tol_);
                if (!(cand.deviation <= kAccept * tol_)) return false;
                best = cand;
                good = trial;
                bad = kInf;
            }
        }
        // Narrow the gap between the longest span known to fit and the
        // shortest known not to.
        for (int k = 0; k < 4 && bad < kInf && best.count == 2; ++k) {
            trial = good + 0.5 * (bad - good);
            if (!(trial > good && trial < bad)) break;
            if (Try(lo, hi, t, p, tangent, trial, end, endTangent, &cand)) {
                best = cand;
                good = trial;
            } else {
                bad = trial;
            }
        }
        for (int k = 0; k < best.count; ++k) {
            Piece piece = best.pieces[k];
            piece.t0 = t;
            piece.t1 = best.tEnd;
            pieces_.push_back(piece);
        }
        deviation_ = std::max(deviation_, best.deviation);
        step = best.tEnd - t;
        t = best.tEnd;
        p = best.endPoint;
        tangent = best.endTangent;
    }
    return true;
}

// Joins neighbours that are one line or one circle: collinear lines, arcs of
// one centre and radius (to a hundredth of the tolerance and to rounding).
void Fitter::Merge()
{
    std::vector<Piece> out;
    for (const Piece& q : pieces_) {
        if (!out.empty()) {
            Piece& p = out.back();
            if (!p.arc && !q.arc) {
                const Vec2 a = Unit(p.end - p.start), b = Unit(q.end - q.start);
                if (std::fabs(Cross(a, b)) <= 1e-12 && Dot(a, b) > 0.0 &&
                    SegmentDistance(p.end, p.start, q.end) <= 0.01 * tol_) {
                    p.end = q.end;
                    p.t1 = q.t1;
                    continue;
                }
            } else if (p.arc && q.arc && (p.sweep > 0.0) == (q.sweep > 0.0)) {
                const double shift = Distance(p.center, q.center) + std::fabs(p.radius - q.radius);
                if (shift <= std::min(1e-9 * p.radius, 0.01 * tol_) &&
                    std::fabs(p.sweep + q.sweep) <= kTwoPi + 1e-9) {
                    p.sweep = std::clamp(p.sweep + q.sweep, -kTwoPi, kTwoPi);
                    p.end = q.end;
                    p.t1 = q.t1;
                    mergeShift_ = std::max(mergeShift_, shift);
                    continue;
                }
            }
        }
        out.push_back(q);
    }
    pieces_.swap(out);
}

FitResult Fitter::Run()
{
    FitResult result;
    if (!(tol_ > 0.0) || !std::isfinite(tol_)) {
        result.reason = Reason::BadTolerance;
        return result;
    }
    const std::vector<double> breaks = curve_.Breaks();
    const double scale = curve_.Scale();
    const double same = std::min(1e-10 * scale, 0.01 * tol_);
    const std::size_t last = breaks.size() - 1;
    const Vec2 first = Point(breaks[0], breaks[0], breaks[1]);
    Vec2 finish = Point(breaks[last], breaks[last - 1], breaks[last]);
    if (!Finite(first) || !Finite(finish)) {
        result.reason = Reason::NotFinite;
        return result;
    }
    // Ends that meet to rounding are made to meet exactly.
    const bool closed = Distance(first, finish) <= same;
    if (closed) finish = first;
    Vec2 p = first;
    for (std::size_t i = 0; i < last; ++i) {
        const double lo = breaks[i], hi = breaks[i + 1];
        Vec2 q = i + 1 == last ? finish : Point(hi, lo, hi);
        if (!Finite(q)) {
            result.reason = Reason::NotFinite;
            return result;
        }
        bool ok;
        if (Distance(p, q) <= same) {
            // A loop between two breaks: two parts, so that no biarc has
            // coincident ends. Split at the middle, or where a curve that
            // passes through its ends there (a figure-eight crossing itself)
            // stands farthest from them.
            double mid = lo + 0.5 * (hi - lo);
            Vec2 m = Point(mid, lo, hi);
            if (!(Distance(p, m) > same)) {
                const int n = std::max(32, curve_.Samples(lo, hi));
                double farthest = 0.0;
                for (int k = 1; k < n; ++k) {
                    const double s = lo + (hi - lo) * k / n;
                    const Vec2 c = Point(s, lo, hi);
                    const double d = Distance(p, c);
                    if (d > farthest) {
                        farthest = d;
                        mid = s;
                        m = c;
                    }
                }
            }
            // A dot: nothing to draw; the path goes on from where it is.
            if (!(Distance(p, m) > same)) continue;
            ok = FitSegment(lo, mid, p, m) && FitSegment(mid, hi, m, q);
        } else {
            ok = FitSegment(lo, hi, p, q);
        }
        if (!ok) {
            result.reason = Reason::ToleranceNotReached;
            return result;
        }
        p = q;
    }
    // Every stretch a dot: the curve is a point as far as the numbers go.
    if (pieces_.empty()) {
        result.reason = Reason::Point;
        return result;
    }
    // A closing stretch too short to draw was passed over: the path still
    // closes (the move is within rounding of the curve's size).
    if (closed) pieces_.back().end = first;
    Merge();
    for (const Piece& piece : pieces_) {
        if (!Finite(piece.start) || !Finite(piece.end) || !Finite(piece.center) ||
            !std::isfinite(piece.radius)) {
            result.reason = Reason::NotFinite;
            return result;
        }
    }
    result.pieces = std::move(pieces_);
    result.deviation = deviation_ + mergeShift_;
    return result;
}

}  // namespace

double DistanceToPiece(const Piece& piece, Vec2 q)
{
    if (!piece.arc) return SegmentDistance(q, piece.start, piece.end);
    const Vec2 r = q - piece.center;
    if (std::fabs(piece.sweep) <= kPi) {
        // Up to a half turn, r is within the sweep when it lies on the inner
        // side of both end radii.
        const double s = piece.sweep > 0.0 ? 1.0 : -1.0;
        if (s * Cross(piece.start - piece.center, r) >= 0.0 &&
            s * Cross(r, piece.end - piece.center) >= 0.0)
            return std::fabs(Length(r) - piece.radius);
        return std::min(Distance(q, piece.start), Distance(q, piece.end));
    }
    const double bearing = std::atan2(r.y, r.x);
    double along = piece.sweep > 0.0 ? bearing - piece.startAngle : piece.startAngle - bearing;
    along = std::fmod(along, kTwoPi);
    if (along < 0.0) along += kTwoPi;
    if (along <= std::fabs(piece.sweep)) return std::fabs(Length(r) - piece.radius);
    return std::min(Distance(q, piece.start), Distance(q, piece.end));
}

Vec2 PointOnPiece(const Piece& piece, double f)
{
    if (f <= 0.0) return piece.start;
    if (f >= 1.0) return piece.end;
    if (!piece.arc) return piece.start + f * (piece.end - piece.start);
    const double a = piece.startAngle + f * piece.sweep;
    return piece.center + piece.radius * Vec2{std::cos(a), std::sin(a)};
}

FitResult FitCurve(const Curve& curve, double tolerance, const Limits& limits)
{
    return Fitter(curve, tolerance, limits).Run();
}

}  // namespace quillfit

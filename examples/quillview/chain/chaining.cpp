// SPDX-License-Identifier: GPL-2.0-or-later
#include "chain/chaining.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace quillview {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool Finite(const point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The join test: Euclidean distance within the tolerance.
bool Near(const point& a, const point& b, double tol)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= tol;
}

std::uint64_t Bits(double v)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// What must be equal besides the ends for two elements to chain: the
// colour and the line weight, so that a group draws in one of each.
std::uint64_t KeyOf(const Element& e)
{
    return static_cast<std::uint64_t>(e.weight) << 32 | e.color;
}

// One end of every element (its start or its end) in a hash grid of square
// cells keyed by (cell x, cell y, colour).
//
// Where a match can lie. The join test passes only within 1.5 reach of p on
// each axis, its rounding included, the reach being the tolerance or, if
// larger, 2^-537 (closer than that the squares in the test underflow to
// zero). A cell is the power of two above 4 reach, so a coordinate's cell
// is floor(v / cell) with no rounding (but underflow, which moves the
// quotient by less than 2^-1074), and a match is in p's cell or in the
// neighbour on the side of p's half of it: two cells an axis, four in all,
// whatever the coordinate. From 2^62 cells out, doubles are 2^10 cells apart
// and only the same coordinate can match: there a coordinate is keyed by
// its bits, one cell, so no cell number leaves the range of std::int64_t.
//
// What a lookup costs. The points of one colour that are bitwise equal are
// one place, which lists its elements in index order and keeps the first
// unused one at hand: copies at one spot are one entry, tested once a
// lookup, and a used element is stepped over once. A cell lists its places
// by their last element, the highest first; places with no element left
// come off the end of the list as a lookup passes, and one left inside it
// is passed over at a comparison. A lookup thus tests the places of four
// cells, and building the grid compares each point with the places of its
// cell: O(1) expected a point while a cell holds a bounded number of
// distinct points, however many elements share each (distinct points
// crowded within a few tolerances of each other are each tested). A point
// or a query with a coordinate that is not finite never passes the join
// test, so it is left out of the grid; a tolerance that is negative or not
// a number joins nothing.
class PointGrid {
public:
    PointGrid(const std::vector<Element>& elements, bool starts, double tol) : tol_(tol)
    {
        joins_ = tol >= 0.0;
        // A tolerance the grid cannot scale to (a cell that is not finite)
        // puts every point in one cell.
        const double least = 4.0 * std::max(tol, 0x1p-537);
        int exponent = 1024;
        if (joins_ && std::isfinite(least)) std::frexp(least, &exponent);
        single_ = exponent >= 1024;
        perCell_ = single_ ? 0.0 : std::ldexp(1.0, -exponent);  // exact: 1 / a power of two

        const std::size_t n = elements.size();
        placeOf_.assign(n, kNone);
        nextOf_.assign(n, kNone);
        std::size_t buckets = 16;
        while (buckets < n) buckets *= 2;
        mask_ = buckets - 1;
        begin_.assign(buckets, 0);
        end_.assign(buckets, 0);
        if (!joins_) return;

        // Room in places_ for each bucket's points.
        std::vector<std::size_t> bucketOf(n, kNone);
        for (std::size_t i = 0; i < n; ++i) {
            const point& p = starts ? elements[i].start : elements[i].end;
            if (!Finite(p)) continue;
            bucketOf[i] = BucketOf(p, KeyOf(elements[i]));
            ++end_[bucketOf[i]];
        }
        std::size_t total = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            begin_[b] = total;
            total += end_[b];
            end_[b] = begin_[b];
        }
        // Left uninitialised: only the places made are written, and read.
        places_.reset(new Place[total]);

        // Then the points from the last to the first: one bitwise equal to a
        // place of its bucket goes at the head of that place's list, so that
        // each list runs in index order; any other point makes a place.
        for (std::size_t i = n; i-- > 0;) {
            if (bucketOf[i] == kNone) continue;
            const Place place{starts ? elements[i].start : elements[i].end, KeyOf(elements[i]), i};
            const std::size_t b = bucketOf[i];
            std::size_t k = begin_[b];
            while (k < end_[b] && !Same(places_[k], place)) ++k;
            if (k == end_[b]) {
                places_[end_[b]++] = place;
            } else {
                nextOf_[i] = places_[k].first;
                places_[k].first = i;
            }
            placeOf_[i] = k;
        }
    }

    // The lowest unused index whose point lies within the tolerance of p and
    // whose element has the given key (KeyOf); kNone if none.
    std::size_t Find(const point& p, std::uint64_t color)
    {
        if (!joins_ || !Finite(p)) return kNone;
        const AxisCells xs = Cells(p.x), ys = Cells(p.y);
        // The join test proper, with the window in x that chaining has
        // always applied before it (it decides only at the last bit).
        const double xlo = p.x - tol_, xhi = p.x + tol_;
        std::size_t best = kNone;
        std::size_t seen[4];
        int probed = 0;
        for (int a = 0; a < xs.count; ++a) {
            for (int b = 0; b < ys.count; ++b) {
                const std::size_t bucket = Bucket(xs.key[a], ys.key[b], color);
                // Two probed cells may share a bucket: scan it once.
                if (std::find(seen, seen + probed, bucket) != seen + probed) continue;
                seen[probed++] = bucket;
                // Places with no element left at the end of the list leave it.
                std::size_t& end = end_[bucket];
                while (end > begin_[bucket] && places_[end - 1].first == kNone) --end;
                examined_ += end - begin_[bucket];
                for (std::size_t s = begin_[bucket]; s < end; ++s) {
                    const Place& e = places_[s];
                    if (e.first < best && e.color == color && e.p.x >= xlo && e.p.x <= xhi &&
                        Near(e.p, p, tol_))
                        best = e.first;
                }
            }
        }
        return best;
    }

    // Marks element i used: its place's first unused element moves on past
    // the used ones.
    void Remove(std::size_t i)
    {
        const std::size_t k = placeOf_[i];
        if (k == kNone) return;
        placeOf_[i] = kNone;
        Place& place = places_[k];
        while (place.first != kNone && placeOf_[place.first] == kNone) {
            place.first = nextOf_[place.first];
            ++examined_;
        }
    }

    // The places the lookups tested and the used elements stepped over.
    std::size_t examined() const { return examined_; }

private:
    struct Place {
        point p;
        std::uint64_t color;  // KeyOf its elements
        std::size_t first;    // the lowest unused element, kNone once none is
    };

    // The cells on one axis a match of a coordinate can lie in, its own first.
    struct AxisCells {
        std::uint64_t key[2];
        int count;
    };

    static bool Same(const Place& a, const Place& b)
    {
        return Bits(a.p.x) == Bits(b.p.x) && Bits(a.p.y) == Bits(b.p.y) &&
               Bits(a.p.z) == Bits(b.p.z) && a.color == b.color;
    }

    AxisCells Cells(double v) const
    {
        if (single_) return {{0, 0}, 1};
        const double u = v * perCell_;
        if (!(std::fabs(u) < 0x1p62)) return {{Bits(v), 0}, 1};
        const double c = std::floor(u);
        const auto k = static_cast<std::int64_t>(c);
        const std::int64_t other = u - c < 0.5 ? k - 1 : k + 1;
        return {{static_cast<std::uint64_t>(k), static_cast<std::uint64_t>(other)}, 2};
    }

    std::size_t Bucket(std::uint64_t cx, std::uint64_t cy, std::uint64_t color) const
    {
        std::uint64_t h = cx * 0x9E3779B97F4A7C15ull;
        h ^= cy * 0xC2B2AE3D27D4EB4Full;
        h ^= color * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & mask_;
    }

    // The bucket of a point's own cell.
    std::size_t BucketOf(const point& p, std::uint64_t color) const
    {
        return Bucket(Cells(p.x).key[0], Cells(p.y).key[0], color);
    }

    double tol_;
    bool joins_ = false;
    bool single_ = false;
    double perCell_ = 0.0;  // one over the cell width
    std::size_t mask_ = 0;
    std::vector<std::size_t> begin_, end_;  // each bucket's places in places_
    std::unique_ptr<Place[]> places_;
    std::vector<std::size_t> placeOf_;  // element -> its place, kNone once used
    std::vector<std::size_t> nextOf_;   // element -> the next of its place, kNone at the end
    std::size_t examined_ = 0;
};

}  // namespace

double ChainTolerance(double extent) { return std::max(extent * 1e-6, 1e-12); }

std::vector<std::vector<std::size_t>> ChainElements(const std::vector<Element>& elements,
                                                    double tolerance, ChainWork* work)
{
    PointGrid starts(elements, true, tolerance), ends(elements, false, tolerance);
    std::vector<bool> used(elements.size(), false);
    std::size_t lookups = 0;
    const auto take = [&](std::size_t j) {
        used[j] = true;
        starts.Remove(j);
        ends.Remove(j);
    };
    std::vector<std::vector<std::size_t>> chains;
    std::vector<std::size_t> forward, backward;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (used[i]) continue;
        take(i);
        const std::uint64_t color = KeyOf(elements[i]);
        forward.assign(1, i);
        for (;;) {
            ++lookups;
            const std::size_t j = starts.Find(elements[forward.back()].end, color);
            if (j == kNone) break;
            take(j);
            forward.push_back(j);
        }
        backward.clear();
        for (;;) {
            ++lookups;
            const std::size_t front = backward.empty() ? i : backward.back();
            const std::size_t j = ends.Find(elements[front].start, color);
            if (j == kNone) break;
            take(j);
            backward.push_back(j);
        }
        std::vector<std::size_t> chain;
        chain.reserve(backward.size() + forward.size());
        chain.insert(chain.end(), backward.rbegin(), backward.rend());
        chain.insert(chain.end(), forward.begin(), forward.end());
        chains.push_back(std::move(chain));
    }
    if (work != nullptr) {
        work->lookups = lookups;
        work->examined = starts.examined() + ends.examined();
    }
    return chains;
}

}  // namespace quillview

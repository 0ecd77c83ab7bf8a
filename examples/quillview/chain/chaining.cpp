// SPDX-License-Identifier: GPL-2.0-or-later
#include "chain/chaining.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quillview {

namespace {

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

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
}

// floor(u) for |u| < 2^63, without a call into the C library.
double FloorBelow63(double u)
{
    const double t = static_cast<double>(static_cast<std::int64_t>(u));
    return t > u ? t - 1.0 : t;
}

// Square cells of the plane, and the cells where a point's matches can lie.
//
// The join test passes only within 1.5 reach of p on each axis, its
// rounding included, the reach being the tolerance or, if larger, 2^-537
// (closer than that the squares in the test underflow to zero). A cell is
// the power of two above 4 reach, and the cells are offset by half a cell:
// a coordinate's cell is floor(v / cell + 1/2), so that coordinates on a
// lattice of the cell width (whole numbers, as many drawings have) lie in
// the middle of their cells, not on a border. The quotient is exact (but
// for underflow) and each step rounds monotonically, so a match lies in p's
// cell or in the neighbour on the side of p's half of it, and in that
// neighbour only if p's coordinate less (or plus) two reach, as rounded,
// falls in it: every coordinate within 1.5 reach lies between those two
// values, so their cells bound its cell. From 2^62 cells out, doubles are
// 2^10 cells apart and only the same coordinate can match: there a
// coordinate is keyed by its bits, one cell, so no cell number leaves the
// range of std::int64_t. A tolerance the cells cannot scale to (a cell that
// is not finite) puts every point in one cell.
class Cells {
public:
    explicit Cells(double tol) : tol_(tol), joins_(tol >= 0.0)
    {
        const double reach = std::max(tol, 0x1p-537);
        const double least = 4.0 * reach;
        int exponent = 1024;
        if (joins_ && std::isfinite(least)) std::frexp(least, &exponent);
        single_ = exponent >= 1024;
        perCell_ = single_ ? 0.0 : std::ldexp(1.0, -exponent);  // exact: 1 / a power of two
        twoReach_ = 2.0 * reach;
    }

    double tol() const { return tol_; }
    // False for a tolerance that is negative or not a number: nothing joins.
    bool joins() const { return joins_; }

    // The cells on one axis a match of a coordinate can lie in, its own first.
    struct Axis {
        std::uint64_t key[2];
        int count;
    };

    // A coordinate's own cell.
    std::uint64_t Own(double v) const { return Around(v).key[0]; }

    Axis Around(double v) const
    {
        if (single_) return {{0, 0}, 1};
        const double u = v * perCell_;
        if (!(std::fabs(u) < 0x1p62)) return {{Bits(v), 0}, 1};
        const double c = FloorBelow63(u + 0.5);
        const auto k = static_cast<std::int64_t>(c);
        const bool below = (u + 0.5) - c < 0.5;
        // Where v less or plus two reach falls: below 2^62 cells a floor
        // compared with k; beyond (or not finite) the neighbour is probed.
        const double w = (below ? v - twoReach_ : v + twoReach_) * perCell_;
        const bool reaches = !(std::fabs(w) < 0x1p62) ||
                             (below ? FloorBelow63(w + 0.5) < c : FloorBelow63(w + 0.5) > c);
        if (!reaches) return {{static_cast<std::uint64_t>(k), 0}, 1};
        const std::int64_t other = below ? k - 1 : k + 1;
        return {{static_cast<std::uint64_t>(k), static_cast<std::uint64_t>(other)}, 2};
    }

private:
    double tol_;
    bool joins_;
    bool single_ = false;
    double perCell_ = 0.0;  // one over the cell width
    double twoReach_ = 0.0;
};

// One end of every element (its start or its end) as places: the points of
// one key that are bitwise equal are one place, numbered in the order of
// their lowest element, which lists its elements in index order and keeps
// the first unused one at hand. Copies at one spot are thus one place,
// tested once a lookup, and a used element is stepped over once. The places
// are also indexed by cell (a hash of cell x, cell y and key) for the
// lookups of where a point's matches lie. A point with a coordinate that is
// not finite never passes the join test, so it is left out.
template <class Index>
class Side {
public:
    static constexpr Index kNone = std::numeric_limits<Index>::max();

    Side(const std::vector<Element>& elements, bool starts, const Cells& cells) : cells_(cells)
    {
        const std::size_t n = elements.size();
        placeOf_.assign(n, kNone);
        next_.assign(n, kNone);
        if (!cells.joins()) return;
        MakePlaces(elements, starts);
        IndexPlaces();
    }

    // The buckets a lookup about p scans: those of the cells where its
    // matches can lie, each once.
    struct Probes {
        std::size_t bucket[4];
        int count = 0;
    };

    Probes ProbesOf(const point& p, std::uint64_t key) const
    {
        Probes probes;
        if (entries_.empty() || !Finite(p)) return probes;
        const Cells::Axis xs = cells_.Around(p.x), ys = cells_.Around(p.y);
        for (int a = 0; a < xs.count; ++a) {
            for (int b = 0; b < ys.count; ++b) {
                const std::size_t bucket = Bucket(xs.key[a], ys.key[b], key);
                // Two probed cells may share a bucket: scan it once.
                if (std::find(probes.bucket, probes.bucket + probes.count, bucket) ==
                    probes.bucket + probes.count)
                    probes.bucket[probes.count++] = bucket;
            }
        }
        return probes;
    }

    // Calls f(place) for every place of the probed buckets within the
    // tolerance of p whose key is the given one; returns the places tested.
    template <class F>
    std::size_t Scan(const Probes& probes, const point& p, std::uint64_t key, F f) const
    {
        // The join test proper, with the window in x that chaining has
        // always applied before it (it decides only at the last bit).
        const double tol = cells_.tol();
        const double xlo = p.x - tol, xhi = p.x + tol;
        std::size_t tested = 0;
        for (int k = 0; k < probes.count; ++k) {
            const Index begin = bucketBegin_[probes.bucket[k]];
            const Index end = bucketBegin_[probes.bucket[k] + 1];
            tested += end - begin;
            for (Index s = begin; s < end; ++s) {
                const Entry& e = entries_[s];
                if (e.key == key && e.p.x >= xlo && e.p.x <= xhi && Near(e.p, p, tol)) f(e.place);
            }
        }
        return tested;
    }

    template <class F>
    std::size_t ForEachNear(const point& p, std::uint64_t key, F f) const
    {
        return Scan(ProbesOf(p, key), p, key, f);
    }

    // Prefetches of what a lookup reads: first its buckets' bounds, then,
    // once those have arrived, the buckets' first entries.
    void PrefetchBounds(const Probes& probes) const
    {
        for (int k = 0; k < probes.count; ++k) __builtin_prefetch(&bucketBegin_[probes.bucket[k]]);
    }
    void PrefetchEntries(const Probes& probes) const
    {
        for (int k = 0; k < probes.count; ++k)
            __builtin_prefetch(entries_.data() + bucketBegin_[probes.bucket[k]]);
    }

    // The lowest unused element of a place, kNone once none is.
    Index First(Index place) const { return first_[place]; }

    // Marks element i used: its place's first unused element moves on past
    // the used ones. Returns the used elements stepped over.
    std::size_t Remove(std::size_t i)
    {
        const Index k = placeOf_[i];
        if (k == kNone) return 0;
        placeOf_[i] = kNone;
        Index& first = first_[k];
        std::size_t stepped = 0;
        while (first != kNone && placeOf_[first] == kNone) {
            first = next_[first];
            ++stepped;
        }
        return stepped;
    }

private:
    struct Place {
        point p;
        std::uint64_t key;  // KeyOf its elements
    };
    struct Entry {
        point p;
        std::uint64_t key;
        Index place;
    };

    static std::uint64_t HashOf(const point& p, std::uint64_t key)
    {
        std::uint64_t h = Bits(p.x) * 0x9E3779B97F4A7C15ull;
        h ^= Bits(p.y) * 0xC2B2AE3D27D4EB4Full;
        h ^= Bits(p.z) * 0x27D4EB2F165667C5ull;
        h ^= key * 0x165667B19E3779F9ull;
        return Mix(h);
    }

    // Places in the order of their lowest element, each element listed
    // after the ones before it at its place.
    void MakePlaces(const std::vector<Element>& elements, bool starts)
    {
        const std::size_t n = elements.size();
        std::size_t slots = 16;
        while (slots < 2 * n) slots *= 2;
        const std::size_t mask = slots - 1;
        std::vector<Index> table(slots, kNone);  // place numbers by hash, open addressing
        std::vector<Index> last;                 // each place's last element so far
        const auto pointOf = [&](std::size_t i) -> const point& {
            return starts ? elements[i].start : elements[i].end;
        };
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                const std::size_t j = i + kAhead;
                __builtin_prefetch(&table[HashOf(pointOf(j), KeyOf(elements[j])) & mask]);
            }
            const point& p = pointOf(i);
            if (!Finite(p)) continue;
            const std::uint64_t key = KeyOf(elements[i]);
            std::size_t s = HashOf(p, key) & mask;
            for (;; s = (s + 1) & mask) {
                const Index k = table[s];
                if (k == kNone) {
                    table[s] = static_cast<Index>(places_.size());
                    placeOf_[i] = static_cast<Index>(places_.size());
                    places_.push_back(Place{p, key});
                    first_.push_back(static_cast<Index>(i));
                    last.push_back(static_cast<Index>(i));
                    break;
                }
                const Place& q = places_[k];
                if (Bits(q.p.x) == Bits(p.x) && Bits(q.p.y) == Bits(p.y) &&
                    Bits(q.p.z) == Bits(p.z) && q.key == key) {
                    placeOf_[i] = k;
                    next_[last[k]] = static_cast<Index>(i);
                    last[k] = static_cast<Index>(i);
                    break;
                }
            }
        }
    }

    // The places by the bucket of their own cell, each bucket's in place
    // order.
    void IndexPlaces()
    {
        const std::size_t count = places_.size();
        std::size_t buckets = 16;
        while (buckets < count) buckets *= 2;
        mask_ = buckets - 1;
        std::vector<Index> bucketOf(count);
        bucketBegin_.assign(buckets + 1, 0);
        for (std::size_t k = 0; k < count; ++k) {
            const point& p = places_[k].p;
            bucketOf[k] =
                static_cast<Index>(Bucket(cells_.Own(p.x), cells_.Own(p.y), places_[k].key));
            ++bucketBegin_[bucketOf[k] + 1];
        }
        for (std::size_t b = 0; b < buckets; ++b) bucketBegin_[b + 1] += bucketBegin_[b];
        std::vector<Index> fill(bucketBegin_.begin(), bucketBegin_.end() - 1);
        entries_.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            entries_[fill[bucketOf[k]]++] =
                Entry{places_[k].p, places_[k].key, static_cast<Index>(k)};
        std::vector<Place>().swap(places_);
    }

    std::size_t Bucket(std::uint64_t cx, std::uint64_t cy, std::uint64_t key) const
    {
        std::uint64_t h = cx * 0x9E3779B97F4A7C15ull;
        h ^= cy * 0xC2B2AE3D27D4EB4Full;
        h ^= key * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(Mix(h)) & mask_;
    }

    const Cells& cells_;
    std::vector<Place> places_;       // while the places are made
    std::vector<Index> placeOf_;      // element -> its place, kNone once used
    std::vector<Index> next_;         // element -> the next of its place, kNone at the end
    std::vector<Index> first_;        // place -> its lowest unused element
    std::vector<Index> bucketBegin_;  // each bucket's entries in entries_
    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
};

// Where each element's lookup will search: the places of the other side
// near its end (for the chain after it) or its start (before it). They are
// found in one pass in index order, before any chain is walked: those
// lookups do not wait on each other, so the memory system overlaps them,
// and the walk then reads each element's list where the element's index
// puts it. An element with more places near it than a list holds (distinct
// points crowded within the tolerance) is looked up again as it is walked.
template <class Index>
class Candidates {
public:
    static constexpr Index kNone = Side<Index>::kNone;

    Candidates(const std::vector<Element>& elements, bool atEnds, const Side<Index>& other)
        : elements_(elements), atEnds_(atEnds), other_(other)
    {
        const std::size_t n = elements.size();
        begin_.reserve(n + 1);
        begin_.push_back(0);
        places_.reserve(n);
        // The lookups run a few elements behind their prefetches: bounds 16
        // elements ahead, entries 8 ahead, so that each lookup finds its
        // buckets in the cache instead of waiting on memory for each.
        constexpr std::size_t kBounds = 16, kEntries = 8;
        typename Side<Index>::Probes ahead[kBounds];
        const auto probe = [&](std::size_t j) {
            ahead[j % kBounds] = other.ProbesOf(PointOf(elements[j]), KeyOf(elements[j]));
            other.PrefetchBounds(ahead[j % kBounds]);
        };
        for (std::size_t j = 0; j < std::min(n, kBounds); ++j) probe(j);
        Index found[kListed + 1];
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kEntries < n) other.PrefetchEntries(ahead[(i + kEntries) % kBounds]);
            const typename Side<Index>::Probes probes = ahead[i % kBounds];
            if (i + kBounds < n) probe(i + kBounds);
            std::size_t count = 0;
            other.Scan(probes, PointOf(elements[i]), KeyOf(elements[i]), [&](Index k) {
                if (count <= kListed) found[count] = k;
                ++count;
            });
            if (count > kListed) {
                places_.push_back(kNone);  // looked up as it is walked
            } else {
                places_.insert(places_.end(), found, found + count);
            }
            begin_.push_back(static_cast<Index>(places_.size()));
        }
    }

    // The lowest unused element of the other side near element i's point
    // (whose key is `key`); *examined counts the places tested.
    Index Find(std::size_t i, std::uint64_t key, std::size_t* examined) const
    {
        Index best = kNone;
        const Index* p = places_.data() + begin_[i];
        const Index* end = places_.data() + begin_[i + 1];
        if (p != end && *p == kNone) {
            *examined += other_.ForEachNear(PointOf(elements_[i]), key, [&](Index k) {
                best = std::min(best, other_.First(k));
            });
            return best;
        }
        *examined += static_cast<std::size_t>(end - p);
        for (; p != end; ++p) best = std::min(best, other_.First(*p));
        return best;
    }

private:
    static constexpr std::size_t kListed = 6;

    const point& PointOf(const Element& e) const { return atEnds_ ? e.end : e.start; }

    const std::vector<Element>& elements_;
    bool atEnds_;
    const Side<Index>& other_;
    std::vector<Index> begin_;   // each element's list in places_
    std::vector<Index> places_;  // or kNone alone: looked up as walked
};

template <class Index>
std::vector<std::vector<std::size_t>> Chain(const std::vector<Element>& elements, double tolerance,
                                            ChainWork* work)
{
    constexpr Index kNone = Side<Index>::kNone;
    const Cells cells(tolerance);
    Side<Index> starts(elements, true, cells), ends(elements, false, cells);
    const Candidates<Index> after(elements, true, starts), before(elements, false, ends);
    std::vector<bool> used(elements.size(), false);
    std::size_t lookups = 0, examined = 0;
    const auto take = [&](std::size_t j) {
        used[j] = true;
        examined += starts.Remove(j);
        examined += ends.Remove(j);
    };
    std::vector<std::vector<std::size_t>> chains;
    std::vector<std::size_t> forward, backward;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (used[i]) continue;
        take(i);
        const std::uint64_t key = KeyOf(elements[i]);
        forward.assign(1, i);
        for (;;) {
            ++lookups;
            const Index j = after.Find(forward.back(), key, &examined);
            if (j == kNone) break;
            take(j);
            forward.push_back(j);
        }
        backward.clear();
        for (;;) {
            ++lookups;
            const std::size_t front = backward.empty() ? i : backward.back();
            const Index j = before.Find(front, key, &examined);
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
        work->examined = examined;
    }
    return chains;
}

}  // namespace

double ChainTolerance(double extent) { return std::max(extent * 1e-6, 1e-12); }

std::vector<std::vector<std::size_t>> ChainElements(const std::vector<Element>& elements,
                                                    double tolerance, ChainWork* work)
{
    // Indices of 32 bits where they suffice (the largest value marks none):
    // half the memory of the lists, and of the walk's reads.
    if (elements.size() < std::numeric_limits<std::uint32_t>::max())
        return Chain<std::uint32_t>(elements, tolerance, work);
    return Chain<std::size_t>(elements, tolerance, work);
}

}  // namespace quillview

// SPDX-License-Identifier: GPL-2.0-or-later
#include "chain/chaining.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// One end of every element (its start or its end) in a hash grid of square
// cells keyed by (cell x, cell y, colour). A point within the tolerance of p
// has |dx| and |dy| below 2 tol whatever the rounding of the distance, and
// the cell of a coordinate is monotonic in it, so the cells of p - 2 tol and
// p + 2 tol bound every cell a match can lie in; with cells 4 tol wide that
// is at most two cells an axis. A cell's points that are used are taken out,
// so a query scans only the live points of at most four cells: O(1)
// expected whatever the layout. A point or a query with a coordinate that is
// not finite never passes the join test, so it is left out of the grid.
class PointGrid {
public:
    PointGrid(const std::vector<Element>& elements, bool starts, double tol)
        : elements_(elements), starts_(starts), tol_(tol)
    {
        const double cell = 4.0 * tol;
        // A tolerance the grid cannot scale to (not positive, or so large
        // that a cell is not finite) puts every point in one cell.
        single_ = !(cell > 0.0) || !std::isfinite(cell);
        cell_ = single_ ? 0.0 : cell;

        const std::size_t n = elements.size();
        std::size_t buckets = 16;
        while (buckets < n) buckets *= 2;
        mask_ = buckets - 1;
        begin_.assign(buckets + 1, 0);
        std::vector<std::size_t> bucketOf(n, kNone);
        for (std::size_t i = 0; i < n; ++i) {
            const point& p = End(i);
            if (!Finite(p)) continue;
            bucketOf[i] = Bucket(Cell(p.x), Cell(p.y), elements[i].color);
            ++begin_[bucketOf[i] + 1];
        }
        for (std::size_t b = 0; b < buckets; ++b) begin_[b + 1] += begin_[b];
        end_.assign(begin_.begin(), begin_.end() - 1);
        entries_.resize(begin_[buckets]);
        slot_.assign(n, kNone);
        for (std::size_t i = 0; i < n; ++i) {
            if (bucketOf[i] == kNone) continue;
            const std::size_t s = end_[bucketOf[i]]++;
            entries_[s] = Entry{End(i), i, elements[i].color};
            slot_[i] = s;
        }
        bucket_.swap(bucketOf);
    }

    // The lowest unused index whose point lies within the tolerance of p and
    // whose element has the given colour; kNone if none.
    std::size_t Find(const point& p, std::uint32_t color) const
    {
        if (!Finite(p)) return kNone;
        const std::int64_t x0 = Cell(p.x - 2.0 * tol_), x1 = Cell(p.x + 2.0 * tol_);
        const std::int64_t y0 = Cell(p.y - 2.0 * tol_), y1 = Cell(p.y + 2.0 * tol_);
        // The join test proper, with the window in x that chaining has
        // always applied before it (it decides only at the last bit).
        const double xlo = p.x - tol_, xhi = p.x + tol_;
        std::size_t best = kNone;
        std::size_t seen[4];
        int probed = 0;
        for (std::int64_t cx = x0; cx <= x1; ++cx) {
            for (std::int64_t cy = y0; cy <= y1; ++cy) {
                const std::size_t b = Bucket(cx, cy, color);
                // Two probed cells may share a bucket: scan it once.
                bool again = false;
                for (int k = 0; k < probed && k < 4; ++k) again = again || seen[k] == b;
                if (again) continue;
                if (probed < 4) seen[probed] = b;
                ++probed;
                for (std::size_t s = begin_[b]; s < end_[b]; ++s) {
                    const Entry& e = entries_[s];
                    if (e.index < best && e.color == color && e.p.x >= xlo && e.p.x <= xhi &&
                        Near(e.p, p, tol_))
                        best = e.index;
                }
            }
        }
        return best;
    }

    // Takes element i's point out of its cell.
    void Remove(std::size_t i)
    {
        const std::size_t s = slot_[i];
        if (s == kNone) return;
        const std::size_t last = --end_[bucket_[i]];
        entries_[s] = entries_[last];
        slot_[entries_[s].index] = s;
        slot_[i] = kNone;
    }

private:
    struct Entry {
        point p;
        std::size_t index;
        std::uint32_t color;
    };

    const point& End(std::size_t i) const
    {
        return starts_ ? elements_[i].start : elements_[i].end;
    }

    // Clamped far inside the range of std::int64_t, so that the loops over
    // neighbouring cells cannot overflow.
    std::int64_t Cell(double v) const
    {
        if (single_) return 0;
        constexpr double kLimit = 4611686018427387904.0;  // 2^62
        const double q = std::floor(v / cell_);
        if (!(q < kLimit)) return static_cast<std::int64_t>(kLimit);
        if (!(q > -kLimit)) return -static_cast<std::int64_t>(kLimit);
        return static_cast<std::int64_t>(q);
    }

    std::size_t Bucket(std::int64_t cx, std::int64_t cy, std::uint32_t color) const
    {
        std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
        h ^= static_cast<std::uint64_t>(color) * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & mask_;
    }

    const std::vector<Element>& elements_;
    bool starts_;
    double tol_;
    bool single_ = false;
    double cell_ = 0.0;  // the cell width
    std::size_t mask_ = 0;
    std::vector<std::size_t> begin_, end_;  // each bucket's slice of entries_
    std::vector<Entry> entries_;
    std::vector<std::size_t> slot_;    // element -> its entry, kNone once used
    std::vector<std::size_t> bucket_;  // element -> its bucket
};

}  // namespace

double ChainTolerance(double extent) { return std::max(extent * 1e-6, 1e-12); }

std::vector<std::vector<std::size_t>> ChainElements(const std::vector<Element>& elements,
                                                    double tolerance)
{
    PointGrid starts(elements, true, tolerance), ends(elements, false, tolerance);
    std::vector<bool> used(elements.size(), false);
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
        const std::uint32_t color = elements[i].color;
        forward.assign(1, i);
        for (;;) {
            const std::size_t j = starts.Find(elements[forward.back()].end, color);
            if (j == kNone) break;
            take(j);
            forward.push_back(j);
        }
        backward.clear();
        for (;;) {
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
    return chains;
}

}  // namespace quillview

/*
 * Grows chains greedily from two indexes sorted by x, one of start points and one of end points.
 * Each chain begins at the lowest unused element, extends forward from its end until no start
 * fits, then backward from its beginning. The used flags are shared by all searches and keep an
 * element from being taken twice.
 */
#include "chaining.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace quillview {

namespace {

// Points sorted by x; a query scans the slice within the tolerance in x.
class PointIndex {
public:
    PointIndex(const std::vector<Element>& elements, bool starts)
    {
        entries_.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            entries_.push_back({starts ? elements[i].start : elements[i].end, i});
        // The order among equal x values does not matter, since Find picks by element index.
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.p.x < b.p.x; });
    }

    // The lowest unused index whose point lies within tol of p and whose
    // element has the given colour; npos if none.
    std::size_t Find(const point& p, double tol, std::uint32_t color,
                     const std::vector<Element>& elements, const std::vector<bool>& used) const
    {
        // Jumps to the first entry that can match: for p.x = 10 and tol = 0.001 the scan covers
        // 9.999 to 10.001.
        auto lo = std::lower_bound(entries_.begin(), entries_.end(), p.x - tol,
                                   [](const Entry& e, double x) { return e.p.x < x; });
        // The largest possible index, so the first match always compares lower.
        std::size_t best = kNone;
        for (auto it = lo; it != entries_.end() && it->p.x <= p.x + tol; ++it) {
            if (used[it->index] || elements[it->index].color != color) continue;
            const double dx = it->p.x - p.x, dy = it->p.y - p.y, dz = it->p.z - p.z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) <= tol && it->index < best) best = it->index;
        }
        return best;
    }

    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

private:
    struct Entry {
        point p;
        std::size_t index;
    };
    std::vector<Entry> entries_;
};

}  // namespace

double ChainTolerance(double extent)
{
    // An extent of 120 gives 0.00012; an extent of 0 gives the floor, 1e-12.
    return std::max(extent * 1e-6, 1e-12);
}

std::vector<std::vector<std::size_t>> ChainElements(const std::vector<Element>& elements,
                                                    double tolerance)
{
    const PointIndex starts(elements, true), ends(elements, false);
    std::vector<bool> used(elements.size(), false);
    std::vector<std::vector<std::size_t>> chains;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (used[i]) continue;
        // Marked before the searches, or a full circle, whose end is its own start, would be
        // chained to itself.
        used[i] = true;
        const std::uint32_t color = elements[i].color;
        std::deque<std::size_t> chain{i};
        for (;;) {
            const std::size_t j =
                starts.Find(elements[chain.back()].end, tolerance, color, elements, used);
            if (j == PointIndex::kNone) break;
            used[j] = true;
            chain.push_back(j);
        }
        // After a closed loop this finds none of its members again, as the forward pass has
        // already marked them used.
        for (;;) {
            const std::size_t j =
                ends.Find(elements[chain.front()].start, tolerance, color, elements, used);
            if (j == PointIndex::kNone) break;
            used[j] = true;
            chain.push_front(j);
        }
        chains.emplace_back(chain.begin(), chain.end());
    }
    return chains;
}

}  // namespace quillview

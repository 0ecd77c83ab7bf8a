// SPDX-License-Identifier: MIT
// Chaining compared with drawings whose groups are known and with the
// straightforward scan it replaces (every point sorted by x, each query
// walking the points within the tolerance in x).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <random>

#include "chain/chaining.h"

namespace {

using quillview::ChainElements;
using quillview::Element;
using quillview::ElementKind;
using Chains = std::vector<std::vector<std::size_t>>;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The reference: same join rule, a linear scan of the points sorted by x.
std::size_t ReferenceFind(const std::vector<Element>& els, bool starts, const point& p, double tol,
                          std::uint32_t color, const std::vector<bool>& used)
{
    std::size_t best = kNone;
    for (std::size_t i = 0; i < els.size(); ++i) {
        const point& q = starts ? els[i].start : els[i].end;
        if (!(q.x >= p.x - tol && q.x <= p.x + tol)) continue;
        if (used[i] || els[i].color != color) continue;
        const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= tol && i < best) best = i;
    }
    return best;
}

Chains ReferenceChains(const std::vector<Element>& els, double tol)
{
    std::vector<bool> used(els.size(), false);
    Chains chains;
    for (std::size_t i = 0; i < els.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        std::deque<std::size_t> chain{i};
        for (;;) {
            const std::size_t j =
                ReferenceFind(els, true, els[chain.back()].end, tol, els[i].color, used);
            if (j == kNone) break;
            used[j] = true;
            chain.push_back(j);
        }
        for (;;) {
            const std::size_t j =
                ReferenceFind(els, false, els[chain.front()].start, tol, els[i].color, used);
            if (j == kNone) break;
            used[j] = true;
            chain.push_front(j);
        }
        chains.emplace_back(chain.begin(), chain.end());
    }
    return chains;
}

Element Line(double x1, double y1, double x2, double y2, std::uint32_t color = 1)
{
    Element e;
    e.kind = ElementKind::Line;
    e.start = point{x1, y1, 0.0};
    e.end = point{x2, y2, 0.0};
    e.color = color;
    return e;
}

// A closed slot: bottom line, right half circle, top line, left half circle.
void AddSlot(std::vector<Element>* els, double x, double y, double length, double r)
{
    els->push_back(Line(x, y - r, x + length, y - r));
    Element right;
    right.kind = ElementKind::Arc;
    right.start = point{x + length, y - r, 0.0};
    right.end = point{x + length, y + r, 0.0};
    right.center = point{x + length, y, 0.0};
    right.radius = r;
    right.color = 1;
    els->push_back(right);
    els->push_back(Line(x + length, y + r, x, y + r));
    Element left = right;
    left.start = point{x, y + r, 0.0};
    left.end = point{x, y - r, 0.0};
    left.center = point{x, y, 0.0};
    els->push_back(left);
}

TEST(Chaining, SlotsOnAGridAreOneGroupEach)
{
    // Slots whose ends share x with every slot of the column above and below
    // and y with every slot of the row: the layout that crowds an index by x.
    std::vector<Element> els;
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 30; ++col) AddSlot(&els, col * 10.0, row * 10.0, 6.0, 2.0);
    // Shuffled element by element, so joins are found across the whole list.
    std::vector<std::size_t> perm(els.size());
    for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = i;
    std::shuffle(perm.begin(), perm.end(), std::mt19937(7));
    std::vector<Element> shuffled;
    for (std::size_t i : perm) shuffled.push_back(els[i]);

    const double tol = quillview::ChainTolerance(300.0);
    const Chains chains = ChainElements(shuffled, tol);
    ASSERT_EQ(chains.size(), 900u);
    for (const auto& chain : chains) {
        ASSERT_EQ(chain.size(), 4u);
        // The four pieces of one slot, each following the one before.
        const std::size_t slot = perm[chain[0]] / 4;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(perm[chain[k]] / 4, slot);
            const Element& a = shuffled[chain[k]];
            const Element& b = shuffled[chain[(k + 1) % 4]];
            EXPECT_EQ(a.end.x, b.start.x);
            EXPECT_EQ(a.end.y, b.start.y);
        }
    }
    EXPECT_EQ(chains, ReferenceChains(shuffled, tol));
}

TEST(Chaining, SegmentsOnOneVerticalLine)
{
    // Every point has x = 5: unit segments up the line in a scrambled order,
    // with a gap after every tenth, and a second colour on the same points.
    std::vector<Element> els;
    for (int k = 0; k < 400; ++k) {
        const int y = k + k / 10;  // gap before 10, 20, ...
        els.push_back(Line(5.0, y, 5.0, y + 1.0, k % 3 == 0 ? 2u : 1u));
    }
    std::shuffle(els.begin(), els.end(), std::mt19937(11));
    const double tol = 1e-6;
    const Chains chains = ChainElements(els, tol);
    EXPECT_EQ(chains, ReferenceChains(els, tol));
    std::size_t total = 0;
    for (const auto& chain : chains) {
        total += chain.size();
        for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
            EXPECT_EQ(els[chain[k]].end.y, els[chain[k + 1]].start.y);
            EXPECT_EQ(els[chain[k]].color, els[chain[k + 1]].color);
        }
    }
    EXPECT_EQ(total, els.size());
}

TEST(Chaining, EndsAtTheToleranceJoinAndJustBeyondDoNot)
{
    // A chain of lines whose ends miss by exactly the tolerance, by the next
    // double above it, and by the tolerance along a diagonal; the cells of
    // the index fall anywhere between them.
    const double tol = 1e-3;
    const double above = std::nextafter(tol, 1.0);
    const double d = tol / std::sqrt(2.0);
    struct Case {
        double gapX, gapY;
        bool joins;
    } cases[] = {{tol, 0.0, true},     {0.0, tol, true}, {-tol, 0.0, true}, {above, 0.0, false},
                 {0.0, -above, false}, {d, d, true},     {0.0, 0.0, true},  {2 * tol, 0, false}};
    for (const double base : {0.0, 0.0037, 123.4561, -98765.4321, 1e7 + 0.5}) {
        for (const Case& c : cases) {
            const std::vector<Element> els = {Line(base - 1.0, base, base, base),
                                              Line(base + c.gapX, base + c.gapY, base + 1.0, base)};
            const Chains chains = ChainElements(els, tol);
            EXPECT_EQ(chains, ReferenceChains(els, tol)) << base << " " << c.gapX << " " << c.gapY;
            // Whether the gap, as the join test computes it, is within tol.
            const double dx = els[1].start.x - els[0].end.x, dy = els[1].start.y - els[0].end.y;
            const bool within = std::sqrt(dx * dx + dy * dy) <= tol;
            EXPECT_EQ(chains.size() == 1, within) << base << " " << c.gapX << " " << c.gapY;
            if (base == 0.0) {
                EXPECT_EQ(within, c.joins) << c.gapX << " " << c.gapY;
            }
        }
    }
}

TEST(Chaining, MatchesTheScanOnCrowdedRandomDrawings)
{
    // Ends snapped to a coarse lattice and jittered by up to twice the
    // tolerance: many candidates per point, some just inside and some just
    // outside, branches where the lowest index must win, two colours.
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        const double tol = round % 2 == 0 ? 1e-4 : 0.25;
        std::uniform_int_distribution<int> lattice(0, 6 + round % 5);
        std::uniform_real_distribution<double> jitter(-2.0 * tol, 2.0 * tol);
        std::uniform_int_distribution<int> coin(0, 3);
        std::vector<Element> els;
        for (int k = 0; k < 150; ++k) {
            auto pt = [&]() {
                double x = lattice(rng), y = lattice(rng);
                if (coin(rng) == 0) x += jitter(rng);
                if (coin(rng) == 0) y += jitter(rng);
                return point{x, y, coin(rng) == 0 ? jitter(rng) : 0.0};
            };
            Element e = Line(0, 0, 0, 0, coin(rng) == 0 ? 2u : 1u);
            e.start = pt();
            e.end = pt();
            els.push_back(e);
        }
        EXPECT_EQ(ChainElements(els, tol), ReferenceChains(els, tol)) << "round " << round;
    }
}

// Many distinct points within the tolerance of one another (more than a
// lookup's prepared list holds, so those lookups search again as the
// chains are walked), beside points on a lattice of whole numbers, which lie
// in the middle of their cells, and points just off it, near a cell's
// border.
TEST(Chaining, CrowdsAndLatticePointsMatchTheScan)
{
    std::mt19937 rng(17);
    const double tol = 1e-3;
    for (const int crowd : {3, 7, 40}) {
        std::uniform_int_distribution<int> pick(0, crowd - 1), coin(0, 2);
        std::vector<point> spots;
        for (int k = 0; k < crowd; ++k) {
            const double a = 6.283185307179586 * k / crowd;
            spots.push_back(
                point{5.0 + 0.25 * tol * std::cos(a), 5.0 + 0.25 * tol * std::sin(a), 0});
        }
        for (int k = 0; k < 8; ++k) {
            spots.push_back(point{static_cast<double>(k), 3.0, 0.0});
            spots.push_back(point{std::nextafter(static_cast<double>(k), 0.0), 3.0, 0.0});
            spots.push_back(point{k + 0.5 * tol, 3.0 - 0.5 * tol, 0.0});
        }
        std::uniform_int_distribution<std::size_t> any(0, spots.size() - 1);
        std::vector<Element> els;
        for (int k = 0; k < 300; ++k) {
            Element e = Line(0, 0, 0, 0, coin(rng) == 0 ? 2u : 1u);
            e.start = coin(rng) == 0 ? spots[static_cast<std::size_t>(pick(rng))] : spots[any(rng)];
            e.end = coin(rng) == 0 ? spots[static_cast<std::size_t>(pick(rng))] : spots[any(rng)];
            els.push_back(e);
        }
        quillview::ChainWork work;
        EXPECT_EQ(ChainElements(els, tol, &work), ReferenceChains(els, tol)) << crowd;
        EXPECT_LE(work.lookups, 3 * els.size()) << crowd;
    }
}

TEST(Chaining, PointsThatAreNotFiniteAndToleranceExtremes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Element> els = {Line(0, 0, 1, 0),          Line(1, 0, nan, 0),
                                Line(nan, 0, 2, 0),        Line(2, 0, inf, 5),
                                Line(inf, 5, 3, 3),        Line(3, 3, 1e308, -1e308),
                                Line(1e308, -1e308, 0, 0), Line(-1e308, 1e300, 7, 7)};
    for (const double tol : {1e-12, 1.0, 1e300, 1e308, inf, 0.0, nan}) {
        EXPECT_EQ(ChainElements(els, tol), ReferenceChains(els, tol)) << tol;
    }
    EXPECT_TRUE(ChainElements({}, 1.0).empty());
}

// Element lists with a coordinate far out on one axis: around each value v,
// lines that end at v and lines that start at v, at the doubles either side
// of it and two doubles up, with their other ends near the origin. The scan
// is the reference: neighbours join as the join test says, however large v
// is, and however small (where their squares underflow, below any
// tolerance).
TEST(Chaining, CoordinatesFarOutJoinAsTheScanJoinsThem)
{
    const double big = std::numeric_limits<double>::max();
    std::vector<double> values = {big, -big, std::nextafter(big, 0.0), 0x1p62, 0x1p63, 0x1p64};
    for (int e = -1074; e <= 1023; e += 7) {
        values.push_back(std::ldexp(1.0, e));
        values.push_back(-std::ldexp(1.5, e - 1));
        values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    }
    const double tolerances[] = {quillview::ChainTolerance(big),
                                 quillview::ChainTolerance(0.0),
                                 0.25,
                                 0.3,
                                 1e-3,
                                 1e-200,
                                 0.0};
    std::size_t joined = 0, apart = 0;
    for (const double tol : tolerances) {
        for (const double v : values) {
            const double up = std::nextafter(v, big), down = std::nextafter(v, -big);
            const double up2 = std::nextafter(up, big);
            for (const bool alongX : {true, false}) {
                const auto at = [&](double c, double other) {
                    return alongX ? point{c, other, 0.0} : point{other, c, 0.0};
                };
                std::vector<Element> els;
                const auto add = [&](point a, point b) {
                    Element e = Line(0, 0, 0, 0);
                    e.start = a;
                    e.end = b;
                    els.push_back(e);
                };
                add(at(1.0, 0.0), at(v, 0.0));
                add(at(up, 0.0), at(2.0, 0.0));
                add(at(v, 0.0), at(3.0, 0.0));
                add(at(down, 0.0), at(4.0, 0.0));
                add(at(5.0, 0.0), at(up2, 0.0));
                add(at(v, 0.0), at(v, 0.0));
                const Chains chains = ChainElements(els, tol);
                ASSERT_EQ(chains, ReferenceChains(els, tol)) << tol << " " << v << " " << alongX;
                // The first line's end and the next double's start, judged by
                // the join test itself (with its window in x).
                const double gap = up - v;
                const bool within = std::sqrt(gap * gap) <= tol && (!alongX || up <= v + tol);
                const auto first = std::find(chains[0].begin(), chains[0].end(), 0u);
                const bool together = first + 1 < chains[0].end() && first[1] == 1u;
                EXPECT_EQ(together, within) << tol << " " << v << " " << alongX;
                (within ? joined : apart) += 1;
            }
        }
    }
    // The values cover both sides: neighbours within the tolerance and not.
    EXPECT_GT(joined, 0u);
    EXPECT_GT(apart, 0u);
}

TEST(Chaining, ALineToTheLargestDoubleIsOneChain)
{
    // As quillview chains a drawing whose only entity is such a line: the
    // tolerance a millionth of the extent, so that the end plus twice the
    // tolerance is not finite.
    const double big = std::numeric_limits<double>::max();
    const double tol = quillview::ChainTolerance(big);
    struct Case {
        Element line;
        const char* name;
    } cases[] = {{Line(0, 0, 0, big), "to y max"},
                 {Line(-big, 0, 0, 0), "from x min"},
                 {Line(big, -big, -big, big), "corner to corner"}};
    for (const Case& c : cases) {
        quillview::ChainWork work;
        EXPECT_EQ(ChainElements({c.line}, tol, &work), Chains{{0}}) << c.name;
        EXPECT_EQ(work.lookups, 2u) << c.name;
        EXPECT_LE(work.examined, 8u) << c.name;
    }
    // A closed square on the corners of the plane, at that tolerance and at
    // the floor quillview uses when the extent is not finite.
    const std::vector<Element> square = {Line(-big, -big, big, -big), Line(big, -big, big, big),
                                         Line(big, big, -big, big), Line(-big, big, -big, -big)};
    for (const double t : {tol, quillview::ChainTolerance(0.0)}) {
        EXPECT_EQ(ChainElements(square, t), (Chains{{0, 1, 2, 3}})) << t;
    }
}

// n copies of a piece, all at one place: a lookup tests each place (the
// points bitwise equal in one colour) once, so the work is a bounded
// multiple of the elements however many copies share a point.
TEST(Chaining, CopiesAtOnePlaceCostWorkInProportionToTheirNumber)
{
    struct Layout {
        const char* name;
        std::vector<Element> piece;
        int colors;          // copy k has colour 1 + k % colors
        bool pieceMajor;     // every copy's first piece, then every copy's second, ...
        std::size_t groups;  // chains expected: 0 for one a copy
    };
    const auto square = [](double s) {
        return std::vector<Element>{Line(0, 0, s, 0), Line(s, 0, s, s), Line(s, s, 0, s),
                                    Line(0, s, 0, 0)};
    };
    const Layout layouts[] = {
        {"closed square", square(1.0), 1, false, 1},
        {"closed square, piece by piece", square(1.0), 1, true, 1},
        {"closed square in two colours", square(1.0), 2, false, 2},
        {"open corner", {Line(0, 0, 1, 0), Line(1, 0, 1, 1)}, 1, false, 0},
        {"open corner, second piece first", {Line(1, 0, 1, 1), Line(0, 0, 1, 0)}, 1, true, 0},
        {"line and its reverse", {Line(0, 0, 1, 0), Line(1, 0, 0, 0)}, 1, false, 1},
        // Smaller than the tolerance: every corner is near every other.
        {"square within the tolerance", square(1e-9), 1, false, 1},
    };
    const double tol = quillview::ChainTolerance(1.0);
    for (const Layout& layout : layouts) {
        for (const std::size_t copies : {1000u, 10000u, 100000u}) {
            const std::size_t pieces = layout.piece.size();
            std::vector<Element> els(pieces * copies);
            for (std::size_t k = 0; k < copies; ++k) {
                for (std::size_t j = 0; j < pieces; ++j) {
                    Element e = layout.piece[j];
                    e.color = 1 + static_cast<std::uint32_t>(k % layout.colors);
                    els[layout.pieceMajor ? j * copies + k : k * pieces + j] = e;
                }
            }
            quillview::ChainWork work;
            const Chains chains = ChainElements(els, tol, &work);
            const std::string what = std::string(layout.name) + ", " + std::to_string(copies);
            EXPECT_EQ(chains.size(), layout.groups > 0 ? layout.groups : copies) << what;
            std::vector<bool> seen(els.size(), false);
            for (const auto& chain : chains) {
                for (std::size_t k = 0; k < chain.size(); ++k) {
                    ASSERT_FALSE(seen[chain[k]]) << what;
                    seen[chain[k]] = true;
                    if (k + 1 < chain.size()) {
                        const Element& a = els[chain[k]];
                        const Element& b = els[chain[k + 1]];
                        EXPECT_TRUE(a.end.x == b.start.x && a.end.y == b.start.y) << what;
                        EXPECT_EQ(a.color, b.color) << what;
                    }
                }
            }
            EXPECT_EQ(std::count(seen.begin(), seen.end(), true),
                      static_cast<std::ptrdiff_t>(els.size()))
                << what;
            if (copies == 1000) {
                EXPECT_EQ(chains, ReferenceChains(els, tol)) << what;
            }
            // Each element is looked for from both ends of its chain at most,
            // and a lookup tests a handful of places.
            EXPECT_LE(work.lookups, 3 * els.size()) << what;
            EXPECT_LE(work.examined, 8 * els.size()) << what;
        }
    }
}

// Points far out, each at a coordinate of its own: the cells there are the
// coordinates themselves, not one cell for everything beyond the range.
TEST(Chaining, DistinctPointsFarOutAreNotOneCrowd)
{
    const std::size_t n = 20000;
    std::vector<Element> els;
    for (std::size_t k = 0; k < n; ++k) {
        const double x = 0x1p200 * static_cast<double>(k + 1);
        els.push_back(Line(x, 1e300, x + 0x1p200, 1e300));
    }
    std::shuffle(els.begin(), els.end(), std::mt19937(5));
    quillview::ChainWork work;
    const Chains chains = ChainElements(els, quillview::ChainTolerance(0.0), &work);
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0].size(), n);
    for (std::size_t k = 0; k + 1 < n; ++k)
        EXPECT_EQ(els[chains[0][k]].end.x, els[chains[0][k + 1]].start.x);
    EXPECT_LE(work.examined, 8 * n);
}

}  // namespace

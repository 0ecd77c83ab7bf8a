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

}  // namespace

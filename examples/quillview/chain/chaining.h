// SPDX-License-Identifier: GPL-2.0-or-later
// Chains a layer's elements into curve groups: an element joins a chain when
// its start meets the chain's end (or its end the chain's start) within the
// tolerance and it has the chain's colour and line weight. Elements keep
// their direction.
#pragma once

#include <cstddef>
#include <vector>

#include "entities/drawing.h"

namespace quillview {

// The work of one chaining, counted for tests of how it grows.
struct ChainWork {
    std::size_t lookups = 0;   // searches for an element to join
    std::size_t examined = 0;  // places (bitwise equal points) tested, used ones stepped over
};

// Each chain lists element indices in path order; chains come in the order
// of their lowest element index, and every element is in exactly one chain.
// Work, when given, receives what the chaining did.
std::vector<std::vector<std::size_t>> ChainElements(const std::vector<Element>& elements,
                                                    double tolerance, ChainWork* work = nullptr);

// The joining tolerance for a drawing whose box has the given extent: a
// millionth of it (coordinates written with six or more significant digits
// still meet), and never below a tiny absolute floor.
double ChainTolerance(double extent);

}  // namespace quillview

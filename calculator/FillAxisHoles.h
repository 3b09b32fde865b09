// Hole filling of the axis/solid intersection.
#pragma once

#include <cstdint>
#include <vector>

#include "Point.h"

// Applies the FillHoleFlags bits to the sorted stretches [s0, e0, s1, e1, ...] in place, in
// this order: bit 1 sets the first value to the domain start, bit 4 the last value to the
// domain end, bit 2 keeps only the first and the last value. An empty list stays empty.
void FillAxisHoles(std::vector<double>& intervals, const Point<double, 2>& domain, std::uint32_t flags);

// Agreement of two probe lines: the test behind the consensus of the axis/solid intersection.
#pragma once

#include <vector>

#include "LineHit.h"

// True when a and b have the same length and, position by position, the same entering flag and
// parameters at most tolerance apart (|a[i].t - b[i].t| <= tolerance). Two empty lists agree; a
// NaN parameter agrees with nothing.
bool SameIntersections(const std::vector<LineHit>& a, const std::vector<LineHit>& b, double tolerance);

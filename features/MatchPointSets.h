#pragma once
#include "IwTA.h"
#include "IwVector3d.h"

// True when the point sets `a` and `b` can be paired one to one so that every pair
// lies within `tolerance` (a length) of each other. The order of the points within a
// set does not matter; two empty sets match, sets of different sizes never do.
//
// Greedy, not an optimal assignment: both sets are sorted by x, and each point of `a`
// in that order takes the nearest unused point of `b` inside its x window
// [x - tolerance, x + tolerance] (the first in sorted order on a tie). Points closer
// to each other than the tolerance allows between distinct points of a set may so be
// paired wrongly and the answer be false although a pairing exists.
//
// Degenerate input: a point with a NaN coordinate matches nothing; a NaN or negative
// tolerance matches no point, so only two empty sets match then.
bool MatchPointSets(const IwTA<IwVector3d>& a, const IwTA<IwVector3d>& b, double tolerance);

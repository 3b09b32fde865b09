// Step r3 of the polyline calculation: the profile grid of a piece set.
#pragma once

#include "HyperbolicPieceSet.h"
#include "ProfileGrid.h"

// Appends the slices x_i = i * step + a <= b of the set's domain [a, b] to grid (both callers
// pass an empty grid) with the smallest and largest distance from the axis over the pieces
// covering each slice (closed intervals). Outside the solid an uncovered slice has
// rmin = kNoPieceRadius and rmax = 0; inside it rmin = 0. b < a gives no slice. The step must be
// positive and finite and the slice count within the int range (the calculator checks both).
void CalculateGrid(const HyperbolicPieceSet& set, double step, ProfileGrid& grid);

// Steps r3a (slices, squared starting values) and r3b (squared minima and maxima over pieces).
void InitGridAndProcessPieces(const HyperbolicPieceSet& set, double step, ProfileGrid& grid);

// Step r3c: replaces every rmin, then every rmax value by its square root, in place.
void DistanceSqrt(ProfileGrid& grid);

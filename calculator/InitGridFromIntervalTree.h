// The squared profile grid of a piece set through the interval tree: a second way to the
// values of steps r3a and r3b of the grid.
#pragma once

#include "HyperbolicPieceSet.h"
#include "ProfileGrid.h"

// Builds an interval tree over the set's domain [a, b] and pieces (timer
// "r3a_InitIntervalTree"), then appends the slices x_i = i * step + a <= b to grid (timer
// "r3b_ProcessPieces") with, at each slice, the tree's minimal and maximal squared distance
// over the pieces covering it; rmin is 0 where the axis point lies inside the solid. The values
// stay squared. An uncovered slice outside the solid holds (kNoPieceRadiusSquared, 0); b < a
// gives no slice. The step must be positive and finite and the slice count within the int
// range. The values equal those of a scan of all pieces at every slice, except where a slice
// lies exactly on a cell boundary of the tree at a piece's end (the tree's cell arithmetic does
// not look for such a piece there).
void InitGridFromIntervalTree(const HyperbolicPieceSet& set, double step, ProfileGrid& grid);

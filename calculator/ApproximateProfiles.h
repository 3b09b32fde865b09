// Runs the cubic fit once per profile on one shared sample cache seeded with the grid.
#pragma once

#include <functional>
#include <vector>

#include "CubicPiece.h"
#include "Point.h"
#include "ProfileGrid.h"

// Replaces *minPieces by the fit of the minimal radius and *maxPieces by that of the maximal
// radius over [a, b]; the grid's slices seed the cache, and the second fit reuses every sample
// of the first. Where there is no material both projections give noMaterialValue. Logs the
// final sample count at trace level 3.
void ApproximateProfiles(double a, double b, double step, double minStep, double tolerance, const ProfileGrid& grid,
                         const std::function<Point<double, 2>(double)>& evaluator, std::vector<CubicPiece>* minPieces,
                         std::vector<CubicPiece>* maxPieces, double noMaterialValue);

// Step r3 of the curve calculation: both profiles of a piece set as cubic pieces.
#pragma once

#include <vector>

#include "CubicPiece.h"
#include "HyperbolicPieceSet.h"
#include "ProfileCurves.h"
#include "ProfileWorkspace.h"

// The no-material marker of the projections for a fit tolerance: -max(1, 1000 * tolerance).
double NoMaterialValue(double tolerance);

// Appends the pieces with material to curves: a piece passes only if each control value is
// greater than 0.9 * noMaterialValue; negative controls of a passing piece are stored as 0.
void KeepPiecesWithMaterial(const std::vector<CubicPiece>& pieces, double noMaterialValue, ProfileCurves* curves);

// Builds the grid and the interval tree of the set, fits the minimal and the maximal radius
// over the set's domain and fills minCurves and maxCurves (emptied first) with the pieces that
// have material: a piece with a control value at or below 0.9 * noMaterialValue is dropped,
// negative controls of the others are stored as 0. An input without material gives empty
// profiles. step must be positive and finite, minStep positive (the calculator checks both).
void CalculateProfileCurves(const HyperbolicPieceSet& set, double step, double minStep, double tolerance,
                            ProfileCurves* minCurves, ProfileCurves* maxCurves);
// The same with the grid and the tree built in workspace (replacing its contents, reusing its
// storage).
void CalculateProfileCurves(const HyperbolicPieceSet& set, double step, double minStep, double tolerance,
                            ProfileCurves* minCurves, ProfileCurves* maxCurves, ProfileWorkspace& workspace);

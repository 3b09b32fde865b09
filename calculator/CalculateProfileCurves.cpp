/*
 * Fits the smallest and largest radius of a piece set along its domain and keeps the stretches
 * where there is material. The grid supplies radii at the slices and the tree serves the
 * evaluator; both are built before the fit, which fills the two piece lists in one call. The fit
 * and the filter after it must get the same no-material value, since the filter recognises empty
 * stretches by it alone.
 */
#include "CalculateProfileCurves.h"

#include <algorithm>
#include <vector>

#include "ApproximateProfiles.h"
#include "CalculateGrid.h"
#include "CalculatorConstants.h"
#include "IntervalTree.h"
#include "ProfileEvaluator.h"
#include "TraceLevel.h"
#include "TraceLog.h"

void KeepPiecesWithMaterial(const std::vector<CubicPiece>& pieces, double noMaterialValue, ProfileCurves* curves) {
    // A tolerance of 0.01 gives the marker -10 and the threshold -9; a tolerance of 0.0001 gives
    // -1 and -0.9.
    const double threshold = kNoMaterialThresholdFactor * noMaterialValue;
    curves->intervals.reserve(pieces.size());
    curves->controls.reserve(pieces.size());
    for (const CubicPiece& piece : pieces) {
        const double controls[4] = {piece.P0[0], piece.P1[0], piece.P2[0], piece.P3[0]};
        bool material = true;
        // A NaN control fails the comparison, so it drops the piece as well.
        for (double c : controls) material = material && c > threshold;
        if (!material) continue;
        curves->intervals.push_back(Point<double, 2>(piece.x0, piece.x1));
        std::array<double, 4> kept;
        // With no control below 0 the Bernstein form cannot dip below 0 inside the interval.
        for (int j = 0; j < 4; ++j) kept[j] = controls[j] < 0.0 ? 0.0 : controls[j];
        curves->controls.push_back(kept);
    }
}

double NoMaterialValue(double tolerance) {
    return -std::max(kNoMaterialMinimum, kNoMaterialToleranceScale * tolerance);
}

void CalculateProfileCurves(const HyperbolicPieceSet& set, double step, double minStep, double tolerance,
                            ProfileCurves* minCurves, ProfileCurves* maxCurves) {
    ProfileWorkspace workspace;
    CalculateProfileCurves(set, step, minStep, tolerance, minCurves, maxCurves, workspace);
}

void CalculateProfileCurves(const HyperbolicPieceSet& set, double step, double minStep, double tolerance,
                            ProfileCurves* minCurves, ProfileCurves* maxCurves, ProfileWorkspace& workspace) {
    const double a = set.domainStart;
    const double b = set.domainEnd;
    ProfileGrid& grid = workspace.grid;
    // CalculateGrid appends, so slices of an earlier run in this workspace would otherwise stay in
    // front.
    grid.x.clear();
    grid.rmin.clear();
    grid.rmax.clear();
    CalculateGrid(set, step, grid);
    IntervalTree& tree = workspace.tree;
    tree.SetDomain(a, b);
    tree.Build(set.pieces);
    const double noMaterialValue = NoMaterialValue(tolerance);
    std::vector<CubicPiece> minPieces;
    std::vector<CubicPiece> maxPieces;
    {
        const std::function<Point<double, 2>(double)> evaluator = ProfileEvaluator(tree, set);
        ApproximateProfiles(a, b, step, minStep, tolerance, grid, evaluator, &minPieces, &maxPieces, noMaterialValue);
    }
    if (GetTraceLevel() >= kTraceLevelSummary)
        TraceLog("Curve approximation finished: %d and %d curves\n", static_cast<int>(minPieces.size()),
                 static_cast<int>(maxPieces.size()));
    minCurves->intervals.clear();
    minCurves->controls.clear();
    maxCurves->intervals.clear();
    maxCurves->controls.clear();
    KeepPiecesWithMaterial(minPieces, noMaterialValue, minCurves);
    KeepPiecesWithMaterial(maxPieces, noMaterialValue, maxCurves);
}

/*
 * Configures one approximator, seeds it with the grid's slices and runs it twice. Between the runs
 * only the projection changes, which selects the radius to fit from the shared samples.
 */
#include "ApproximateProfiles.h"

#include "CalculatorConstants.h"
#include "CubicProfileApproximator.h"
#include "MaxRadiusProjection.h"
#include "MinRadiusProjection.h"
#include "TraceLevel.h"
#include "TraceLog.h"

void ApproximateProfiles(double a, double b, double step, double minStep, double tolerance, const ProfileGrid& grid,
                         const std::function<Point<double, 2>(double)>& evaluator, std::vector<CubicPiece>* minPieces,
                         std::vector<CubicPiece>* maxPieces, double noMaterialValue) {
    CubicProfileApproximator approximator;
    approximator.SetMinStep(minStep);
    approximator.SetStep(step);
    approximator.SetTolerance(tolerance);
    approximator.evaluator = evaluator;
    approximator.SetDomain(a, b);

    const int n = static_cast<int>(grid.x.size());
    // Slices come in ascending x, so the end is the right hint for each insertion. A sample holds
    // both radii, minimal first, and so serves either fit.
    for (int i = 0; i < n; ++i)
        approximator.samples.emplace_hint(approximator.samples.end(), grid.x[i],
                                          Point<double, 2>(grid.rmin[i], grid.rmax[i]));

    approximator.projection = MinRadiusProjection(noMaterialValue);
    *minPieces = approximator.Approximate();
    approximator.projection = MaxRadiusProjection(noMaterialValue);
    *maxPieces = approximator.Approximate();

    // Read after both fits, so the count includes slices that either one added.
    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Final number of slices evaluated is %d\n", approximator.SampleCount());
}

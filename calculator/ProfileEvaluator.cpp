/*
 * Turns the tree's squared distances at x into radii.
 */
#include "ProfileEvaluator.h"

#include <cmath>

#include "CalculatorConstants.h"
#include "IsAxisPointInside.h"

Point<double, 2> ProfileEvaluator::operator()(double x) const {
    const Point<double, 2> q = tree_->Query(x);
    double rmin = std::sqrt(q[0]);
    const double rmax = std::sqrt(q[1]);
    // Without the radius test, an uncovered x inside the solid would get 0 and pass for material.
    if (IsAxisPointInside(*set_, x) && rmin < kNoMaterialRadiusFactor * kNoPieceRadius) rmin = 0.0;
    return Point<double, 2>(rmin, rmax);
}

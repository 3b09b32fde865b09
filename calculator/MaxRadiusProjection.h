// Picks the maximal radius of a (minimal, maximal) sample for the fit of the external profile.
#pragma once

#include "CalculatorConstants.h"
#include "Point.h"

// noMaterialValue where the sample has no material (the minimal radius, not the maximal one,
// at or above 0.9 kNoPieceRadius), else the maximal radius. Holds a reference to
// noMaterialValue.
class MaxRadiusProjection {
  public:
    explicit MaxRadiusProjection(const double& noMaterialValue) : noMaterial_(&noMaterialValue) {}
    Point<double, 1> operator()(const Point<double, 2>& p) const {
        return Point<double, 1>(p[0] >= kNoMaterialRadiusFactor * kNoPieceRadius ? *noMaterial_ : p[1]);
    }

  private:
    const double* noMaterial_;
};

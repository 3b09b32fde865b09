// Picks the minimal radius of a (minimal, maximal) sample for the fit of the internal profile.
#pragma once

#include "CalculatorConstants.h"
#include "Point.h"

// noMaterialValue where the sample has no material (minimal radius at or above
// 0.9 kNoPieceRadius), else the minimal radius. Holds a reference to noMaterialValue.
class MinRadiusProjection {
  public:
    explicit MinRadiusProjection(const double& noMaterialValue) : noMaterial_(&noMaterialValue) {}
    Point<double, 1> operator()(const Point<double, 2>& p) const {
        return Point<double, 1>(p[0] >= kNoMaterialRadiusFactor * kNoPieceRadius ? *noMaterial_ : p[0]);
    }

  private:
    const double* noMaterial_;
};

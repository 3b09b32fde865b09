// Inside test of the axis against the axis/solid intersection.
#pragma once

#include "HyperbolicPieceSet.h"

// True when the axis point at axial parameter x lies inside the solid: s_j < x <= e_j for a
// pair of set.axisParameters (an entry parameter itself is outside, an exit parameter inside).
// Always false for an empty list.
bool IsAxisPointInside(const HyperbolicPieceSet& set, double x);

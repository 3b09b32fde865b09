#pragma once
#include "IwExtent.h"
#include "IwVector3d.h"

namespace Orvant {

// The circle through three points.
//
// dimension 3 uses the points as given; dimension 2 takes their z coordinates as 0;
// any other dimension answers kStatusFailure (1001) and sets nothing. The centre
// solves the two perpendicular bisector planes of p1p2 and p2p3 together with the
// plane of the three points; collinear (or coinciding) points make that system
// singular and the kit's status of its linear solver is answered unchanged, with
// nothing set.
//
// On success (1000): `centre`, `radius`, `xAxis` (unit, from the centre towards p1)
// and `yAxis` (unit, the normal n of p1 -> p2 -> p3 crossed with xAxis). The arc
// described runs counter-clockwise about n from p1 through p2 to p3: `angles` is
// [0, end angle] in degrees, the end angle in [0, 360), or [0, 360] with
// `fullCircle` set.
long FitArcThroughPoints(const IwVector3d& p1, const IwVector3d& p2, const IwVector3d& p3, IwVector3d& centre,
                         IwVector3d& xAxis, IwVector3d& yAxis, IwExtent1d& angles, double& radius, int dimension,
                         int fullCircle);

}  // namespace Orvant

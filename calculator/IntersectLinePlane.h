// Intersection of a line with a plane.
#pragma once

#include <cmath>

#include "Point.h"

// Intersects the line linePoint + t * lineDirection with the plane through planePoint with
// normal planeNormal. When |Dot(planeNormal, lineDirection)| < eps the line counts as parallel:
// false, nothing written (equality with eps is not parallel). Otherwise writes t and, when
// entering is not null, whether the line runs against the normal (Dot < 0), and returns true.
// Neither vector needs unit length; t is in units of lineDirection.
inline bool IntersectLinePlane(const Point<double, 3>& linePoint, const Point<double, 3>& lineDirection,
                               const Point<double, 3>& planePoint, const Point<double, 3>& planeNormal, double eps,
                               double& t, bool* entering) {
    const double den = Dot(planeNormal, lineDirection);
    if (eps > std::abs(den)) return false;
    t = Dot(planePoint - linePoint, planeNormal) / den;
    if (entering != nullptr) *entering = den < 0.0;
    return true;
}

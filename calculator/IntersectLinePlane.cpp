/*
 * Solves the plane equation for the line parameter once a near-zero divisor is ruled out.
 */
#include "IntersectLinePlane.h"

#include <cmath>

bool IntersectLinePlane(const Point<double, 3>& linePoint, const Point<double, 3>& lineDirection,
                        const Point<double, 3>& planePoint, const Point<double, 3>& planeNormal,
                        double eps, double& t, bool* entering) {
  const double den = Dot(planeNormal, lineDirection);
  if (eps > std::abs(den)) return false;
  // From (0, 0, 0) along (0, 0, 2) to the plane z = 6: t = 6 / 2 = 3.
  t = Dot(planePoint - linePoint, planeNormal) / den;
  if (entering != nullptr) *entering = den < 0.0;
  return true;
}

/*
 * Finds where the line meets the triangle's plane, then tests that point against the three edges
 * within the plane.
 */
#include "IntersectLineTriangle.h"

#include <algorithm>

#include "IntersectLinePlane.h"

bool IntersectLineTriangle(const Point<double, 3>& linePoint,
                           const Point<double, 3>& lineDirection, const Point<double, 3>& A,
                           const Point<double, 3>& B, const Point<double, 3>& C, double eps,
                           double& t, bool& entering) {
  Point<double, 3> n = Cross(B - A, C - A);
  const double length = Length(n);
  if (eps > length) return false;
  // With n of unit length, the parallel test no longer depends on the triangle's size.
  n = n / length;
  if (!IntersectLinePlane(linePoint, lineDirection, A, n, eps, t, &entering)) return false;
  const Point<double, 3> X = linePoint + t * lineDirection;
  // Outward edge normals in the triangle's plane (for corners counter-clockwise about n).
  const Point<double, 3> eAB = Normalized(Cross(B - A, n));
  const Point<double, 3> eBC = Normalized(Cross(C - B, n));
  const Point<double, 3> eCA = Normalized(Cross(A - C, n));
  // Each product is the signed distance beyond one edge, so a single positive one puts X outside;
  // zero means on the edge's line.
  return std::max({Dot(X - A, eAB), Dot(X - B, eBC), Dot(X - C, eCA)}) <= 0.0;
}

// Intersection of a line with a triangle (the ray casting of the axis/solid intersection).
#pragma once

#include <algorithm>

#include "IntersectLinePlane.h"
#include "Point.h"

// Intersects the line linePoint + t * lineDirection with the triangle A, B, C.
// False for a degenerate triangle (|Cross(B - A, C - A)| < eps) or a line parallel to its plane
// within eps. Otherwise t and entering (the line runs against the normal Cross(B - A, C - A),
// i.e. into a counter-clockwise, outward-wound solid) are written, also when the plane hit lies
// outside the triangle, and the result tells whether it lies inside; points on an edge or a
// corner count as inside (the containment test has no tolerance).
inline bool IntersectLineTriangle(const Point<double, 3>& linePoint, const Point<double, 3>& lineDirection,
                                  const Point<double, 3>& A, const Point<double, 3>& B, const Point<double, 3>& C,
                                  double eps, double& t, bool& entering) {
    Point<double, 3> n = Cross(B - A, C - A);
    const double length = Length(n);
    if (eps > length) return false;
    n = n / length;
    if (!IntersectLinePlane(linePoint, lineDirection, A, n, eps, t, &entering)) return false;
    const Point<double, 3> X = linePoint + t * lineDirection;
    // Outward edge normals in the triangle's plane (for corners counter-clockwise about n).
    const Point<double, 3> eAB = Normalized(Cross(B - A, n));
    const Point<double, 3> eBC = Normalized(Cross(C - B, n));
    const Point<double, 3> eCA = Normalized(Cross(A - C, n));
    return std::max({Dot(X - A, eAB), Dot(X - B, eBC), Dot(X - C, eCA)}) <= 0.0;
}

// Intersection of a line with a triangle (the ray casting of the axis/solid intersection).
#pragma once

#include "Point.h"

// Intersects the line linePoint + t * lineDirection with the triangle A, B, C.
// False for a degenerate triangle (|Cross(B - A, C - A)| < eps) or a line parallel to its plane
// within eps. Otherwise t and entering (the line runs against the normal Cross(B - A, C - A),
// i.e. into a counter-clockwise, outward-wound solid) are written, also when the plane hit lies
// outside the triangle, and the result tells whether it lies inside; points on an edge or a
// corner count as inside (the containment test has no tolerance).
bool IntersectLineTriangle(const Point<double, 3>& linePoint,
                           const Point<double, 3>& lineDirection, const Point<double, 3>& A,
                           const Point<double, 3>& B, const Point<double, 3>& C, double eps,
                           double& t, bool& entering);

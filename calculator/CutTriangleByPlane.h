// The segment in which a plane cuts a triangle (the triangle pieces of step r2).
#pragma once

#include "Point.h"

// Cuts the triangle A, B, C by the plane through planePoint with normal planeNormal (any
// length above eps). On success P and Q are the ends of the cut, P before Q along the common
// line of both planes, and the result is true. False when the triangle is degenerate, when the
// planes are parallel within eps, or when no part of the common line lies inside the triangle
// by more than eps (a plane that only touches a corner or runs along an edge).
bool CutTriangleByPlane(const Point<double, 3>& A, const Point<double, 3>& B,
                        const Point<double, 3>& C, const Point<double, 3>& planePoint,
                        const Point<double, 3>& planeNormal, double eps, Point<double, 3>& P,
                        Point<double, 3>& Q);

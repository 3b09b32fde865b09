// The hyperbolic piece of the inside of one triangle.
#pragma once

#include "HyperbolicPiece.h"
#include "Point.h"

// For each axial position the point of the triangle's plane nearest to the axis lies in the
// plane through the axis and the triangle's normal; the piece is that of the segment in which
// this plane cuts the triangle. False (piece unwritten) for a degenerate triangle
// (|Cross(B - A, C - A)| <= eps), a plane perpendicular to the axis (|Cross(D, n)| < eps) or a
// cut that misses the triangle's inside.
bool MakeTrianglePiece(const Point<double, 3>& A, const Point<double, 3>& B,
                       const Point<double, 3>& C, const Point<double, 3>& origin,
                       const Point<double, 3>& direction, double eps, HyperbolicPiece& piece);

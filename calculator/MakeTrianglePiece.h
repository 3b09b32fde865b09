// The hyperbolic piece of the inside of one triangle.
#pragma once

#include "CutTriangleByPlane.h"
#include "HyperbolicPiece.h"
#include "MakeSegmentPiece.h"
#include "Point.h"

// For each axial position the point of the triangle's plane nearest to the axis lies in the
// plane through the axis and the triangle's normal; the piece is that of the segment in which
// this plane cuts the triangle. False (piece unwritten) for a degenerate triangle
// (|Cross(B - A, C - A)| <= eps), a plane perpendicular to the axis (|Cross(D, n)| < eps) or a
// cut that misses the triangle's inside.
inline bool MakeTrianglePiece(const Point<double, 3>& A, const Point<double, 3>& B, const Point<double, 3>& C,
                              const Point<double, 3>& origin, const Point<double, 3>& direction, double eps,
                              HyperbolicPiece& piece) {
    Point<double, 3> n = Cross(B - A, C - A);
    const double nLength = Length(n);
    if (eps >= nLength) return false;
    n = n / nLength;
    Point<double, 3> m = Cross(direction, n);
    const double mLength = Length(m);
    if (eps > mLength) return false;
    m = m / mLength;
    Point<double, 3> P;
    Point<double, 3> Q;
    if (!CutTriangleByPlane(A, B, C, origin, m, eps, P, Q)) return false;
    piece = MakeSegmentPiece(P, Q, origin, direction, eps);
    return true;
}

/*
 * Reduces a triangle to one cut segment, whose piece then stands for the triangle's inside.
 */
#include "MakeTrianglePiece.h"

#include "CutTriangleByPlane.h"
#include "MakeSegmentPiece.h"

bool MakeTrianglePiece(const Point<double, 3>& A, const Point<double, 3>& B,
                       const Point<double, 3>& C, const Point<double, 3>& origin,
                       const Point<double, 3>& direction, double eps, HyperbolicPiece& piece) {
  Point<double, 3> n = Cross(B - A, C - A);
  const double nLength = Length(n);
  // nLength is twice the triangle's area.
  if (eps >= nLength) return false;
  n = n / nLength;
  Point<double, 3> m = Cross(direction, n);
  const double mLength = Length(m);
  // For a unit direction mLength is the sine of the angle between axis and normal.
  if (eps > mLength) return false;
  m = m / mLength;
  Point<double, 3> P;
  Point<double, 3> Q;
  if (!CutTriangleByPlane(A, B, C, origin, m, eps, P, Q)) return false;
  piece = MakeSegmentPiece(P, Q, origin, direction, eps);
  return true;
}

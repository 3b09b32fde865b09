// The hyperbolic piece of one straight segment.
#pragma once

#include "HyperbolicPiece.h"
#include "Point.h"

// Piece of the segment P1-P2 for the axis through origin along the unit direction. In the
// regular case (extent across the axis l > eps and along it t1 - t0 > eps) the piece is the
// exact squared distance of the segment's line over [t0, t1]. Otherwise (flat case) k = 0,
// x0 = (t0 + t1) / 2 and d is the larger distance of the two ends: the piece holds the farther
// end's distance over the whole interval. Always yields a piece.
HyperbolicPiece MakeSegmentPiece(const Point<double, 3>& P1, const Point<double, 3>& P2,
                                 const Point<double, 3>& origin,
                                 const Point<double, 3>& direction, double eps);

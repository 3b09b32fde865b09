// The hyperbolic piece of one straight segment.
#pragma once

#include "HyperbolicPiece.h"
#include "Point.h"

// Piece of the segment P1-P2 for the axis through origin along the unit direction. In the
// regular case (extent across the axis l > eps and along it t1 - t0 > eps) the piece is the
// exact squared distance of the segment's line over [t0, t1]. Otherwise (flat case) k = 0,
// x0 = (t0 + t1) / 2 and d is the larger distance of the two ends: the piece holds the farther
// end's distance over the whole interval. Always yields a piece.
inline HyperbolicPiece MakeSegmentPiece(const Point<double, 3>& P1, const Point<double, 3>& P2,
                                        const Point<double, 3>& origin, const Point<double, 3>& direction, double eps) {
    const double s1 = Dot(P1 - origin, direction);
    const double s2 = Dot(P2 - origin, direction);
    HyperbolicPiece piece;
    piece.t0 = s2 < s1 ? s2 : s1;
    piece.t1 = s2 > s1 ? s2 : s1;
    const Point<double, 3> e = P2 - P1;
    const Point<double, 3> eAcross = e - direction * Dot(direction, e);
    const double l = Length(eAcross);
    if (!(eps >= l || eps >= piece.t1 - piece.t0)) {
        const double s = Dot(origin - P1, eAcross) / Dot(e, eAcross);
        const Point<double, 3> Q = P1 + s * e;
        piece.x0 = Dot(Q - origin, direction);
        piece.d = Length(Q - (origin + direction * piece.x0));
        piece.k = l / (piece.t1 - piece.t0);
    } else {
        piece.k = 0.0;
        piece.x0 = (piece.t0 + piece.t1) * 0.5;
        const double d2 = Length(P2 - (origin + direction * s2));
        const double d1 = Length(P1 - (origin + direction * s1));
        piece.d = d2 > d1 ? d2 : d1;
    }
    return piece;
}

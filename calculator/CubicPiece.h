// One cubic piece of a profile in Bernstein form over its axial interval [x0, x1].
#pragma once

#include "Point.h"

inline double BernsteinB0(double t) {
    const double s = 1.0 - t;
    return s * s * s;
}
inline double BernsteinB1(double t) {
    const double s = 1.0 - t;
    return 3.0 * t * s * s;
}
inline double BernsteinB2(double t) { return 3.0 * t * t * (1.0 - t); }
inline double BernsteinB3(double t) { return t * t * t; }

// With t = (x - x0) / (x1 - x0) the value at x is B0(t) P0 + B1(t) P1 + B2(t) P2 + B3(t) P3;
// P0 is the value at x0 and P3 the value at x1. The default constructor leaves it unset.
struct CubicPiece {
    double x0;
    double x1;
    Point<double, 1> P0;
    Point<double, 1> P1;
    Point<double, 1> P2;
    Point<double, 1> P3;
};

// The piece's value at x (added in the order B0 P0 + B1 P1 + B2 P2 + B3 P3).
inline Point<double, 1> EvaluateCubicPiece(const CubicPiece& piece, double x) {
    const double t = (x - piece.x0) / (piece.x1 - piece.x0);
    return BernsteinB0(t) * piece.P0 + BernsteinB1(t) * piece.P1 + BernsteinB2(t) * piece.P2 +
           BernsteinB3(t) * piece.P3;
}

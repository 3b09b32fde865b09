// Coordinates of a point in a plane spanned by two vectors.
#pragma once

#include "Point.h"

// The two spanning vectors of a plane through the origin, not owned.
struct PlaneFrame {
    const Point<double, 3>* u;
    const Point<double, 3>* v;
};

// (Dot(p, u), Dot(p, v)): the coordinates of p's projection when u and v are orthonormal (as
// those of MakeOrthonormalFrame are); otherwise just the two dot products.
inline Point<double, 2> ProjectToPlaneFrame(const PlaneFrame& frame, const Point<double, 3>& p) {
    return Point<double, 2>(Dot(p, *frame.u), Dot(p, *frame.v));
}

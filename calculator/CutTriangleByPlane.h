// The segment in which a plane cuts a triangle (the triangle pieces of step r2).
#pragma once

#include <algorithm>
#include <utility>

#include "IntersectLinePlane.h"
#include "Point.h"

// Cuts the triangle A, B, C by the plane through planePoint with normal planeNormal (any
// length above eps). On success P and Q are the ends of the cut, P before Q along the common
// line of both planes, and the result is true. False when the triangle is degenerate, when the
// planes are parallel within eps, or when no part of the common line lies inside the triangle
// by more than eps (a plane that only touches a corner or runs along an edge).
inline bool CutTriangleByPlane(const Point<double, 3>& A, const Point<double, 3>& B, const Point<double, 3>& C,
                               const Point<double, 3>& planePoint, const Point<double, 3>& planeNormal, double eps,
                               Point<double, 3>& P, Point<double, 3>& Q) {
    Point<double, 3> n = Cross(B - A, C - A);
    const double nLength = Length(n);
    if (eps > nLength) return false;
    n = n / nLength;

    // Direction of the line common to both planes.
    Point<double, 3> L = Cross(planeNormal, n);
    const double lLength = Length(L);
    if (eps > lLength) return false;
    L = L / lLength;

    // w lies in the cutting plane, across L; X0 is a point of both planes. Dot(n, w) equals the
    // length of Cross(m, n) before normalising, so it is at least eps.
    const Point<double, 3> w = Cross(L, planeNormal);
    const double s = Dot(A - planePoint, n) / Dot(n, w);
    const Point<double, 3> X0 = planePoint + s * w;

    const Point<double, 3> eAB = Normalized(Cross(B - A, n));
    const Point<double, 3> eBC = Normalized(Cross(C - B, n));
    const Point<double, 3> eCA = Normalized(Cross(A - C, n));

    double tau[3];
    int count = 0;
    const Point<double, 3>* corners[3] = {&A, &B, &C};
    const Point<double, 3>* normals[3] = {&eAB, &eBC, &eCA};
    for (int e = 0; e < 3; ++e) {
        double t;
        if (IntersectLinePlane(X0, L, *corners[e], *normals[e], eps, t, nullptr)) tau[count++] = t;
    }
    if (count < 2) return false;

    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (tau[i] > tau[j]) std::swap(tau[i], tau[j]);

    int first = -1;
    int last = -1;
    for (int i = 1; i < count; ++i) {
        const Point<double, 3> X = X0 + ((tau[i - 1] + tau[i]) * 0.5) * L;
        const double outside = std::max({Dot(X - C, eCA), Dot(X - B, eBC), Dot(X - A, eAB)});
        if (outside < -eps) {
            if (first < 0) first = i - 1;
            last = i - 1;
        }
    }
    if (first < 0) return false;
    P = X0 + tau[first] * L;
    Q = X0 + tau[last + 1] * L;
    return true;
}

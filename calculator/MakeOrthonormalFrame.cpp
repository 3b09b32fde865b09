/*
 * Builds two axes perpendicular to w from cross products alone.
 */
#include "MakeOrthonormalFrame.h"

void MakeOrthonormalFrame(Point<double, 3>& u, Point<double, 3>& v, const Point<double, 3>& w) {
    const Point<double, 3> candidates[3] = {
        Point<double, 3>(0.0, -w[2], w[1]),
        Point<double, 3>(w[2], 0.0, -w[0]),
        Point<double, 3>(-w[1], w[0], 0.0),
    };
    int best = 0;
    double bestLength = Length(candidates[0]);
    for (int k = 1; k < 3; ++k) {
        const double length = Length(candidates[k]);
        if (length > bestLength) {
            best = k;
            bestLength = length;
        }
    }
    // For a unit w the squared candidate lengths sum to 2, so bestLength is at least sqrt(2/3),
    // about 0.816.
    u = candidates[best] / bestLength;
    v = Cross(w, u);
}

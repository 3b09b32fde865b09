#pragma once
#include <limits>

// One control point of a kit B-spline, {x, y, z, w}.
//
// On a rational curve x, y and z are the weighted coordinates (w times the point)
// and w is the weight. w equal to kNoWeight (the lowest finite double) marks a point
// without weight: x, y, z are then the point itself, as with weight 1.
struct IwControlPoint {
    static constexpr double kNoWeight = std::numeric_limits<double>::lowest();

    double x;
    double y;
    double z;
    double w;

    bool HasWeight() const { return w != kNoWeight; }
    // The weight in force: w, or 1 for a point without weight.
    double Weight() const { return HasWeight() ? w : 1.0; }
};

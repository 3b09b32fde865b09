// The distance piece of one segment of the input: over the closed axial interval [t0, t1]
// the squared distance from the axis is d^2 + (k * (x - x0))^2. Axial positions are measured
// from the axis origin along its unit direction.
#pragma once

struct HyperbolicPiece {
    double t0;  // start of the axial interval
    double t1;  // end of the axial interval, t1 >= t0
    double d;   // distance from the axis at the closest approach, >= 0
    double x0;  // axial position of the closest approach (may lie outside [t0, t1])
    double k;   // rate >= 0 at which the distance grows away from x0; 0: constant d

    double RadiusSquaredAt(double x) const {
        const double across = (x - x0) * k;
        return d * d + across * across;
    }
    // True when x lies at or beyond both ends of the interval (x >= t0 and x >= t1): a sweep in
    // increasing x is done with the piece.
    bool IsAtOrPastBothEnds(double x) const { return x >= t0 && x >= t1; }
};

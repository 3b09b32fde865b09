// One crossing of a probe line with a triangle of the solid.
#pragma once

struct LineHit {
    double t;       // parameter along the line
    bool entering;  // the line enters the solid here (runs against the outward normal)
};

// Ordered by t; at equal t a leaving hit comes before an entering one.
inline bool operator<(const LineHit& x, const LineHit& y) {
    if (x.t < y.t) return true;
    if (y.t < x.t) return false;
    return !x.entering && y.entering;
}

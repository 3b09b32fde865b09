#pragma once
#include "IwVector3d.h"

namespace Orvant {

// Result of LineLineIntersection. When `found` is false, `s` and `t` are NaN and
// `point` is not set.
struct LineIntersection {
    bool found = false;
    // Parameter along the first line: 0 at its first point, 1 at its second.
    double s;
    // Parameter along the second line, likewise.
    double t;
    // Midpoint of the two lines' points at s and t.
    IwVector3d point;
};

// Intersects the line through p1, p2 with the line through q1, q2 in their
// projection onto the XY plane (only the z components of the cross products are
// used). The lines count as parallel, and nothing is found, when the sine of their
// angle in the XY plane is at most `parallelLimit`; exactly parallel lines (and a
// line without length) are never intersected, whatever the limit. A line whose two
// points coincide has no direction: its length is floored at 1e-12 in the sine.
LineIntersection LineLineIntersection(const IwVector3d& p1, const IwVector3d& p2, const IwVector3d& q1,
                                      const IwVector3d& q2, double parallelLimit);

}  // namespace Orvant

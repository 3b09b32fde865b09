#include "LineLineIntersection.h"

#include <cmath>
#include <limits>

#include "CurveConstants.h"

namespace Orvant {

LineIntersection LineLineIntersection(const IwVector3d& p1, const IwVector3d& p2, const IwVector3d& q1,
                                      const IwVector3d& q2, double parallelLimit) {
    LineIntersection result;
    result.s = std::numeric_limits<double>::quiet_NaN();
    result.t = std::numeric_limits<double>::quiet_NaN();

    const IwVector3d u = p2 - p1;
    const IwVector3d v = q2 - q1;
    const IwVector3d w = q1 - p1;
    const double c = u.Cross(v).z();
    const double lengths = u.Length() * v.Length();
    const double denominator = lengths > kMinLineLengthProduct ? lengths : kMinLineLengthProduct;
    // A cross product of exactly zero would divide by zero below even under a
    // negative limit; such lines have no single intersection.
    if (c == 0.0 || !(parallelLimit < std::fabs(c) / denominator)) return result;

    result.found = true;
    result.s = w.Cross(v).z() / c;
    result.t = w.Cross(u).z() / c;
    result.point = ((p1 + u * result.s) + (q1 + v * result.t)) * 0.5;
    return result;
}

}  // namespace Orvant

/*
 * Supplies the tracer with angles, tangents and normals, where a zero vector stands for a
 * direction that cannot be given. InwardUnitTangent and OutwardNormal both build on UnitTangent
 * and pass its zero result on.
 */
#include "UnitTangent.h"

#include <cmath>

#include "IwCurve.h"
#include "TracerConstants.h"

namespace Orvant {
namespace tracer {

double ccwAngle(const IwVector3d& u, const IwVector3d& v) {
    double angle = std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
    // For u = (1, 0) and v = (0, -1) atan2 gives -pi/2, which becomes 3 pi/2.
    if (angle < 0.0) angle += IW_TWO_PI;
    return angle;
}

bool IsNearStart(const IwCurve* curve, double t) {
    if (curve == nullptr) return false;
    const IwExtent1d interval = curve->GetNaturalInterval();
    return std::fabs(interval.GetMax() - t) > std::fabs(t - interval.GetMin());
}

IwVector3d UnitTangent(const IwCurve* curve, double t) {
    const IwVector3d zero(0.0, 0.0, 0.0);
    if (curve == nullptr) return zero;
    IwVector3d result[2] = {zero, zero};
    if (curve->Evaluate(t, 1, false, result, true) != IW_SUCCESS) return zero;
    const IwVector3d& d = result[1];
    const double length = iw_sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z());
    // The negated comparison also catches a NaN length, which `length <= 0.0` would let through.
    if (!(length > 0.0) || !std::isfinite(length)) return zero;
    return d / length;
}

IwVector3d InwardUnitTangent(const IwCurve* curve, double t) {
    const IwVector3d tangent = UnitTangent(curve, t);
    return IsNearStart(curve, t) ? tangent : Negated(tangent);
}

IwVector3d OutwardNormal(const JunctionChoice& choice) {
    if (choice.curve == nullptr) return IwVector3d(0.0, 0.0, 0.0);
    // A tangent (1, 0) with the region on its right, below it, turns to (0, 1), away from the
    // region.
    return UnitTangent(choice.curve, choice.param)
        .RotateVecAboutAxis(IwVector3d(0.0, 0.0, 1.0), choice.regionOnRight ? kQuarterTurn : -kQuarterTurn);
}

IwVector3d Negated(const IwVector3d& v) { return IwVector3d(-v.x(), -v.y(), -v.z()); }

bool PointLexLess(const IwVector3d& p, const IwVector3d& q) {
    // Comparison is exact: a tolerance would make the order intransitive and unfit for sorting.
    if (p.x() != q.x()) return p.x() < q.x();
    if (p.y() != q.y()) return p.y() < q.y();
    return p.z() < q.z();
}

}  // namespace tracer
}  // namespace Orvant

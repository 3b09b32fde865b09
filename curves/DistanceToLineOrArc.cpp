#include "DistanceToLineOrArc.h"

#include <algorithm>
#include <cmath>

#include "CurveConstants.h"
#include "IwAxis2Placement.h"
#include "IwCurve.h"

namespace Orvant {

namespace {

double DistanceToSegment(const IwVector3d& point, const IwVector3d& a, const IwVector3d& b) {
    const IwVector3d u = b - a;
    const double squared = u.LengthSquared();
    double f = squared > 0.0 ? (point - a).Dot(u) / squared : 0.0;
    f = std::max(0.0, std::min(1.0, f));
    return (point - (a + u * f)).Length();
}

}  // namespace

bool DistanceToLineOrArc(IwCurve* curve, const IwVector3d& point, double& distance) {
    if (curve == nullptr) return false;
    if (curve->IsKindOf(IwLine_TYPE)) {
        IwVector3d a, b;
        if (curve->GetEnds(a, b) != kStatusSuccess) return false;
        distance = DistanceToSegment(point, a, b);
        return true;
    }
    if (curve->IsKindOf(IwCircle_TYPE)) {
        IwAxis2Placement frame;
        double radius = 0.0, startDegrees = 0.0, endDegrees = 0.0;
        if (!curve->IsArc(kArcQuerySamples, 0.0, frame, radius, startDegrees, endDegrees)) return false;
        IwVector3d local;
        frame.InvTransformPoint(point, local);
        const double a0 = startDegrees * kRadiansPerDegree;
        const double a1 = endDegrees * kRadiansPerDegree;
        auto arcPoint = [&](double angle) {
            return IwVector3d(radius * std::cos(angle), radius * std::sin(angle), 0.0);
        };
        // The distance grows with the angle between the point's own angle and a point
        // of the circle: the nearest arc point is at the point's angle when the arc
        // holds it (the nearest point of the whole circle), else at an end.
        const double planar = std::hypot(local.x(), local.y());
        if (planar > 0.0) {
            const double twoPi = kFullTurnDegrees * kRadiansPerDegree;
            double own = std::atan2(local.y(), local.x());
            own += twoPi * std::ceil((a0 - own) / twoPi);
            if (own <= a1) {
                distance = std::hypot(planar - radius, local.z());
                return true;
            }
        }
        const double best = std::min((local - arcPoint(a0)).Length(), (local - arcPoint(a1)).Length());
        distance = best;
        return true;
    }
    return false;
}

}  // namespace Orvant

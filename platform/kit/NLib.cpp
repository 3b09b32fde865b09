#include "NLib.h"

#include <cmath>

#include "KitTolerances.h"

namespace {
bool IsFinite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
}  // namespace

IwControlPoint N_CPtFromWxWyWz(double wx, double wy, double wz, double w) { return {wx, wy, wz, w}; }

int N_FitArcToEndPtsAndTangents(const IwVector3d& start, const IwVector3d& startTangent, const IwVector3d& end,
                                const IwVector3d& endTangent, IwControlPoint* controlPoints, int& lastIndex) {
    if (controlPoints == nullptr) return N_FIT_ARC_BAD_INPUT;
    if (!IsFinite(start) || !IsFinite(end) || !IsFinite(startTangent) || !IsFinite(endTangent))
        return N_FIT_ARC_BAD_INPUT;
    IwVector3d t0 = startTangent;
    IwVector3d t1 = endTangent;
    if (!(t0.Length() > kit::kZeroVectorLength) || !(t1.Length() > kit::kZeroVectorLength) ||
        t0.Unitize() != IW_SUCCESS || t1.Unitize() != IW_SUCCESS)
        return N_FIT_ARC_BAD_INPUT;
    const IwVector3d v = end - start;
    const double vv = v.LengthSquared();
    if (!(std::sqrt(vv) > kit::kMinLineLength)) return N_FIT_ARC_BAD_INPUT;
    // Tangent legs of equal length d: Q1 = start + d t0, Q2 = end - d t1 and the
    // joint in the middle of Q1 Q2 need |Q2 - Q1| = 2 d, that is
    // 2 (1 - t0.t1) d^2 + 2 (v.t) d - v.v = 0 with t = t0 + t1. Its positive root,
    // written without cancellation: d = v.v / (sqrt((v.t)^2 + 2 (1 - t0.t1) v.v) + v.t).
    const IwVector3d t = t0 + t1;
    const double vt = v.Dot(t);
    const double c = t0.Dot(t1);
    const double root = std::sqrt(vt * vt + 2.0 * (1.0 - c) * vv);
    const double denominator = root + vt;
    if (!(denominator > kit::kRelativeZeroTolerance * std::sqrt(vv))) return N_FIT_ARC_NO_BIARC;
    const double d = vv / denominator;
    if (!(d > 0.0) || !std::isfinite(d)) return N_FIT_ARC_NO_BIARC;
    const IwVector3d q1 = start + t0 * d;
    const IwVector3d q2 = end - t1 * d;
    const IwVector3d joint = (q1 + q2) * 0.5;
    // The middle weight of a circular arc is the cosine of the angle between its
    // end tangent and its chord.
    const IwVector3d chord1 = joint - start;
    const IwVector3d chord2 = end - joint;
    const double l1 = chord1.Length();
    const double l2 = chord2.Length();
    if (!(l1 > kit::kMinLineLength) || !(l2 > kit::kMinLineLength)) return N_FIT_ARC_NO_BIARC;
    const double w1 = t0.Dot(chord1) / l1;
    const double w2 = t1.Dot(chord2) / l2;
    if (!(w1 > kit::kMinBiarcWeight) || !(w2 > kit::kMinBiarcWeight)) return N_FIT_ARC_NO_BIARC;
    controlPoints[0] = N_CPtFromWxWyWz(start.x(), start.y(), start.z(), 1.0);
    controlPoints[1] = N_CPtFromWxWyWz(q1.x() * w1, q1.y() * w1, q1.z() * w1, w1);
    controlPoints[2] = N_CPtFromWxWyWz(joint.x(), joint.y(), joint.z(), 1.0);
    controlPoints[3] = N_CPtFromWxWyWz(q2.x() * w2, q2.y() * w2, q2.z() * w2, w2);
    controlPoints[4] = N_CPtFromWxWyWz(end.x(), end.y(), end.z(), 1.0);
    lastIndex = 4;
    return 0;
}

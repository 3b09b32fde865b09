/*
 * Picks the piece to follow when a contour walk reaches a junction. The arriving piece and each
 * candidate are evaluated a small step inside their junction end and reduced to a tangent pointing
 * out of the piece and a curvature signed by the side it bends to. Candidate indices are then
 * sorted by the angle between the way back and each way out, curvature breaking exact ties, and
 * the first wins. Sides are kept relative to each curve's own parametrisation, so they are
 * converted wherever the walk runs against it.
 */
#include "ChooseNextCurve.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "IwCurve.h"
#include "IwPlane.h"
#include "TracerConstants.h"
#include "UnitTangent.h"
#include "Utilities.h"

namespace Orvant {
namespace tracer {

namespace {

IwVector3d Apply(const Matrix3& m, const IwVector3d& v) {
    return IwVector3d(m[0][0] * v.x() + m[0][1] * v.y() + m[0][2] * v.z(),
                      m[1][0] * v.x() + m[1][1] * v.y() + m[1][2] * v.z(),
                      m[2][0] * v.x() + m[2][1] * v.y() + m[2][2] * v.z());
}

// `t` moved `step` into the curve from the end it is near, kept within the natural
// interval (a piece shorter than the step is evaluated at its far end).
double StepInside(const IwCurve* curve, double t, double step) {
    const IwExtent1d interval = curve->GetNaturalInterval();
    const double moved = IsNearStart(curve, t) ? t + step : t - step;
    return std::min(std::max(moved, interval.GetMin()), interval.GetMax());
}

}  // namespace

// The axis is not normalised here, so it must have unit length. For +Z and a quarter turn c is 0
// and s and k are 1, which takes (1, 0, 0) to (0, 1, 0).
Matrix3 AxisAngleMatrix(const IwVector3d& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double x = axis.x();
    const double y = axis.y();
    const double z = axis.z();
    const double k = 1.0 - c;
    Matrix3 m;
    m[0] = {c + k * x * x, k * x * y - s * z, k * x * z + s * y};
    m[1] = {k * y * x + s * z, c + k * y * y, k * y * z - s * x};
    m[2] = {k * z * x - s * y, k * z * y + s * x, c + k * z * z};
    return m;
}

IwVector3d LeftNormal(const IwCurve* curve, double t, double step) {
    const IwVector3d zero(0.0, 0.0, 0.0);
    if (curve == nullptr) return zero;
    const double inside = StepInside(curve, t, step);
    // The status of the evaluation is not checked; these zeros are what a failure leaves, and
    // rotating them still gives zero.
    IwVector3d values[2] = {zero, zero};
    curve->EvaluateGeometric(inside, 1, IsNearStart(curve, t), values);
    return Apply(AxisAngleMatrix(IwVector3d(0.0, 0.0, 1.0), kQuarterTurn), values[1]);
}

EndTangent EvaluateEndTangent(const IwCurve* curve, double t, bool regionOnRight, double step) {
    EndTangent result;
    const IwVector3d zero(0.0, 0.0, 0.0);
    result.tangent = zero;
    result.point = zero;
    if (curve == nullptr) return result;
    // Decided from t before the step is taken: on a very short piece the moved parameter may
    // already lie nearer the other end.
    const bool nearStart = IsNearStart(curve, t);
    const double inside = StepInside(curve, t, step);
    IwVector3d values[4] = {zero, zero, zero, zero};
    curve->EvaluateGeometric(inside, 3, nearStart, values);
    const IwVector3d& point = values[0];
    result.param = inside;
    result.point = point;
    // Points out of the piece through its junction end, whichever way the piece is parametrised.
    // For the arriving piece this is the walking direction; for a candidate it is the reverse of
    // the way out.
    result.tangent = nearStart ? Negated(values[1]) : values[1];

    // The normal towards the outside of the figure, and the side of it on which
    // the piece lies further in.
    IwVector3d normal = LeftNormal(curve, inside, step);
    if (!regionOnRight) normal = Negated(normal);
    IwContext& context = Utilities::m_globalContext;
    IwPlane* plane = new (context) IwPlane(point, normal, &context);
    const IwExtent1d interval = curve->GetNaturalInterval();
    const double further = nearStart ? inside + kSideTestSteps * step : inside - kSideTestSteps * step;
    IwVector3d q = point;
    curve->EvaluatePoint(std::min(std::max(further, interval.GetMin()), interval.GetMax()), q);
    IwVector3d uv(0.0, 0.0, 0.0);
    IwVector3d foot = q;
    if (plane->ProjectPointToUVDomain(q, uv) == IW_SUCCESS) plane->EvaluatePoint(uv, foot);
    delete plane;
    // Runs from the further point back to the plane, so it opposes the normal when the piece bends
    // outwards: a point 0.2 outside gives a side of -0.2 and a negative curvature. If the
    // projection fails, foot equals q, side is 0 and the curvature stays positive.
    const IwVector3d offset = foot - q;
    const double side = offset.x() * normal.x() + offset.y() * normal.y() + offset.z() * normal.z();
    const IwVector3d& bend = values[2];
    const double curvature = iw_sqrt(bend.x() * bend.x() + bend.y() * bend.y() + bend.z() * bend.z());
    result.signedCurvature = side < 0.0 ? -curvature : curvature;
    return result;
}

bool JunctionAngleLess::operator()(std::size_t i, std::size_t j) const {
    const IwVector3d back = Negated(incoming.tangent);
    const double thetaI = ccwAngle(back, Negated(candidates[i].tangent));
    const double thetaJ = ccwAngle(back, Negated(candidates[j].tangent));
    // The comparison is exact because a tolerance would make equality non-transitive and break the
    // strict weak order the sort needs.
    if (thetaI == thetaJ) return candidates[i].signedCurvature < candidates[j].signedCurvature;
    return figureOnLeft ? thetaI < thetaJ : thetaI > thetaJ;
}

JunctionChoice ChooseNextCurve(const JunctionCandidate& arrival, bool regionOnRight,
                               const std::vector<JunctionCandidate>& candidates) {
    if (candidates.empty()) return JunctionChoice();
    const EndTangent incoming = EvaluateEndTangent(arrival.curve, arrival.param, regionOnRight, kEndStep);
    const bool arrivesAtStart = IsNearStart(arrival.curve, arrival.param);
    std::vector<bool> orientations;
    std::vector<EndTangent> records;
    for (const JunctionCandidate& candidate : candidates) {
        // The side of the figure relative to the parametrisation flips exactly when
        // the two pieces are walked in different senses relative to their own.
        const bool orientation =
            arrivesAtStart != IsNearStart(candidate.curve, candidate.param) ? regionOnRight : !regionOnRight;
        orientations.push_back(orientation);
        records.push_back(EvaluateEndTangent(candidate.curve, candidate.param, orientation, kEndStep));
    }
    // Arriving at the start means walking against the parametrisation, which swaps right and left;
    // arriving at the end with the figure on the right leaves it on the right.
    const bool figureOnLeft = arrivesAtStart == regionOnRight;
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), JunctionAngleLess{records, incoming, figureOnLeft});
    const std::size_t best = order.front();
    JunctionChoice choice;
    choice.regionOnRight = orientations[best];
    choice.param = candidates[best].param;
    choice.curve = candidates[best].curve;
    return choice;
}

}  // namespace tracer
}  // namespace Orvant

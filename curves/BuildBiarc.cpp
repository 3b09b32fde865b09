// The biarc of the circular arcs approximator: two circular arcs that meet a piece's
// end points and end tangents, for a piece that no single line or arc fits.
#include <algorithm>
#include <cmath>

#include "CircularArcsApproximator.h"
#include "CircularArcsApproximatorData.h"
#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwCurve.h"
#include "NLib.h"

namespace Orvant {
namespace {

// The unit tangent of `curve` at t in the XY plane; (0, 0, 1) where it has none.
IwVector3d TangentInXYPlane(IwCurve* curve, double t) {
    IwVector3d results[2];
    if (curve->Evaluate(t, 1, false, results, true) != kStatusSuccess) return IwVector3d(0.0, 0.0, 1.0);
    IwVector3d tangent(results[1].x(), results[1].y(), 0.0);
    const double squared = tangent.LengthSquared();
    if (squared < kZeroSquaredLength) return IwVector3d(0.0, 0.0, 1.0);
    if (std::fabs(squared - 1.0) > kZeroSquaredLength) tangent = tangent / std::sqrt(squared);
    return tangent;
}

}  // namespace

bool CircularArcsApproximator::TryBiarc(IwBSplineCurve* piece, IwTA<IwCurve*>& output) {
    if (!allowArcs) return false;
    const std::pair<IwCurve*, IwCurve*> arcs = BuildBiarc(piece);
    if (arcs.first == nullptr || arcs.second == nullptr) return false;

    IwBSplineCurve* replaced[1] = {piece};
    IwCurve* replacement[2] = {arcs.first, arcs.second};
    if (!IsAcceptableReplacement(replaced, 1, replacement, 2) || !output.ReserveSpace(output.GetSize() + 2)) {
        delete arcs.first;
        delete arcs.second;
        return false;
    }
    output.Add(arcs.first);
    output.Add(arcs.second);
    return true;
}

std::pair<IwCurve*, IwCurve*> CircularArcsApproximator::BuildBiarc(IwBSplineCurve* piece) {
    const std::pair<IwCurve*, IwCurve*> none(nullptr, nullptr);
    const IwExtent1d interval = piece->GetNaturalInterval();
    IwVector3d p0, p1;
    if (piece->GetEnds(p0, p1) != kStatusSuccess) return none;
    p0 = InXYPlane(p0);
    p1 = InXYPlane(p1);
    const IwVector3d t0 = TangentInXYPlane(piece, interval.GetMin());
    const IwVector3d t1 = TangentInXYPlane(piece, interval.GetMax());

    // Each arc of a biarc sweeps at most twice the angles of both end tangents with
    // the chord together. Below half the smallest sweep MakeArc makes, neither arc
    // could be made: the (costly) construction is not tried. Deep in a subdivision
    // at a small tolerance almost every piece is that flat.
    const IwVector3d chord = p1 - p0;
    const double chordLength = chord.Length();
    if (chordLength > 0.0 && t0.Dot(chord) > 0.0 && t1.Dot(chord) > 0.0) {
        const double turn = std::asin(std::min(1.0, std::fabs(t0.Cross(chord).z()) / chordLength)) +
                            std::asin(std::min(1.0, std::fabs(t1.Cross(chord).z()) / chordLength));
        if (2.0 * turn < 0.5 * kMinArcSweepRadians) return none;
    }

    IwControlPoint controlPoints[kBiarcControlPointCount];
    int lastIndex = -1;
    if (N_FitArcToEndPtsAndTangents(p0, t0, p1, t1, controlPoints, lastIndex) != 0 ||
        lastIndex != kBiarcLastControlPointIndex)
        return none;

    static constexpr double kKnots[kBiarcLastKnotIndex + 1] = {0.0, 0.0, 0.0, 0.5, 0.5, 1.0, 1.0, 1.0};
    IwBSplineCurve* biarc =
        new (context) IwBSplineCurve(kSpaceDimension, kBiarcLastControlPointIndex, kBiarcLastKnotIndex, kBiarcDegree,
                                     controlPoints, kKnots, nullptr);
    IwCurve* secondHalf = nullptr;
    if (!biarc->IsValid() || biarc->CreateBySplitCurve(context, kBiarcJoinParameter, secondHalf) != kStatusSuccess) {
        delete biarc;
        delete secondHalf;
        return none;
    }

    IwCurve* halves[2] = {biarc, secondHalf};
    IwCurve* arcs[2] = {nullptr, nullptr};
    for (int h = 0; h < 2; ++h) {
        IwAxis2Placement placement;
        double radius = 0.0;
        double startDegrees = 0.0;
        double endDegrees = 0.0;
        if (halves[h] != nullptr &&
            halves[h]->IsArc(kBiarcArcTestSamples, tolerance, placement, radius, startDegrees, endDegrees))
            arcs[h] = MakeArc(placement, radius, startDegrees, endDegrees);
    }
    delete biarc;
    delete secondHalf;
    if (arcs[0] == nullptr || arcs[1] == nullptr) {
        delete arcs[0];
        delete arcs[1];
        return none;
    }
    return {arcs[0], arcs[1]};
}

}  // namespace Orvant

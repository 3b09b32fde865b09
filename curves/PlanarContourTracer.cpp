#include "PlanarContourTracer.h"

#include <algorithm>

#include "ChooseNextCurve.h"
#include "CurveBoxes.h"
#include "CurveBuilder.h"
#include "FindJunctionCandidates.h"
#include "FindStartEnd.h"
#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwCurve.h"
#include "PrepareContourPieces.h"
#include "TracerConstants.h"
#include "Utilities.h"
#include "VantorConstants.h"

namespace Orvant {

namespace {

// Turns every curve in place by `angle` about the Z axis through the origin.
void TurnCurves(const std::vector<IwCurve*>& curves, double angle) {
    IwAxis2Placement placement;  // canonical
    placement.RotateAboutAxis(angle, IwVector3d(0.0, 0.0, 1.0));
    for (IwCurve* curve : curves)
        if (curve != nullptr) curve->Transform(placement, nullptr);
}

// A B-spline piece that is neither a line nor an arc: lines and arcs keep their
// own (exact) parametrisation.
bool IsFreeFormBSpline(const IwCurve* curve) {
    return curve->IsKindOf(IwBSplineCurve_TYPE) && !curve->IsKindOf(IwLine_TYPE) && !curve->IsKindOf(IwCircle_TYPE);
}

}  // namespace

PlanarContourTracer::PlanarContourTracer(const IwTA<IwCurve*>& input, bool rotateFigure)
    : PlanarContourTracer(tracer::CurveArrayToVector(input), rotateFigure) {}

PlanarContourTracer::PlanarContourTracer(const std::vector<IwCurve*>& input, bool rotateFigure) : rotate(rotateFigure) {
    std::vector<IwCurve*> present;
    for (IwCurve* curve : input)
        if (curve != nullptr) present.push_back(curve);
    std::vector<IwCurve*> pieces;
    for (const auto& group : CurveBuilder::SplitCurvesWithEachOther(present))
        for (const CurveBuilder::Piece& piece : group) pieces.push_back(piece.first);
    // What lies within the modelling tolerance is one geometry: duplicates and
    // overlaps become one piece, tails that lead nowhere go, and ends that close
    // gaps below the tolerance meet at junctions of that size.
    const double modelling = Utilities::GetModelingBrepTolerance(kQueryModelingTolerance);
    joinTolerance = std::max(tracer::kTraceTolerance, modelling);
    for (IwCurve* curve : tracer::PrepareContourPieces(pieces, modelling)) {
        if (IsFreeFormBSpline(curve)) {
            auto* bspline = static_cast<IwBSplineCurve*>(curve);
            // A failed scaling leaves the arc-length parametrisation; a failed
            // reparametrisation the piece's own. The piece is used either way.
            if (bspline->ReparametrizeWithArcLength() == IW_SUCCESS)
                bspline->ScaleKnotVector(tracer::kUnitIntervalMin, tracer::kUnitIntervalMax);
        }
        curves.push_back(curve);
    }
    if (rotate) curves = RotateCurves(curves);
}

std::vector<IwCurve*> PlanarContourTracer::RotateCurves(const std::vector<IwCurve*>& list) {
    TurnCurves(list, tracer::kQuarterTurn);
    return list;
}

std::vector<IwCurve*> PlanarContourTracer::TraceContour() {
    using namespace tracer;
    std::vector<IwCurve*> chain;
    // The remaining pieces, indexed by their ends: a step costs about the number of
    // pieces at its junction, so the walk is near-linear in the number of pieces.
    JunctionIndex working(curves, joinTolerance);
    ContourEnd cur = FindStartEnd(curves, kStartUpwardSweep, kTraceTolerance);
    IwCurve* const first = cur.curve;
    const JunctionCandidate firstEnd{first, cur.param};
    const IwVector3d begin = cur.point;
    // Every step takes a piece out of the working list, so the walk ends after at
    // most as many steps as there are pieces; without a start there is none.
    while (cur.curve != nullptr) {
        working.Take(cur.curve);
        chain.push_back(cur.curve);
        const CurvePoint far = OppositeEnd(cur.curve, cur.param);
        std::vector<JunctionCandidate> candidates = working.Candidates(far.point);
        if (PointsNear(far.point, begin, joinTolerance)) {
            // Back where the walk began (the first piece itself when it is closed).
            // The outline is closed unless it passes this point twice (a vertex where
            // two parts of the figure touch) and goes on into a part not yet walked:
            // the first piece competes with the pieces that meet here, and the walk
            // ends when it is the outermost of them. A piece that only lies nearest
            // across a gap does not compete.
            std::vector<JunctionCandidate> here = {firstEnd};
            for (const JunctionCandidate& c : candidates)
                if (IsAtCurveEnd(c.curve, far.point, joinTolerance)) here.push_back(c);
            candidates = here;
        }
        if (candidates.empty()) break;
        const JunctionChoice choice = ChooseNextCurve({cur.curve, far.param}, cur.regionOnRight, candidates);
        if (choice.curve == first) break;
        ContourEnd next;
        next.regionOnRight = choice.regionOnRight;
        next.param = choice.param;
        next.curve = choice.curve;
        if (choice.curve != nullptr) choice.curve->EvaluatePoint(choice.param, next.point);
        cur = next;
    }
    if (rotate) TurnCurves(chain, -kQuarterTurn);
    return chain;
}

IwTA<IwCurve*> PlanarContourTracer::TraceContourArray() {
    const std::vector<IwCurve*> chain = TraceContour();
    const ULONG length = static_cast<ULONG>(chain.size());
    IwCurve** buffer = new IwCurve*[length];
    std::copy(chain.begin(), chain.end(), buffer);
    return IwTA<IwCurve*>(length, buffer, length, 1);
}

}  // namespace Orvant

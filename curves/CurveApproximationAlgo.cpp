#include "CurveApproximationAlgo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CurveConstants.h"
#include "DistanceToLineOrArc.h"
#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwCurve.h"
#include "IwLine.h"

namespace Orvant {

CurveApproximationAlgo::CurveApproximationAlgo(IwContext& context_, double tolerance_)
    : context(context_), tolerance(tolerance_), epsilon(kDefaultEpsilon), allowArcs(true) {
    SetAllowArcs(true);
}

CurveApproximationAlgo::~CurveApproximationAlgo() = default;

bool CurveApproximationAlgo::SetAllowArcs(bool allow) {
    const bool previous = allowArcs;
    allowArcs = allow;
    return previous;
}

void CurveApproximationAlgo::SetEpsilon(double epsilon_) { epsilon = epsilon_; }

ReplacementValidator CurveApproximationAlgo::SetValidator(ReplacementValidator validator_) {
    std::swap(validator, validator_);
    return validator_;
}

bool CurveApproximationAlgo::CurveInXYPlane(IwCurve* curve) {
    // The whole curve, not only its ends: a curve may leave the plane between ends
    // that lie in it (a half circle standing upright on its diameter).
    bool onPlane = false;
    double deviation = 0.0;
    return curve != nullptr &&
           curve->IsOnPlane(IwVector3d(0.0, 0.0, 0.0), IwVector3d(0.0, 0.0, 1.0), epsilon, onPlane, deviation) ==
               kStatusSuccess &&
           onPlane;
}

bool CurveApproximationAlgo::PointNearCurve(const IwVector3d& point, IwCurve* curve) {
    // Two answers are certain without asking the kit for its nearest point: a line or
    // an arc known to pass within the tolerance, and a curve whose control box (which
    // holds the curve) lies farther away. Every other case is the kit's to decide.
    double distance = 0.0;
    if (DistanceToLineOrArc(curve, point, distance) && distance <= tolerance) return true;
    IwExtent3d box;
    if (curve->CalculateBoundingBox(curve->GetNaturalInterval(), box) == kStatusSuccess &&
        DistanceToBox(point, box) > tolerance)
        return false;
    return DropPointWithinTolerance(point, curve);
}

bool CurveApproximationAlgo::DropPointWithinTolerance(const IwVector3d& point, IwCurve* curve) {
    bool found = false;
    double parameter = 0.0;
    double distance = 0.0;
    const long status = curve->DropPoint(curve->GetNaturalInterval(), point, tolerance, found, parameter, distance);
    return status == kStatusSuccess && found && distance <= tolerance;
}

bool CurveApproximationAlgo::CurvesWithinTolerance(IwCurve** curves, unsigned long count, IwCurve** others,
                                                   unsigned long otherCount) {
    // A sample may be near any of the others; the search starts at the one that was
    // near the previous sample, since samples run along the chain.
    unsigned long hint = 0;
    for (unsigned long c = 0; c < count; ++c) {
        const IwExtent1d interval = curves[c]->GetNaturalInterval();
        for (int k = 0; k < kDeviationSampleCount; ++k) {
            IwVector3d sample;
            // A sample the kit cannot evaluate cannot be shown to be near.
            if (curves[c]->EvaluatePoint(interval.Evaluate(k * kDeviationSampleStep), sample) != kStatusSuccess)
                return false;
            bool near = false;
            for (unsigned long step = 0; step < otherCount && !near; ++step) {
                const unsigned long o = (hint + step) % otherCount;
                if (PointNearCurve(sample, others[o])) {
                    near = true;
                    hint = o;
                }
            }
            if (!near) return false;
        }
    }
    return true;
}

double DistanceToBox(const IwVector3d& point, const IwExtent3d& box) {
    if (!box.IsInitialized()) return 0.0;
    double squared = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double below = box.GetMin()[axis] - point[axis];
        const double above = point[axis] - box.GetMax()[axis];
        const double outside = std::max({below, above, 0.0});
        squared += outside * outside;
    }
    return std::sqrt(squared);
}

bool CurveApproximationAlgo::IsAcceptableReplacement(IwBSplineCurve** replaced, unsigned long replacedCount,
                                                     IwCurve** replacement, unsigned long replacementCount) {
    // The replaced run as plain curves for the deviation test in both directions.
    IwTA<IwCurve*> replacedCurves;
    for (unsigned long i = 0; i < replacedCount; ++i) replacedCurves.Add(replaced[i]);
    IwCurve** replacedData = replacedCurves.GetData();
    return CurvesWithinTolerance(replacedData, replacedCount, replacement, replacementCount) &&
           CurvesWithinTolerance(replacement, replacementCount, replacedData, replacedCount) &&
           Validate(replacement, replacementCount, replaced, replacedCount);
}

bool CurveApproximationAlgo::Validate(IwCurve** replacement, unsigned long replacementCount, IwBSplineCurve** replaced,
                                      unsigned long replacedCount) {
    if (!validator) return true;
    return validator(replacement, replacementCount, replaced, replacedCount);
}

IwCurve* CurveApproximationAlgo::CopyCurve(IwCurve* curve) {
    IwCurve* copy = nullptr;
    if (curve == nullptr || curve->Copy(context, copy) != kStatusSuccess) return nullptr;
    return copy;
}

IwLine* CurveApproximationAlgo::MakeLine(const IwVector3d& start, const IwVector3d& end) {
    IwLine* line = nullptr;
    if (IwLine::CreateLineSegment(context, 3, start, end, line, nullptr) != kStatusSuccess) {
        delete line;
        return nullptr;
    }
    return line;
}

bool CurveApproximationAlgo::AppendLine(IwTA<IwCurve*>& out, const IwVector3d& start, const IwVector3d& end) {
    IwLine* line = MakeLine(start, end);
    if (line == nullptr) return false;
    if (out.Add(line) == IW_TA_FAILURE) {
        delete line;
        return false;
    }
    return true;
}

IwCircle* CurveApproximationAlgo::MakeArc(const IwAxis2Placement& placement, double radius, double startDegrees,
                                          double endDegrees) {
    const double halfSweep = (endDegrees - startDegrees) * kRadiansPerDegree * 0.5;
    if (!(std::fabs(std::sin(halfSweep)) >= kMinArcHalfSweepSine)) return nullptr;
    const IwAxis2Placement frame(placement.GetOrigin(), placement.GetXAxis(), placement.GetYAxis());
    IwCircle* arc = new (context) IwCircle(frame, IwExtent1d(startDegrees, endDegrees), radius, 3, nullptr);
    if (!arc->IsValid()) {
        delete arc;
        return nullptr;
    }
    return arc;
}

IwBSplineCurve* CurveApproximationAlgo::CopyWithInsertedKnots(IwCurve* curve, int knotCount) {
    if (knotCount < 1) return nullptr;
    IwCurve* copy = CopyCurve(curve);
    if (copy == nullptr) return nullptr;
    IwBSplineCurve* refined = dynamic_cast<IwBSplineCurve*>(copy);
    if (refined == nullptr || refined->InsertKnots(static_cast<ULONG>(knotCount), nullptr) != kStatusSuccess) {
        delete copy;
        return nullptr;
    }
    return refined;
}

}  // namespace Orvant

// CurveApproximationAlgo::SplitAtPropertyPoints and SplitAllAtPropertyPoints: a curve
// cut into pieces at its curvature extrema and inflection points.
#include <vector>

#include "CurveApproximationAlgo.h"
#include "CurveConstants.h"
#include "IwBSplineCurve.h"
#include "IwCurve.h"
#include "IwSolution.h"

namespace Orvant {
namespace {

// True when the curve is longer than `tolerance` over [a, b]; a length the kit cannot
// give counts as no longer.
bool LongerThan(const IwCurve& curve, double a, double b, double tolerance) {
    double length = 0.0;
    if (curve.ApproximateLength(IwExtent1d(a, b), kPropertySplitLengthPoints, length) != kStatusSuccess) return false;
    return length > tolerance;
}

// Appends `piece` to `out`, or deletes it and answers false when `out` cannot grow.
bool Append(IwTA<IwBSplineCurve*>& out, IwBSplineCurve* piece) {
    if (out.Add(piece) != IW_TA_FAILURE) return true;
    delete piece;
    return false;
}

}  // namespace

long CurveApproximationAlgo::SplitAtPropertyPoints(IwCurve* curve, IwTA<IwBSplineCurve*>& out) {
    if (curve == nullptr) return kStatusFailure;
    const auto copyOf = [this](IwCurve* original, IwBSplineCurve*& copy) -> long {
        IwCurve* made = nullptr;
        const long status = original->Copy(context, made);
        if (status != kStatusSuccess) return status;
        copy = dynamic_cast<IwBSplineCurve*>(made);
        if (copy == nullptr) {
            delete made;
            return kStatusFailure;
        }
        return kStatusSuccess;
    };

    IwBSplineCurve* copy = nullptr;
    if (curve->IsDegenerate(tolerance) || curve->IsLinear(tolerance) ||
        curve->IsLine(kPropertySplitLineSamples, tolerance)) {
        const long status = copyOf(curve, copy);
        if (status != kStatusSuccess) return status;
        return Append(out, copy) ? kStatusSuccess : IW_ERR_OUT_OF_MEMORY;
    }

    const IwExtent1d interval = curve->GetNaturalInterval();
    IwSolutionArray solutions;
    long status = curve->GlobalPropertyAnalysis(interval, kCurvaturePointsProperty, nullptr, nullptr,
                                                kPropertyAnalysisTolerance, solutions);
    if (status != kStatusSuccess) return status;
    status = copyOf(curve, copy);
    if (status != kStatusSuccess) return status;

    // The split parameters: points farther than the tolerance along the curve from the
    // previous split (at first the start), without those that leave no more than the
    // tolerance after them.
    std::vector<double> splits;
    double previous = interval.GetMin();
    for (ULONG i = 0; i < solutions.GetSize(); ++i) {
        const IwSolution& solution = solutions.GetAt(i);
        if (solution.propertyType != kCurvaturePointsProperty) continue;
        const double t = solution.parameters[0];
        if (LongerThan(*curve, previous, t, tolerance)) {
            splits.push_back(t);
            previous = t;
        }
    }
    while (!splits.empty() && !LongerThan(*curve, splits.back(), interval.GetMax(), tolerance)) splits.pop_back();

    IwBSplineCurve* rest = copy;
    for (double t : splits) {
        IwCurve* after = nullptr;
        if (rest->CreateBySplitCurve(context, t, after) != kStatusSuccess) continue;
        IwBSplineCurve* next = dynamic_cast<IwBSplineCurve*>(after);
        if (next == nullptr) {
            // Cannot happen for kit curves (a split keeps the class); the front part is
            // kept as it is and the rest lost, so say so.
            delete after;
            return Append(out, rest) ? kStatusFailure : IW_ERR_OUT_OF_MEMORY;
        }
        if (!Append(out, rest)) {
            delete next;
            return IW_ERR_OUT_OF_MEMORY;
        }
        rest = next;
    }
    return Append(out, rest) ? kStatusSuccess : IW_ERR_OUT_OF_MEMORY;
}

long CurveApproximationAlgo::SplitAllAtPropertyPoints(const IwTA<IwCurve*>& in, IwTA<IwBSplineCurve*>& out) {
    out.RemoveAll();
    long first = kStatusSuccess;
    for (ULONG i = 0; i < in.GetSize(); ++i) {
        const long status = SplitAtPropertyPoints(in.GetAt(i), out);
        if (status != kStatusSuccess && first == kStatusSuccess) first = status;
    }
    return first;
}

}  // namespace Orvant

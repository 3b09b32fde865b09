#pragma once
#include "IwAxis2Placement.h"
#include "IwExtent.h"
#include "IwTA.h"
#include "IwVector3d.h"
#include "ReplacementValidator.h"

class IwContext;
class IwCurve;
class IwBSplineCurve;
class IwLine;
class IwCircle;

namespace Orvant {

// Common base of the chain algorithms CircularArcsApproximator and
// SmallFilletRemover: the kit context for new curves, the fit tolerance, the
// planarity epsilon, the switch that allows circular arcs and the caller's veto on
// replacements, and the geometric building blocks both algorithms share.
//
// All geometry lives in the XY plane: the algorithms accept only curves whose ends
// lie at z = 0 within the epsilon, and every curve they make lies at z = 0. Lengths
// are in model units, angles in degrees.
//
// An algorithm object lives for one conversion: constructed, given its epsilon and
// validator, run once, destroyed. It owns no kit objects between calls; every kit
// object a building block makes and does not hand back is deleted before it returns.
// Kit failures become null results, false or the kit's status; nothing throws.
class CurveApproximationAlgo {
  public:
    // `context` is held by reference and must outlive the object; `tolerance` is the
    // fit tolerance (> 0). Epsilon 1e-12, arcs allowed, no validator.
    CurveApproximationAlgo(IwContext& context, double tolerance);
    CurveApproximationAlgo(const CurveApproximationAlgo&) = delete;
    CurveApproximationAlgo& operator=(const CurveApproximationAlgo&) = delete;
    virtual ~CurveApproximationAlgo();

    // Stores whether arcs may be fitted and answers the previous value. Without arcs
    // the arc and biarc fits refuse and runs are replaced by line segments only.
    bool SetAllowArcs(bool allow);

    // The planarity epsilon of the XY-plane test of input curves.
    void SetEpsilon(double epsilon);

    // Installs `validator` and answers the one held before.
    ReplacementValidator SetValidator(ReplacementValidator validator);

  protected:
    // True when the whole of `curve` lies within epsilon of z = 0 (the kit's exact
    // largest distance from the plane, not samples). A curve the kit cannot measure
    // is not in the plane.
    bool CurveInXYPlane(IwCurve* curve);

    // True when `curve` passes within the tolerance of `point`: the kit's nearest
    // point (over the natural interval) is found within it. Lines and arcs that
    // certainly pass near, and curves whose control box lies farther away, are
    // answered without the kit's search, with the same answer.
    bool PointNearCurve(const IwVector3d& point, IwCurve* curve);

    // The kit's nearest-point search alone: found within the tolerance.
    bool DropPointWithinTolerance(const IwVector3d& point, IwCurve* curve);

    // True when each of 17 evenly spaced sample points (both ends included) of every
    // curve of `curves` lies within the tolerance of some curve of `others`. No
    // curves: true; curves but no others: false.
    bool CurvesWithinTolerance(IwCurve** curves, unsigned long count, IwCurve** others, unsigned long otherCount);

    // The two-sided deviation test in both directions, then Validate.
    bool IsAcceptableReplacement(IwBSplineCurve** replaced, unsigned long replacedCount, IwCurve** replacement,
                                 unsigned long replacementCount);

    // The validator's answer, or true when there is none.
    bool Validate(IwCurve** replacement, unsigned long replacementCount, IwBSplineCurve** replaced,
                  unsigned long replacedCount);

    // A copy of `curve` in the algorithm's context (owned by the caller), or null.
    IwCurve* CopyCurve(IwCurve* curve);

    // A new segment from start to end (owned by the caller), or null when the kit
    // makes none (ends within 1e-12 of each other, points not finite).
    IwLine* MakeLine(const IwVector3d& start, const IwVector3d& end);

    // Appends MakeLine(start, end) to `out` and answers true; when the kit makes no
    // segment nothing is appended (no empty entry) and the answer is false.
    bool AppendLine(IwTA<IwCurve*>& out, const IwVector3d& start, const IwVector3d& end);

    // A new arc about placement's origin and Z axis from startDegrees to endDegrees
    // (owned by the caller). Null when the sweep lies within about 0.1146 degrees of a
    // multiple of 360 (empty sweeps and full circles) or the kit refuses the arc.
    IwCircle* MakeArc(const IwAxis2Placement& placement, double radius, double startDegrees, double endDegrees);

    // A copy of `curve` refined with `knotCount` new knots per span (owned by the
    // caller); null for knotCount < 1, a curve that is no B-spline or a kit failure.
    IwBSplineCurve* CopyWithInsertedKnots(IwCurve* curve, int knotCount);

    // Appends to `out` a copy of `curve` in the algorithm's context, split at its
    // curvature points (IwCurve::GlobalPropertyAnalysis, property type 1: curvature
    // extrema and inflection points), the pieces in chain order and owned by the owner
    // of `out`. A curve that is degenerate, linear or a line at the tolerance is copied
    // whole, and so is one without such points. Points closer than the tolerance (by
    // length along the curve) to the previous split, or to the curve's start, are
    // passed over, and the last splits are dropped while the rest of the curve after
    // them is no longer than the tolerance; a split the kit refuses is skipped. Answers
    // 1000, or the kit's status of the analysis or the copy (nothing appended then);
    // kStatusFailure for a null curve.
    long SplitAtPropertyPoints(IwCurve* curve, IwTA<IwBSplineCurve*>& out);

    // Empties `out` (deleting nothing) and appends the pieces of every curve of `in`
    // in order (SplitAtPropertyPoints). Every curve is tried; the answer is the first
    // status other than 1000, or 1000.
    long SplitAllAtPropertyPoints(const IwTA<IwCurve*>& in, IwTA<IwBSplineCurve*>& out);

    IwContext& context;
    double tolerance;
    double epsilon;
    bool allowArcs;
    ReplacementValidator validator;
};

// Distance of `point` from the axis-aligned `box` (0 inside it, and for an empty box).
double DistanceToBox(const IwVector3d& point, const IwExtent3d& box);

}  // namespace Orvant

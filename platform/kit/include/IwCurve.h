#pragma once
#include "IwAObject.h"
#include "IwAxis2Placement.h"
#include "IwExtent.h"
#include "IwSolution.h"
#include "IwStatus.h"
#include "IwTA.h"
#include "IwVector3d.h"

class IwBSplineCurve;

// Run-time type ids of the kit's curves, for IwCurve::IsKindOf.
typedef unsigned long IwTypeId;
constexpr IwTypeId IwCurve_TYPE = 14001;
constexpr IwTypeId IwBSplineCurve_TYPE = 14033;
constexpr IwTypeId IwLine_TYPE = 14034;
constexpr IwTypeId IwCircle_TYPE = 14035;

// Property types of IwCurve::GlobalPropertyAnalysis.
// The points where the curve's curvature has a local extremum or where the curve
// changes the side it turns to (inflection points), for the curve taken in its own
// plane: inside the knot spans those that Open CASCADE's local analysis of plane
// curves (Geom2dLProp_CurAndInf2d) finds, and the inner knots across which the
// curvature or its slope changes sign (where the slope jumps instead of passing
// through zero).
constexpr unsigned long IW_CURVE_PROPERTY_CURVATURE_POINTS = 1;

// A parametric curve in 3D over a finite natural interval [t0, t1].
//
// Conventions of every operation:
// - the answer is a status: IW_SUCCESS, or a failure value of IwStatus.h; outputs
//   are only written on success unless stated otherwise;
// - a parameter interval must lie within the natural interval (a few ulps of slack
//   at its ends); a null interval pointer means the natural interval;
// - new curves are allocated in the context the caller names and owned by the
//   caller;
// - no Open CASCADE exception leaves a kit call: it is answered IW_ERR_GENERIC.
//
// Every concrete kit curve is a B-spline (IwBSplineCurve, IwLine, IwCircle).
class IwCurve : public IwAObject {
  public:
    IwCurve() = default;
    explicit IwCurve(IwContext* context) : IwAObject(context) {}
    IwCurve(const IwCurve& other) : IwAObject(other) {}
    ~IwCurve() override = default;

    // A new copy of this curve, of the same class, in `context`.
    virtual IwStatus Copy(IwContext& context, IwCurve*& copy) const = 0;

    // True when the curve is of the kind `type` or derives from it
    // (IwCurve_TYPE, IwBSplineCurve_TYPE (14033), IwLine_TYPE, IwCircle_TYPE).
    virtual bool IsKindOf(IwTypeId type) const { return type == IwCurve_TYPE; }

    // The parameter range of the curve.
    virtual IwExtent1d GetNaturalInterval() const = 0;

    // The point (results[0]) and the first `numDerivatives` derivatives
    // (results[1..]) at parameter t; `results` holds numDerivatives + 1 vectors.
    // At a knot where a derivative jumps, `fromLeft` picks the left-hand limit,
    // otherwise the right-hand one. With `checkInterval` a parameter outside the
    // natural interval answers IW_ERR_BAD_ARGUMENT; without it the end spans are
    // extended.
    virtual IwStatus Evaluate(double t, ULONG numDerivatives, bool fromLeft, IwVector3d* results,
                              bool checkInterval = true) const = 0;

    // The point at parameter t (Evaluate without derivatives).
    IwStatus EvaluatePoint(double t, IwVector3d& point) const;

    // The point (results[0]) and the first `numDerivatives` (0 to 3) derivatives of
    // the curve with respect to its arc length at parameter t (results[1..]): the
    // unit tangent, the curvature vector (length 1 / radius, 0 on a straight
    // piece) and its derivative. They do not depend on how the curve is
    // parametrised, except that the tangent follows the parameter's direction.
    // `fromLeft` as for Evaluate; t must lie within the natural interval. A point
    // where the curve stands still (first derivative of length below 1e-100)
    // answers IW_ERR_GENERIC; more than 3 derivatives IW_ERR_BAD_ARGUMENT.
    IwStatus EvaluateGeometric(double t, ULONG numDerivatives, bool fromLeft, IwVector3d* results) const;

    // The places where this curve over `interval` and `other` over
    // `otherInterval` come within `tolerance` (>= 0; 0 means rounding only) of each
    // other. `solutions` is replaced by one solution per place, in increasing
    // parameter on this curve: each crossing or touching point, and every end of
    // either interval that lies within the tolerance of the other curve, so that
    // where the curves run together over a stretch the ends of that stretch are
    // reported. Places closer than the tolerance on both curves are one solution
    // (the one of smallest distance), and so are neighbouring points of a touch
    // between which the curves stay within the tolerance. Where the curves merely
    // pass near each other several times without meeting, only the nearest pass of
    // every pair of knot spans is found (a pair of spans whose search gives no
    // answer adds nothing beyond the ends). `options` is reserved and must be 0.
    // IW_ERR_BAD_ARGUMENT for an interval outside a natural interval, a bad
    // tolerance or an invalid curve; IW_ERR_GENERIC when the geometry kernel fails.
    IwStatus GlobalCurveIntersect(const IwExtent1d& interval, const IwCurve& other, const IwExtent1d& otherInterval,
                                  double tolerance, IwSolutionArray& solutions, ULONG options = 0) const;

    // True when the curve over `interval` (the natural interval when null) is no
    // longer than `tolerance` (>= 0): all of it then lies within the tolerance of its
    // start. False when the length cannot be had (an invalid curve, a bad interval).
    bool IsDegenerate(double tolerance, const IwExtent1d* interval = nullptr) const;

    // True when the whole curve lies within `tolerance` (>= 0) of one straight line;
    // unlike IsLine it may run back along the line, be closed or point-like. Decided on
    // the control points, which the curve never leaves: all of them within the
    // tolerance of the line through the first one and the one farthest from it. So a
    // true answer is always right, while a curve that stays within the tolerance of a
    // line although its control polygon strays farther answers false.
    bool IsLinear(double tolerance) const;

    // The points of the curve over `interval` that have the property `propertyType`,
    // strictly inside the interval, in increasing parameter: `solutions` is replaced,
    // one solution per point (parameter and point at index 0, propertyType set).
    // IW_CURVE_PROPERTY_CURVATURE_POINTS (1) is the only type: the curvature extrema
    // and inflection points of a curve whose control points lie within `tolerance`
    // (> 0) of one plane (IW_ERR_POINTS_SCATTERED otherwise); a curve whose control
    // points lie on one line within it has none. `parameter` and `vector` are for
    // other types and must be null. A curve of constant curvature (a line, an arc) has
    // no such points; on one that is nearly so, the points found where the curvature
    // varies by rounding only are not meaningful. IW_ERR_BAD_ARGUMENT for another type,
    // a parameter or vector given, a bad tolerance or interval or an invalid curve;
    // IW_ERR_GENERIC when the analysis fails.
    IwStatus GlobalPropertyAnalysis(const IwExtent1d& interval, unsigned long propertyType, const double* parameter,
                                    const IwVector3d* vector, double tolerance, IwSolutionArray& solutions) const;

    // The points at the two ends of the natural interval and, when asked, their
    // parameters.
    virtual IwStatus GetEnds(IwVector3d& start, IwVector3d& end, double* startParameter = nullptr,
                             double* endParameter = nullptr) const = 0;

    virtual ULONG GetNumberControlPoints() const = 0;

    // The distinct knot values within `interval` (the natural interval when null),
    // in increasing order: the interval's start, every knot strictly inside it, the
    // interval's end. `multiplicities` receives each value's multiplicity in the
    // knot vector (0 for an interval end that is no knot).
    virtual IwStatus GetKnots(IwTA<double>& knots, IwTA<ULONG>* multiplicities = nullptr,
                              const IwExtent1d* interval = nullptr) const = 0;

    // True when the curve is a straight segment within `tolerance`: every point of
    // it lies within the tolerance of the chord between its ends and it runs from
    // start to end without turning back (checked at `samplesPerSpan` points of
    // every knot span). A closed or point-like curve (chord not longer than the
    // tolerance) is no line, except that an IwLine always is one, however short.
    // A tolerance of 0 means rounding only (1e-12 of the curve's size). `start` and
    // `end` receive the ends when the answer is true.
    virtual bool IsLine(ULONG samplesPerSpan, double tolerance, IwVector3d& start, IwVector3d& end) const = 0;
    bool IsLine(ULONG samplesPerSpan, double tolerance) const;

    // True when the curve is a circular arc within `tolerance` (checked at
    // `samplesPerSpan` points of every knot span, at least 4). On true: placement
    // has the arc's centre as origin, the arc lies in its XY plane and runs
    // counter-clockwise about its Z axis from startDegrees to endDegrees (in
    // (0, 360] apart); the radius is `radius`. A line is no arc.
    virtual bool IsArc(ULONG samplesPerSpan, double tolerance, IwAxis2Placement& placement, double& radius,
                       double& startDegrees, double& endDegrees) const = 0;

    // Whether the curve (over `interval`) lies within `tolerance` of the plane
    // through planePoint with `normal` (any length but zero: IW_ERR_BAD_ARGUMENT).
    // `deviation` receives the largest distance of the curve from the plane, found
    // exactly (not by sampling); onPlane = deviation <= tolerance.
    virtual IwStatus IsOnPlane(const IwVector3d& planePoint, const IwVector3d& normal, double tolerance, bool& onPlane,
                               double& deviation, const IwExtent1d* interval = nullptr) const = 0;

    // A box that contains the curve over `interval` (the box of the control
    // points of that piece): quick, not tight. `box` is replaced.
    virtual IwStatus CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const = 0;

    // The smallest axis-aligned box of the curve over `interval`, from the curve's
    // end points and the exact extremes of each coordinate. `box` is replaced.
    virtual IwStatus CalculateTightBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const = 0;

    // The arc length over `interval` by Gauss-Legendre quadrature with
    // `pointsPerSpan` nodes in every knot span (1 to 61; more is more exact).
    virtual IwStatus ApproximateLength(const IwExtent1d& interval, ULONG pointsPerSpan, double& length) const = 0;

    // A polyline of the curve over `interval`: the points include both ends, every
    // point of the curve lies within `chordTolerance` (> 0) of the polyline, the
    // turn between consecutive chords is at most `angleTolerance` radians when it
    // is > 0, and there are at least max(2, minPoints) points. Each non-null output
    // is replaced: parameters, points, unit tangents (zero where the curve has no
    // tangent). More than 1,000,000 points answers IW_ERR_BAD_ARGUMENT.
    virtual IwStatus Tessellate(const IwExtent1d& interval, double chordTolerance, double angleTolerance,
                                ULONG minPoints, IwTA<double>* parameters, IwTA<IwVector3d>* points,
                                IwTA<IwVector3d>* tangents) const = 0;

    // The point of the curve over `interval` nearest `point`: its parameter and its
    // distance, the ends included; `found` tells whether that distance is within
    // `tolerance`.
    virtual IwStatus DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance, bool& found,
                               double& parameter, double& distance) const = 0;

    // Moves the curve in place: every point p goes to placement's world image of
    // (scale.x * p.x, scale.y * p.y, scale.z * p.z) (no scale: p itself). So with a
    // placement {origin, X, Y} local coordinates go into world ones, and with the
    // placement's Invert world coordinates into local ones. The parametrisation is
    // kept. A zero scale component answers IW_ERR_BAD_ARGUMENT; a circle accepts
    // only scales equal in magnitude on all three axes.
    virtual IwStatus Transform(const IwAxis2Placement& placement, const IwVector3d* scale = nullptr) = 0;

    // Reverses the direction of the curve: the point that was at t is afterwards
    // at interval.min + interval.max - t. With the natural interval as `interval`
    // the natural interval stays; `newInterval` receives the natural interval
    // afterwards (it may be the same object as `interval`).
    virtual IwStatus ReverseParameterization(const IwExtent1d& interval, IwExtent1d& newInterval) = 0;

    // Splits the curve at `parameter` (strictly inside the natural interval): this
    // curve is trimmed to [t0, parameter] and `after` receives a new curve of the
    // same class over [parameter, t1] in `context`. Both keep the parametrisation.
    virtual IwStatus CreateBySplitCurve(IwContext& context, double parameter, IwCurve*& after) = 0;

    // A B-spline image of the curve from parameters[0] to the last parameter (an
    // increasing list of at least two values within the natural interval; the
    // inner ones become knots of the result), within `tolerance` of the curve.
    // Kit curves are B-splines already, so the image is exact and `maxError`
    // receives 0. The result is a plain IwBSplineCurve in `context`.
    virtual IwStatus ApproximateCurve(IwContext& context, const IwTA<double>& parameters, double tolerance,
                                      double& maxError, IwBSplineCurve*& result) const = 0;
};

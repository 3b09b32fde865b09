#pragma once
#include <memory>
#include <vector>

#include "IwControlPoint.h"
#include "IwCurve.h"

struct IwBSplineCurveOcct;
class IwBSplineCurveAccess;

// A NURBS curve: degree p, n control points in the kit's layout (IwControlPoint:
// {x, y, z, w}, x, y, z weighted by w on rational curves, w = lowest double for a
// point without weight) and a full knot vector of n + p + 1 non-decreasing values.
// The natural interval is [knot[p], knot[n]]; the knot vector need not be clamped.
//
// A curve built from bad data (see the constructor) is not valid: IsValid answers
// false and every operation answers IW_ERR_BAD_ARGUMENT.
class IwBSplineCurve : public IwCurve {
  public:
    // dimension: 3, or 2 (the z coordinates are then taken as 0);
    // lastControlPointIndex: n - 1 for n >= 2 control points in `controlPoints`;
    // lastKnotIndex: n + p, the index of the last of the n + p + 1 values in `knots`;
    // degree: p, 1 to 25.
    // The curve is rational when any control point carries a weight; weights must
    // be positive. Knots must be finite and non-decreasing with a natural interval
    // of positive length, and no inner knot may repeat more than p times.
    // `context`, when not null, is recorded as the curve's context (normally the
    // context of the allocation `new (context) IwBSplineCurve(...)` is recorded).
    // Example: a cubic Bezier curve is (3, 3, 7, 3, four points, {0,0,0,0,1,1,1,1}).
    IwBSplineCurve(ULONG dimension, ULONG lastControlPointIndex, ULONG lastKnotIndex, short degree,
                   const IwControlPoint* controlPoints, const double* knots, IwContext* context = nullptr);
    IwBSplineCurve(const IwBSplineCurve& other);
    IwBSplineCurve& operator=(const IwBSplineCurve&) = delete;
    ~IwBSplineCurve() override;

    bool IsValid() const { return m_valid; }
    int GetDegree() const { return m_degree; }
    bool IsRational() const { return m_rational; }
    ULONG GetDimension() const { return m_dimension; }

    // The control points in the kit layout, GetNumberControlPoints() of them; valid
    // until the curve changes.
    const IwControlPoint* GetControlPointsPointer() const { return m_controlPoints.data(); }
    // The full knot vector, GetNumberKnots() = n + p + 1 values.
    const double* GetKnotsPointer() const { return m_knots.data(); }
    ULONG GetNumberKnots() const { return static_cast<ULONG>(m_knots.size()); }

    // Refines the curve without changing its shape: every knot span that overlaps
    // `interval` (all spans when null) gets `knotsPerSpan` new knots, evenly spaced
    // over the part of the span inside the interval. 0 changes nothing. A new value
    // within the kit's knot tolerance (1e-12 of the knot range) of a knot or of the
    // value before it is left out, so a span too short for distinct values gets
    // fewer or none; more than a million knots in all: IW_ERR_BAD_ARGUMENT.
    IwStatus InsertKnots(ULONG knotsPerSpan, const IwExtent1d* interval = nullptr);

    // Maps the parameter linearly so that the natural interval becomes
    // [newMin, newMax] (finite, newMin < newMax); the shape stays. An arc
    // (IwCircle) keeps its angle parametrisation: IW_ERR_BAD_ARGUMENT. On failure
    // the curve is unchanged.
    IwStatus ScaleKnotVector(double newMin, double newMax);

    // Reparametrises the curve by arc length: afterwards the natural interval is
    // [0, L], L the curve's length, and the parameter of a point is the length of
    // the curve from the start to it. A polynomial curve of degree 1 (a line, a
    // polyline) keeps its control points and is exact; any other curve is replaced
    // by a polynomial B-spline within 1e-7 of it (ends exact). An arc (IwCircle)
    // keeps its angle parametrisation: IW_ERR_BAD_ARGUMENT. A curve of no length,
    // or one the approximation cannot follow, answers IW_ERR_GENERIC. On failure
    // the curve is unchanged.
    IwStatus ReparametrizeWithArcLength();

    // IwCurve
    IwStatus Copy(IwContext& context, IwCurve*& copy) const override;
    bool IsKindOf(IwTypeId type) const override;
    IwExtent1d GetNaturalInterval() const override;
    IwStatus Evaluate(double t, ULONG numDerivatives, bool fromLeft, IwVector3d* results,
                      bool checkInterval = true) const override;
    IwStatus GetEnds(IwVector3d& start, IwVector3d& end, double* startParameter = nullptr,
                     double* endParameter = nullptr) const override;
    ULONG GetNumberControlPoints() const override { return static_cast<ULONG>(m_controlPoints.size()); }
    IwStatus GetKnots(IwTA<double>& knots, IwTA<ULONG>* multiplicities = nullptr,
                      const IwExtent1d* interval = nullptr) const override;
    using IwCurve::IsLine;
    bool IsLine(ULONG samplesPerSpan, double tolerance, IwVector3d& start, IwVector3d& end) const override;
    bool IsArc(ULONG samplesPerSpan, double tolerance, IwAxis2Placement& placement, double& radius,
               double& startDegrees, double& endDegrees) const override;
    IwStatus IsOnPlane(const IwVector3d& planePoint, const IwVector3d& normal, double tolerance, bool& onPlane,
                       double& deviation, const IwExtent1d* interval = nullptr) const override;
    IwStatus CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const override;
    IwStatus CalculateTightBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const override;
    IwStatus ApproximateLength(const IwExtent1d& interval, ULONG pointsPerSpan, double& length) const override;
    IwStatus Tessellate(const IwExtent1d& interval, double chordTolerance, double angleTolerance, ULONG minPoints,
                        IwTA<double>* parameters, IwTA<IwVector3d>* points, IwTA<IwVector3d>* tangents) const override;
    IwStatus DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance, bool& found,
                       double& parameter, double& distance) const override;
    IwStatus Transform(const IwAxis2Placement& placement, const IwVector3d* scale = nullptr) override;
    IwStatus ReverseParameterization(const IwExtent1d& interval, IwExtent1d& newInterval) override;
    IwStatus CreateBySplitCurve(IwContext& context, double parameter, IwCurve*& after) override;
    IwStatus ApproximateCurve(IwContext& context, const IwTA<double>& parameters, double tolerance, double& maxError,
                              IwBSplineCurve*& result) const override;

  protected:
    // An invalid, empty curve that a derived class fills with SetData.
    explicit IwBSplineCurve(IwContext* context);

    // Replaces the curve's data after checking it as the public constructor does;
    // false, and the curve unchanged, when the data is bad.
    bool SetData(ULONG dimension, int degree, std::vector<IwControlPoint> controlPoints, std::vector<double> knots);

    // Splits this curve's data at `parameter` into [t0, parameter] (kept here) and
    // [parameter, t1] (put into `after`, a copy of this curve made by the caller).
    // A parameter within the knot tolerance of a knot splits at that knot
    // (SplitParameter), so that neither part starts or ends with a hair-thin span
    // that its own data could not be rebuilt from.
    IwStatus SplitData(double parameter, IwBSplineCurve& after);

    // The parameter at which SplitData splits: `parameter`, or the knot within the
    // kit's knot tolerance (1e-12 of the knot range) of it.
    double SplitParameter(double parameter) const;

    // The check every operation makes on its interval argument: inside the natural
    // interval up to the parameter slack, min <= max. Writes the clamped interval.
    bool CheckInterval(const IwExtent1d& interval, IwExtent1d& clamped) const;

  private:
    friend class IwBSplineCurveAccess;

    bool m_valid = false;
    bool m_rational = false;
    ULONG m_dimension = 3;
    int m_degree = 0;
    std::vector<IwControlPoint> m_controlPoints;
    std::vector<double> m_knots;
    // The same curve as an Open CASCADE B-spline, kept in step with the data above.
    // Never changed in place (copies of this curve may share it).
    std::unique_ptr<IwBSplineCurveOcct> m_occt;
};

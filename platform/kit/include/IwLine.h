#pragma once
#include "IwBSplineCurve.h"

// A straight line segment: a degree-1 B-spline whose ends are exactly the points it
// was made from (and, after a move or split, their exact images). Its parameter
// runs linearly over its natural interval.
class IwLine : public IwBSplineCurve {
  public:
    // A new segment from `start` to `end` in `context`. dimension: 3, or 2 (z taken
    // as 0). The natural interval is `*interval` (finite, of positive length) or,
    // without one, [0, |end - start|]. Answers IW_ERR_BAD_ARGUMENT and makes no line
    // when the points are not finite or lie within 1e-12 of each other (a segment
    // without direction).
    static IwStatus CreateLineSegment(IwContext& context, ULONG dimension, const IwVector3d& start,
                                      const IwVector3d& end, IwLine*& line, const IwExtent1d* interval = nullptr);

    IwLine(const IwLine& other) = default;
    ~IwLine() override = default;

    IwStatus Copy(IwContext& context, IwCurve*& copy) const override;
    bool IsKindOf(IwTypeId type) const override;
    using IwCurve::IsLine;
    // Always true: the ends are the segment's ends.
    bool IsLine(ULONG samplesPerSpan, double tolerance, IwVector3d& start, IwVector3d& end) const override;
    // Always false.
    bool IsArc(ULONG samplesPerSpan, double tolerance, IwAxis2Placement& placement, double& radius,
               double& startDegrees, double& endDegrees) const override;
    // Exact: the distance between the points at the interval's ends.
    IwStatus ApproximateLength(const IwExtent1d& interval, ULONG pointsPerSpan, double& length) const override;

  private:
    IwLine() : IwBSplineCurve(static_cast<IwContext*>(nullptr)) {}
};

#pragma once
#include "IwBSplineCurve.h"

// A circular arc, kept both as its exact parameters (placement, radius, start and
// end angle) and as the rational quadratic B-spline of the same arc, which gives
// its points and parameters.
//
// The arc has centre placement.origin and runs counter-clockwise about the
// placement's Z axis, from the angle startDegrees to endDegrees measured from its X
// axis: the point at angle a is origin + radius * (cos a * X + sin a * Y). The
// B-spline has one span per quarter turn (or less); its natural interval is the
// angle interval in radians, and at its knots the parameter equals the angle (in
// between it differs slightly, as on every rational arc).
class IwCircle : public IwBSplineCurve {
  public:
    // anglesDegrees: [start, end] with 0 < end - start <= 360 (360 is a full
    // circle); radius > 0; dimension 3, or 2 for an arc in the XY plane. Bad input
    // makes an invalid curve (IsValid false, every operation IW_ERR_BAD_ARGUMENT).
    // `context` as for IwBSplineCurve.
    IwCircle(const IwAxis2Placement& placement, const IwExtent1d& anglesDegrees, double radius, ULONG dimension = 3,
             IwContext* context = nullptr);
    IwCircle(const IwCircle& other) = default;
    ~IwCircle() override = default;

    double GetRadius() const { return m_radius; }

    IwStatus Copy(IwContext& context, IwCurve*& copy) const override;
    bool IsKindOf(IwTypeId type) const override;
    // Always true for a valid arc, with its exact parameters.
    bool IsArc(ULONG samplesPerSpan, double tolerance, IwAxis2Placement& placement, double& radius,
               double& startDegrees, double& endDegrees) const override;
    // Exact: radius times the angle between the interval's ends.
    IwStatus ApproximateLength(const IwExtent1d& interval, ULONG pointsPerSpan, double& length) const override;
    // Only scales equal in magnitude on all three axes (a circle stays a circle).
    IwStatus Transform(const IwAxis2Placement& placement, const IwVector3d* scale = nullptr) override;
    // The reversed arc is described about the opposite Z axis: Y and Z flip and the
    // angles become [-end, -start].
    IwStatus ReverseParameterization(const IwExtent1d& interval, IwExtent1d& newInterval) override;
    IwStatus CreateBySplitCurve(IwContext& context, double parameter, IwCurve*& after) override;
    // The nearest point in closed form (the arc's angle nearest the point's).
    IwStatus DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance, bool& found,
                       double& parameter, double& distance) const override;

  private:
    friend class IwBSplineCurveAccess;

    // An invalid arc to fill with Build.
    IwCircle() : IwBSplineCurve(static_cast<IwContext*>(nullptr)) {}
    // Builds the arc from angles in radians; false when the input is bad.
    bool Build(const IwAxis2Placement& placement, double startRadians, double endRadians, double radius,
               ULONG dimension);
    // The arc's angle (radians) of the point at parameter t.
    double AngleAt(double t) const;

    IwAxis2Placement m_placement;
    double m_radius = 0.0;
    double m_startDegrees = 0.0;
    double m_endDegrees = 0.0;
};

/*
 * Holds a circular arc in two forms kept in step: a rational quadratic B-spline in the base class,
 * and a placement, radius and angle range in degrees. Build makes both from one set of inputs.
 * Length and nearest-point queries work on the angle form, with AngleAt turning a curve parameter
 * into an angle. Transform, reversal and splitting let the base class change the spline and then
 * adjust the angle form to match. Parameter and angle do not advance at the same rate within a
 * span, so one cannot simply stand in for the other.
 */
#include "IwCircle.h"

#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "BSplineNearestPoint.h"
#include "IwBSplineCurveAccess.h"
#include "IwConstants.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

namespace {

constexpr double kRadiansPerDegree = IW_PI / 180.0;
constexpr double kDegreesPerRadian = 180.0 / IW_PI;

}  // namespace

// Build stores degrees converted back from radians; the caller's own values replace them here,
// free of round-trip error. The end is capped at one turn because Build accepts a sweep slightly
// over 360 degrees as a full circle. Non-finite angles or a refused Build leave the curve without
// data.
IwCircle::IwCircle(const IwAxis2Placement& placement, const IwExtent1d& anglesDegrees, double radius, ULONG dimension,
                   IwContext* context)
    : IwBSplineCurve(context) {
    const double a = anglesDegrees.GetMin();
    const double b = anglesDegrees.GetMax();
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    if (Build(placement, a * kRadiansPerDegree, b * kRadiansPerDegree, radius, dimension)) {
        m_startDegrees = a;
        m_endDegrees = std::min(b, a + 360.0);
    }
}

// Angles are in radians and also serve as knot values. The circle's own fields are written only
// after SetData succeeds, so a refusal leaves them as they were.
bool IwCircle::Build(const IwAxis2Placement& placement, double startRadians, double endRadians, double radius,
                     ULONG dimension) {
    if (!std::isfinite(radius) || !(radius > 0.0)) return false;
    if (!std::isfinite(startRadians) || !std::isfinite(endRadians)) return false;
    double sweep = endRadians - startRadians;
    if (!(sweep > 0.0) || sweep > IW_TWO_PI * (1.0 + kit::kRelativeSweepSlack)) return false;
    // A sweep within the slack of a full turn is snapped to exactly one turn, so rounding cannot
    // leave a tiny gap or overlap at the seam.
    const bool full = sweep >= IW_TWO_PI * (1.0 - kit::kRelativeSweepSlack);
    if (full) sweep = IW_TWO_PI;
    const IwVector3d& c = placement.GetOrigin();
    const IwVector3d& x = placement.GetXAxis();
    const IwVector3d& y = placement.GetYAxis();
    if (dimension == 2) {
        // An arc of a 2D curve must lie in the XY plane.
        if (c.z() != 0.0 || std::fabs(placement.GetZAxis().z()) < 1.0 - kit::kRelativeZeroTolerance) return false;
    } else if (dimension != 3) {
        return false;
    }
    // The factor just under 1 absorbs rounding: a sweep of three times kMaxArcSpanAngle whose
    // quotient lands a hair above 3 still gives 3 spans, not 4.
    const int spans =
        std::max(1, static_cast<int>(std::ceil(sweep / kit::kMaxArcSpanAngle * (1.0 - kit::kRelativeSweepSlack))));
    const double step = sweep / spans;
    // Weight of a span's middle control point, which sits where the tangents at the span's ends
    // meet, at radius / w. For a 90 degree span w is cos 45 = 0.7071, and the point lies 1.4142
    // radii from the centre. At 180 degrees w would be 0, so a span must stay below that.
    const double w = std::cos(0.5 * step);
    std::vector<IwControlPoint> points;
    // Three equal knots at the start, two at the end of each span and one more after the loop.
    // Four spans give 9 control points and 12 knots, which is points + degree + 1.
    std::vector<double> knots = {startRadians, startRadians, startRadians};
    auto onCircle = [&](double angle, double r) { return c + (x * std::cos(angle) + y * std::sin(angle)) * r; };
    const IwVector3d first = onCircle(startRadians, radius);
    points.push_back({first.x(), first.y(), first.z(), 1.0});
    for (int k = 0; k < spans; ++k) {
        const double a0 = startRadians + step * k;
        const bool last = k + 1 == spans;
        const double a1 = last ? startRadians + sweep : startRadians + step * (k + 1);
        const IwVector3d mid = onCircle(a0 + 0.5 * step, radius / w);
        // Coordinates are stored already multiplied by the weight.
        points.push_back({mid.x() * w, mid.y() * w, mid.z() * w, w});
        // Reusing the first point closes a full circle exactly; the sine and cosine one turn later
        // could differ in the last digits.
        const IwVector3d end = (last && full) ? first : onCircle(a1, radius);
        points.push_back({end.x(), end.y(), end.z(), 1.0});
        // The last knot is the end that was asked for, even when the sweep was snapped to a full
        // turn.
        const double knot = last ? endRadians : a1;
        knots.push_back(knot);
        knots.push_back(knot);
    }
    knots.push_back(knots.back());
    if (!SetData(dimension, 2, std::move(points), std::move(knots))) return false;
    m_placement = placement;
    m_radius = radius;
    m_startDegrees = startRadians * kDegreesPerRadian;
    m_endDegrees = (startRadians + sweep) * kDegreesPerRadian;
    return true;
}

// Angle in radians at parameter t, taken from the evaluated point. On an arc from 270 to 450
// degrees, a point at 280 gives phi = -80; the hint is near 280, so the rounding yields one turn
// and -80 + 360 = 280. The hint need only be right to within half a turn. The final clamp keeps
// rounding from stepping off the arc.
double IwCircle::AngleAt(double t) const {
    IwVector3d p;
    EvaluatePoint(t, p);
    IwVector3d local;
    m_placement.InvTransformPoint(p, local);
    const double phi = std::atan2(local.y(), local.x());
    // The parameter runs nearly in step with the angle; its linear image picks the
    // turn that phi belongs to.
    const IwExtent1d natural = GetNaturalInterval();
    const double a = m_startDegrees * kRadiansPerDegree;
    const double b = m_endDegrees * kRadiansPerDegree;
    const double hint = a + (t - natural.GetMin()) / natural.GetLength() * (b - a);
    const double angle = phi + IW_TWO_PI * std::round((hint - phi) / IW_TWO_PI);
    return std::min(std::max(angle, a), b);
}

// copy is assigned only on success.
IwStatus IwCircle::Copy(IwContext& context, IwCurve*& copy) const {
    if (!IsValid()) return IW_ERR_BAD_ARGUMENT;
    try {
        copy = new (context) IwCircle(*this);
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

// ScaleKnotVector and ReparametrizeWithArcLength refuse a curve that answers true for
// IwCircle_TYPE.
bool IwCircle::IsKindOf(IwTypeId type) const { return type == IwCircle_TYPE || IwBSplineCurve::IsKindOf(type); }

// Hands out the stored form without any fitting, so the two unnamed arguments have no effect. The
// outputs are untouched when it returns false.
bool IwCircle::IsArc(ULONG, double, IwAxis2Placement& placement, double& radius, double& startDegrees,
                     double& endDegrees) const {
    if (!IsValid()) return false;
    placement = m_placement;
    radius = m_radius;
    startDegrees = m_startDegrees;
    endDegrees = m_endDegrees;
    return true;
}

// Radius times swept angle: radius 2 over 90 degrees gives 2 * 1.5708 = 3.1416. An end that equals
// a natural bound takes the stored angle, which spares it the rounding of AngleAt.
IwStatus IwCircle::ApproximateLength(const IwExtent1d& interval, ULONG, double& length) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    const IwExtent1d natural = GetNaturalInterval();
    const double a = range.GetMin() == natural.GetMin() ? m_startDegrees * kRadiansPerDegree : AngleAt(range.GetMin());
    const double b = range.GetMax() == natural.GetMax() ? m_endDegrees * kRadiansPerDegree : AngleAt(range.GetMax());
    length = m_radius * std::max(0.0, b - a);
    return IW_SUCCESS;
}

// Scales first, then places. The scale factors may differ in sign but must agree in size, since
// unequal ones would turn the circle into an ellipse.
IwStatus IwCircle::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (!IsValid()) return IW_ERR_BAD_ARGUMENT;
    IwVector3d s(1.0, 1.0, 1.0);
    if (scale != nullptr) s = *scale;
    const double m = std::fabs(s.x());
    if (!std::isfinite(m) || !(m > 0.0)) return IW_ERR_BAD_ARGUMENT;
    if (std::fabs(std::fabs(s.y()) - m) > kit::kUniformScaleRatio * m ||
        std::fabs(std::fabs(s.z()) - m) > kit::kUniformScaleRatio * m)
        return IW_ERR_BAD_ARGUMENT;
    // Dividing the scaled axes by m keeps them at unit length while letting signs through: scale
    // (2, -2, 2) turns a Y axis (0, 1, 0) into (0, -1, 0). Because X and Y are both mapped, a
    // point keeps its angle even when mirrored, and the angle range needs no change.
    auto scaled = [&](const IwVector3d& v) { return IwVector3d(v.x() * s.x(), v.y() * s.y(), v.z() * s.z()); };
    IwVector3d centre;
    IwVector3d x;
    IwVector3d y;
    placement.TransformPoint(scaled(m_placement.GetOrigin()), centre);
    placement.TransformVector(scaled(m_placement.GetXAxis()) / m, x);
    placement.TransformVector(scaled(m_placement.GetYAxis()) / m, y);
    IwAxis2Placement moved;
    // The new frame is settled before the base class touches the spline, so a frame that is
    // refused leaves both forms unchanged.
    if (moved.SetCanonical(centre, x, y) != IW_SUCCESS) return IW_ERR_BAD_ARGUMENT;
    const IwStatus status = IwBSplineCurve::Transform(placement, scale);
    if (status != IW_SUCCESS) return status;
    m_placement = moved;
    m_radius *= m;
    return IW_SUCCESS;
}

IwStatus IwCircle::ReverseParameterization(const IwExtent1d& interval, IwExtent1d& newInterval) {
    if (!IsValid()) return IW_ERR_BAD_ARGUMENT;
    const IwStatus status = IwBSplineCurve::ReverseParameterization(interval, newInterval);
    if (status != IW_SUCCESS) return status;
    // The point at angle a about Z is the point at angle -a about -Z (with Y
    // flipped), and the reversed arc runs from the old end to the old start.
    IwAxis2Placement flipped;
    flipped.SetCanonical(m_placement.GetOrigin(), m_placement.GetXAxis(), -m_placement.GetYAxis());
    m_placement = flipped;
    // An arc from 30 to 90 degrees becomes -90 to -30. The old start must be saved, as its field
    // is overwritten first.
    const double start = m_startDegrees;
    m_startDegrees = -m_endDegrees;
    m_endDegrees = -start;
    return IW_SUCCESS;
}

// The arc keeps the part before the split and after receives the rest: 0 to 90 degrees split at 30
// gives 0 to 30 and 30 to 90. A split at or beyond either end is refused.
IwStatus IwCircle::CreateBySplitCurve(IwContext& context, double parameter, IwCurve*& after) {
    if (!IsValid()) return IW_ERR_BAD_ARGUMENT;
    const IwExtent1d natural = GetNaturalInterval();
    if (!std::isfinite(parameter) || parameter <= natural.GetMin() || parameter >= natural.GetMax())
        return IW_ERR_BAD_ARGUMENT;
    // Measured before the base class splits, because AngleAt relies on the natural interval and
    // angle range of the whole arc.
    const double split = AngleAt(SplitParameter(parameter)) * kDegreesPerRadian;
    IwCurve* rest = nullptr;
    const IwStatus status = IwBSplineCurve::CreateBySplitCurve(context, parameter, rest);
    if (status != IW_SUCCESS) return status;
    // The cast needs the base class to return an IwCircle. Just the start angle is set on it, so
    // its placement, radius and end angle must already be those of this arc.
    static_cast<IwCircle*>(rest)->m_startDegrees = split;
    m_endDegrees = split;
    after = rest;
    return IW_SUCCESS;
}

// Finds the nearest point by angle first and then converts that angle to a parameter. A point
// farther than tolerance still returns IW_SUCCESS with parameter and distance set; found alone
// tells the difference.
IwStatus IwCircle::DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance, bool& found,
                             double& parameter, double& distance) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z()) || std::isnan(tolerance))
        return IW_ERR_BAD_ARGUMENT;
    try {
        const Handle(Geom_BSplineCurve) c = IwBSplineCurveAccess::Occt(*this);
        const IwExtent1d natural = GetNaturalInterval();
        const double a =
            range.GetMin() == natural.GetMin() ? m_startDegrees * kRadiansPerDegree : AngleAt(range.GetMin());
        const double b =
            range.GetMax() == natural.GetMax() ? m_endDegrees * kRadiansPerDegree : AngleAt(range.GetMax());
        auto arcPoint = [&](double angle) {
            return m_placement.GetOrigin() +
                   (m_placement.GetXAxis() * std::cos(angle) + m_placement.GetYAxis() * std::sin(angle)) * m_radius;
        };
        // The nearest point of the whole circle is at the point's own angle; on the
        // arc it is there or at an end. A point on the axis is equally far from all.
        IwVector3d local;
        m_placement.InvTransformPoint(point, local);
        // The two ends are the first candidates, and the start wins a tie.
        double angle = a;
        double best = (point - arcPoint(a)).Length();
        const double atEnd = (point - arcPoint(b)).Length();
        if (atEnd < best) {
            best = atEnd;
            angle = b;
        }
        if (std::hypot(local.x(), local.y()) > 0.0) {
            double own = std::atan2(local.y(), local.x());
            // Moves the angle to its first value not below a. With a = 270, an own angle of 10
            // becomes 370, which lies on an arc ending at 450 but not on one ending at 360; in the
            // second case the better end stands.
            own += IW_TWO_PI * std::ceil((a - own) / IW_TWO_PI);
            if (own <= b && (point - arcPoint(own)).Length() < best) angle = own;
        }
        // An end needs no search, since its parameter is the matching bound of the range.
        double t = angle == a ? range.GetMin() : range.GetMax();
        if (angle != a && angle != b) {
            // The parameter of that point: the span whose end angles hold it, then
            // Newton from the parameter in step with the angle.
            const IwVector3d q = arcPoint(angle);
            // Spans are clipped to the requested range, and those left empty are skipped. The
            // range's own ends reuse a and b, so they compare exactly with the angle.
            for (int i = c->FirstUKnotIndex(); i < c->LastUKnotIndex(); ++i) {
                const double sa = std::max(c->Knot(i), range.GetMin());
                const double sb = std::min(c->Knot(i + 1), range.GetMax());
                if (!(sb > sa)) continue;
                const double angleA = sa == range.GetMin() ? a : AngleAt(sa);
                const double angleB = sb == range.GetMax() ? b : AngleAt(sb);
                if (angle < angleA || angle > angleB) continue;
                const double guess = angleB > angleA ? sa + (angle - angleA) / (angleB - angleA) * (sb - sa) : sa;
                // The search aims at q, on the arc itself, rather than at the given point, so its
                // target distance is zero even when the given point lies near the axis.
                t = RefineNearestParameter(c, i, i + 1, OcctPointFromIw(q), guess, sa, sb);
                break;
            }
        }
        // The distance is measured to the curve at t, so it agrees with the parameter returned.
        IwVector3d onCurve;
        const IwStatus status = EvaluatePoint(t, onCurve);
        if (status != IW_SUCCESS) return status;
        parameter = t;
        distance = (point - onCurve).Length();
        found = distance <= tolerance;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

// t0 and t1 are radians and become the ends of the knot range. Returns null when memory runs out
// or Build refuses the input; in the second case the unfinished circle is deleted first.
IwCircle* IwBSplineCurveAccess::NewCircle(IwContext& context, const IwAxis2Placement& placement, double t0, double t1,
                                          double radius) {
    IwCircle* circle = nullptr;
    try {
        circle = new (context) IwCircle();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!circle->Build(placement, t0, t1, radius, 3)) {
        delete circle;
        return nullptr;
    }
    return circle;
}

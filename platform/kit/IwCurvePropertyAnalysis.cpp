// IwCurve::IsDegenerate, IwCurve::IsLinear and IwCurve::GlobalPropertyAnalysis: the
// curve's size and straightness, and its curvature extrema and inflection points by
// Open CASCADE's local analysis of the curve taken in its own plane.
#include <GProp_PEquation.hxx>
#include <Geom2dLProp_CurAndInf2d.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>
#include <exception>
#include <gp_Pln.hxx>
#include <gp_Vec2d.hxx>
#include <new>
#include <vector>

#include "IwBSplineCurveAccess.h"
#include "IwCurve.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

namespace {

// The curve's Open CASCADE image; null for a curve that is no valid kit B-spline.
Handle(Geom_BSplineCurve) OcctBSpline(const IwCurve& curve) {
    const IwBSplineCurve* bspline = dynamic_cast<const IwBSplineCurve*>(&curve);
    if (bspline == nullptr || !bspline->IsValid()) return Handle(Geom_BSplineCurve)();
    return IwBSplineCurveAccess::Occt(*bspline);
}

bool IntervalInside(const IwCurve& curve, const IwExtent1d& interval) {
    const IwExtent1d natural = curve.GetNaturalInterval();
    const double slack = kit::kRelativeParameterSlack * natural.GetLength();
    const double a = interval.GetMin();
    const double b = interval.GetMax();
    return std::isfinite(a) && std::isfinite(b) && a <= b && a >= natural.GetMin() - slack &&
           b <= natural.GetMax() + slack;
}

// The signed curvature of a plane curve and its derivative with respect to arc
// length, from the first three derivatives by the parameter, both made dimensionless
// by the curve's size (curvature * size, slope * size^2).
struct CurvatureSlope {
    double curvature;
    double slope;
};

CurvatureSlope CurvatureAndSlope(const gp_Vec2d& d1, const gp_Vec2d& d2, const gp_Vec2d& d3, double size) {
    const double speed2 = d1.SquareMagnitude();
    const double speed = std::sqrt(speed2);
    const double turn = d1.Crossed(d2);
    CurvatureSlope result;
    result.curvature = turn / (speed2 * speed) * size;
    result.slope = (d1.Crossed(d3) * speed2 - 3.0 * turn * d1.Dot(d2)) / (speed2 * speed2 * speed2) * size * size;
    return result;
}

// Opposite signs of two values that are both above rounding noise.
bool SignChanges(double left, double right) {
    return left * right < 0.0 && std::fabs(left) > kit::kRelativeCurvatureNoise &&
           std::fabs(right) > kit::kRelativeCurvatureNoise;
}

// The analysis works inside the knot spans, where the curve is smooth; at an inner
// knot the curvature of a curve of continuity C2 may turn without its derivative
// passing through zero (the derivative jumps). Such knots, and knots across which the
// curvature changes sign, are curvature points too: the knots strictly inside
// (a, b) where the one-sided curvatures or their slopes have opposite signs, beyond
// rounding (on an arc or a straight piece both are noise of either sign).
void AddKnotCurvaturePoints(const Geom2d_BSplineCurve& curve, double a, double b, std::vector<double>& parameters) {
    double size = 0.0;  // the diagonal of the control points' box
    {
        double low[2] = {HUGE_VAL, HUGE_VAL};
        double high[2] = {-HUGE_VAL, -HUGE_VAL};
        for (int i = 1; i <= curve.NbPoles(); ++i) {
            const gp_Pnt2d p = curve.Pole(i);
            low[0] = std::min(low[0], p.X());
            low[1] = std::min(low[1], p.Y());
            high[0] = std::max(high[0], p.X());
            high[1] = std::max(high[1], p.Y());
        }
        size = std::hypot(high[0] - low[0], high[1] - low[1]);
    }
    if (!(size > 0.0)) return;
    for (int k = 2; k < curve.NbKnots(); ++k) {
        const double t = curve.Knot(k);
        if (!(t > a && t < b)) continue;
        gp_Pnt2d p;
        gp_Vec2d d1, d2, d3;
        curve.LocalD3(t, k - 1, k, p, d1, d2, d3);
        if (d1.Magnitude() < kit::kZeroVectorLength) continue;
        const CurvatureSlope left = CurvatureAndSlope(d1, d2, d3, size);
        curve.LocalD3(t, k, k + 1, p, d1, d2, d3);
        if (d1.Magnitude() < kit::kZeroVectorLength) continue;
        const CurvatureSlope right = CurvatureAndSlope(d1, d2, d3, size);
        if (SignChanges(left.curvature, right.curvature) || SignChanges(left.slope, right.slope))
            parameters.push_back(t);
    }
}

}  // namespace

bool IwCurve::IsDegenerate(double tolerance, const IwExtent1d* interval) const {
    if (!std::isfinite(tolerance) || tolerance < 0.0) return false;
    double length = 0.0;
    const IwExtent1d range = interval != nullptr ? *interval : GetNaturalInterval();
    if (ApproximateLength(range, kit::kDegenerateLengthPointsPerSpan, length) != IW_SUCCESS) return false;
    return length <= tolerance;
}

bool IwCurve::IsLinear(double tolerance) const {
    if (!std::isfinite(tolerance) || tolerance < 0.0) return false;
    try {
        const Handle(Geom_BSplineCurve) c = OcctBSpline(*this);
        if (c.IsNull()) return false;
        const gp_Pnt first = c->Pole(1);
        int farthest = 1;
        double farthestDistance = 0.0;
        for (int i = 2; i <= c->NbPoles(); ++i) {
            const double distance = first.Distance(c->Pole(i));
            if (distance > farthestDistance) {
                farthestDistance = distance;
                farthest = i;
            }
        }
        if (farthestDistance <= tolerance) return true;  // point-like: on every line through the first
        const gp_Vec direction = gp_Vec(first, c->Pole(farthest)) / farthestDistance;
        for (int i = 2; i <= c->NbPoles(); ++i)
            if (gp_Vec(first, c->Pole(i)).Crossed(direction).Magnitude() > tolerance) return false;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

IwStatus IwCurve::GlobalPropertyAnalysis(const IwExtent1d& interval, unsigned long propertyType,
                                         const double* parameter, const IwVector3d* vector, double tolerance,
                                         IwSolutionArray& solutions) const {
    if (propertyType != IW_CURVE_PROPERTY_CURVATURE_POINTS || parameter != nullptr || vector != nullptr ||
        !std::isfinite(tolerance) || !(tolerance > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    try {
        const Handle(Geom_BSplineCurve) c = OcctBSpline(*this);
        if (c.IsNull() || !IntervalInside(*this, interval)) return IW_ERR_BAD_ARGUMENT;

        // The plane of the control points: they lie within the tolerance of it, and so
        // does the curve (it never leaves their convex hull). The control points taken in
        // the plane's coordinates give the curve's projection into the plane exactly
        // (the projection is affine and keeps the weights).
        const int poleCount = c->NbPoles();
        TColgp_Array1OfPnt poles(1, poleCount);
        c->Poles(poles);
        const GProp_PEquation equation(poles, tolerance);
        std::vector<IwSolution> found;
        if (equation.IsPlanar()) {
            const gp_Ax3 frame = equation.Plane().Position();
            const gp_XYZ origin = frame.Location().XYZ();
            const gp_XYZ x = frame.XDirection().XYZ();
            const gp_XYZ y = frame.YDirection().XYZ();
            TColgp_Array1OfPnt2d planePoles(1, poleCount);
            for (int i = 1; i <= poleCount; ++i) {
                const gp_XYZ p = poles(i).XYZ() - origin;
                planePoles(i) = gp_Pnt2d(p.Dot(x), p.Dot(y));
            }
            TColStd_Array1OfReal knots(1, c->NbKnots());
            TColStd_Array1OfInteger multiplicities(1, c->NbKnots());
            c->Knots(knots);
            c->Multiplicities(multiplicities);
            Handle(Geom2d_BSplineCurve) planeCurve;
            if (c->IsRational()) {
                TColStd_Array1OfReal weights(1, poleCount);
                c->Weights(weights);
                planeCurve =
                    new Geom2d_BSplineCurve(planePoles, weights, knots, multiplicities, c->Degree(), c->IsPeriodic());
            } else {
                planeCurve = new Geom2d_BSplineCurve(planePoles, knots, multiplicities, c->Degree(), c->IsPeriodic());
            }
            Geom2dLProp_CurAndInf2d analysis;
            analysis.Perform(planeCurve);
            if (!analysis.IsDone()) return IW_ERR_GENERIC;
            const double a = interval.GetMin();
            const double b = interval.GetMax();
            std::vector<double> parameters;
            for (int i = 1; i <= analysis.NbPoints(); ++i) {
                const double t = analysis.Parameter(i);
                if (t > a && t < b) parameters.push_back(t);
            }
            std::vector<double> knotPoints;
            AddKnotCurvaturePoints(*planeCurve, a, b, knotPoints);
            // A knot point that the analysis found already (up to rounding) is one point.
            const double same = kit::kRelativeKnotTolerance * (c->LastParameter() - c->FirstParameter());
            for (double t : knotPoints)
                if (std::none_of(parameters.begin(), parameters.end(),
                                 [&](double found) { return std::fabs(found - t) <= same; }))
                    parameters.push_back(t);
            std::sort(parameters.begin(), parameters.end());
            for (double t : parameters) {
                IwSolution solution;
                solution.parameters[0] = t;
                const gp_Pnt p = c->Value(t);
                solution.points[0] = IwVectorFromOcct(p);
                solution.propertyType = propertyType;
                found.push_back(solution);
            }
        } else if (!equation.IsLinear() && !equation.IsPoint()) {
            return IW_ERR_POINTS_SCATTERED;
        }
        solutions.RemoveAll();
        for (const IwSolution& solution : found)
            if (solutions.Add(solution) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
}

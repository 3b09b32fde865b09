/*
 * Carries curves between the kit and Open CASCADE in both directions. On the way in, trims are
 * peeled off, lines and circles become the kit's own line and circle, and any other curve is made
 * a non-periodic B-spline whose parameters span exactly [t0, t1]. On the way out, a line at unit
 * speed becomes a trimmed Open CASCADE line and other curves leave as a copy of their B-spline.
 * The helpers let Open CASCADE's exceptions pass; the two public functions catch them and answer
 * null.
 */
#include "OcctCurveBridge.h"

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <cmath>
#include <exception>
#include <new>

#include "IwBSplineCurveAccess.h"
#include "IwCircle.h"
#include "IwConstants.h"
#include "IwLine.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

namespace {

// `curve` with its knots mapped linearly onto [t0, t1] (the shape stays).
Handle(Geom_BSplineCurve) Reparametrized(const Handle(Geom_BSplineCurve) & curve, double t0, double t1) {
    const double a = curve->FirstParameter();
    const double b = curve->LastParameter();
    // Nothing to map, so the caller gets the same handle back, not a copy.
    if (a == t0 && b == t1) return curve;
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    curve->Knots(knots);
    // With a knot range of [0, 2] mapped onto [10, 14], the knot 0.5 becomes 10 + 0.5 * 4 / 2 =
    // 11.
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) knots(i) = t0 + (knots(i) - a) * (t1 - t0) / (b - a);
    // The natural interval's ends exactly where they were asked for.
    const int first = curve->FirstUKnotIndex();
    // These need not be the first and last knots of the array: a curve without full multiplicity
    // at its ends has knots outside its natural interval. Rounding in the mapping could leave the
    // ends slightly off, and the exact comparison above would then fail on a later call.
    const int last = curve->LastUKnotIndex();
    knots(first) = t0;
    knots(last) = t1;
    TColStd_Array1OfInteger mults(1, curve->NbKnots());
    curve->Multiplicities(mults);
    const TColgp_Array1OfPnt& poles = curve->Poles();
    // Weights() is null for a non-rational curve, so it is dereferenced only here.
    if (curve->IsRational())
        return new Geom_BSplineCurve(poles, *curve->Weights(), knots, mults, curve->Degree(), false);
    return new Geom_BSplineCurve(poles, knots, mults, curve->Degree(), false);
}

// A non-periodic B-spline of `curve` over exactly [t0, t1].
Handle(Geom_BSplineCurve) AsBSpline(const Handle(Geom_Curve) & curve, double t0, double t1) {
    // Gives a null handle when no conversion within tolerance exists. The curve passed in is never
    // altered.
    Handle(Geom_BSplineCurve) bspline = Handle(Geom_BSplineCurve)::DownCast(curve);
    if (bspline.IsNull()) {
        Handle(Geom_BezierCurve) bezier = Handle(Geom_BezierCurve)::DownCast(curve);
        if (!bezier.IsNull()) bspline = GeomConvert::CurveToBSplineCurve(bezier);
    }
    if (!bspline.IsNull()) {
        // Segment and SetNotPeriodic edit in place, and this handle may still be the caller's
        // curve.
        bspline = Handle(Geom_BSplineCurve)::DownCast(bspline->Copy());
        if (bspline->FirstParameter() != t0 || bspline->LastParameter() != t1) bspline->Segment(t0, t1, 0.0);
        // A periodic curve asked for over its own full period skips Segment and arrives here still
        // periodic; Reparametrized builds only non-periodic curves.
        if (bspline->IsPeriodic()) bspline->SetNotPeriodic();
        return Reparametrized(bspline, t0, t1);
    }
    // Conics convert exactly (with their own parameters); offset curves and the
    // like only approximately.
    Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, t0, t1);
    Handle(Geom_BSplineCurve) converted;
    if (curve->IsKind(STANDARD_TYPE(Geom_Conic))) {
        converted = GeomConvert::CurveToBSplineCurve(trimmed);
    } else {
        GeomConvert_ApproxCurve approx(trimmed, kit::kCurveConversionTolerance, GeomAbs_C2, kit::kApproxMaxSegments,
                                       kit::kApproxMaxDegree);
        // An approximation can have a result and still miss the tolerance; that one is refused
        // too.
        if (!approx.HasResult() || approx.MaxError() > kit::kCurveConversionTolerance)
            return Handle(Geom_BSplineCurve)();
        converted = approx.Curve();
    }
    if (converted.IsNull()) return Handle(Geom_BSplineCurve)();
    if (converted->IsPeriodic()) converted->SetNotPeriodic();
    return Reparametrized(converted, t0, t1);
}

}  // namespace

IwCurve* IwCurveFromOcct(IwContext& context, const Handle(Geom_Curve) & curve, double t0, double t1) {
    // Written as !(t1 > t0) so that empty and reversed ranges are both refused. Infinite ends, as
    // an unbounded line has, are refused as well.
    if (curve.IsNull() || !std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return nullptr;
    try {
        Handle(Geom_Curve) basis = curve;
        // Trims can be nested. A trimmed curve shares the parameters of its basis, so t0 and t1
        // keep their meaning, and they alone bound the result.
        for (Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis); !trimmed.IsNull();
             trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis))
            basis = trimmed->BasisCurve();

        if (Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(basis)) {
            IwLine* result = nullptr;
            // An Open CASCADE line is parametrized by length. Passing the interval keeps those
            // parameters: t0 = 5 and t1 = 8 give a segment 3 long that still runs over [5, 8].
            const IwExtent1d interval(t0, t1);
            if (IwLine::CreateLineSegment(context, 3, IwVectorFromOcct(line->Value(t0)),
                                          IwVectorFromOcct(line->Value(t1)), result, &interval) != IW_SUCCESS)
                return nullptr;
            return result;
        }
        if (Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(basis)) {
            // More than one turn is refused. The slack admits a full turn whose end was rounded
            // slightly upwards, and the std::min below then cuts it back to exactly one turn.
            if (t1 - t0 > IW_TWO_PI * (1.0 + kit::kRelativeKnotTolerance)) return nullptr;
            const gp_Ax2& position = circle->Position();
            // The X and Y directions fix where angle zero lies and which way angles grow, so t0
            // and t1 remain valid on the kit's circle.
            IwAxis2Placement placement;
            if (placement.SetCanonical(IwVectorFromOcct(position.Location()), IwVectorFromOcct(position.XDirection()),
                                       IwVectorFromOcct(position.YDirection())) != IW_SUCCESS)
                return nullptr;
            return IwBSplineCurveAccess::NewCircle(context, placement, t0, std::min(t1, t0 + IW_TWO_PI),
                                                   circle->Radius());
        }
        Handle(Geom_BSplineCurve) bspline = AsBSpline(basis, t0, t1);
        if (bspline.IsNull()) return nullptr;
        return IwBSplineCurveAccess::NewFromOcct(context, bspline);
    } catch (const Standard_Failure&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Handle(Geom_Curve) OcctCurveFromIw(const IwCurve& curve) {
    // Only curves that are B-splines underneath can go over; for others the caller gets a null
    // handle.
    const IwBSplineCurve* bspline = dynamic_cast<const IwBSplineCurve*>(&curve);
    if (bspline == nullptr || !bspline->IsValid()) return Handle(Geom_Curve)();
    try {
        const IwExtent1d interval = bspline->GetNaturalInterval();
        // A line whose parameter runs at unit speed is an Open CASCADE line with the
        // same parameters; everything else goes over as its B-spline.
        if (dynamic_cast<const IwLine*>(bspline) != nullptr) {
            IwVector3d start;
            IwVector3d end;
            if (bspline->GetEnds(start, end) == IW_SUCCESS) {
                const double length = (end - start).Length();
                const double t0 = interval.GetMin();
                const double t1 = interval.GetMax();
                // The allowance grows with the size of the parameters because t1 - t0 loses digits
                // when both are large. A segment 3 long over [5, 8] differs by 0 and passes; over
                // [0, 1] it differs by 2, to be compared with the tolerance times 4.
                if (std::fabs((t1 - t0) - length) <=
                    kit::kRelativeKnotTolerance * (length + std::fabs(t0) + std::fabs(t1))) {
                    const IwVector3d dir = (end - start) / length;
                    // Steps back from the start so that the line's value at t0 is the start point:
                    // start (5, 0, 0), direction (1, 0, 0) and t0 = 5 put the origin at (0, 0, 0).
                    const IwVector3d origin = start - dir * t0;
                    Handle(Geom_Line) line = new Geom_Line(OcctPointFromIw(origin), OcctDirectionFromIw(dir));
                    return new Geom_TrimmedCurve(line, t0, t1);
                }
            }
        }
        Handle(Geom_BSplineCurve) occt = IwBSplineCurveAccess::Occt(*bspline);
        if (occt.IsNull()) return Handle(Geom_Curve)();
        // A copy: the kit's own curve must never change under its feet.
        return Handle(Geom_Curve)::DownCast(occt->Copy());
    } catch (const Standard_Failure&) {
        return Handle(Geom_Curve)();
    } catch (const std::exception&) {
        return Handle(Geom_Curve)();
    }
}

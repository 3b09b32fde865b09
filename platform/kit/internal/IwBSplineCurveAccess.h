#pragma once
// Inside the kit only: the Open CASCADE side of IwBSplineCurve.
#include <Geom_BSplineCurve.hxx>
#include <Standard_Handle.hxx>

#include "IwBSplineCurve.h"
#include "IwCircle.h"

// The Open CASCADE image of a kit B-spline. It is never changed in place: an
// operation that changes a curve builds a new one.
struct IwBSplineCurveOcct {
    Handle(Geom_BSplineCurve) curve;
};

class IwBSplineCurveAccess {
  public:
    // The curve's Open CASCADE image; null for an invalid curve.
    static Handle(Geom_BSplineCurve) Occt(const IwBSplineCurve& curve);

    // Replaces the kit data of `curve` by `occt` (which the curve takes over and must
    // not be changed afterwards). Periodic curves are made non-periodic first.
    // False, and the curve unchanged, when the data cannot be taken.
    static bool SetFromOcct(IwBSplineCurve& curve, const Handle(Geom_BSplineCurve) & occt);

    // A new plain IwBSplineCurve in `context` with the geometry and parameters of
    // `occt`; null when it cannot be made.
    static IwBSplineCurve* NewFromOcct(IwContext& context, const Handle(Geom_BSplineCurve) & occt);

    // An invalid, empty plain IwBSplineCurve to fill with SetFromOcct.
    static IwBSplineCurve* NewEmpty(IwContext& context);

    // A new arc in `context` whose natural interval is exactly [t0, t1], the angles
    // in radians (IwCircle's public constructor takes degrees, and the conversion
    // would move the interval's ends by an ulp). Null for bad input.
    static IwCircle* NewCircle(IwContext& context, const IwAxis2Placement& placement, double t0, double t1,
                               double radius);
};

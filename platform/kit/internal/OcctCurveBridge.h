#pragma once
// Conversion between kit curves and Open CASCADE curves. Used only inside the kit
// (topology, file reading and writing); never included by the host or the plug-in.
#include <Geom_Curve.hxx>
#include <Standard_Handle.hxx>

#include "IwContext.h"

class IwCurve;

// A new kit curve in `context` with the geometry of `curve` over [t0, t1]: lines and
// circles become IwLine and IwCircle, everything else an IwBSplineCurve (exactly,
// when the curve is a B-spline or Bezier; otherwise converted within 1e-7).
// Null when the curve cannot be converted.
IwCurve* IwCurveFromOcct(IwContext& context, const Handle(Geom_Curve)& curve, double t0, double t1);

// The Open CASCADE curve of a kit curve, over the same parameter range
// (`GetNaturalInterval`). Null for a curve without geometry.
Handle(Geom_Curve) OcctCurveFromIw(const IwCurve& curve);

#pragma once
// Conversion between kit curves and Open CASCADE curves. Used only inside the kit
// (topology, file reading and writing); never included by the host or the plug-in.
#include <Geom_Curve.hxx>
#include <Standard_Handle.hxx>

#include "IwContext.h"

class IwCurve;

// A new kit curve in `context` with the geometry of `curve` over [t0, t1]: lines and
// circles become IwLine and IwCircle, everything else an IwBSplineCurve (exactly,
// when the curve is a B-spline, Bezier or conic; otherwise converted within 1e-7).
// Trimmed curves are unwrapped. The kit curve's natural interval is exactly
// [t0, t1] and its ends are the curve's points there; lines, B-splines and Bezier
// curves keep every parameter, while circles (rational, equal to the angle only at
// their knots) and the other conversions agree with the curve only at the ends.
// Null when the curve cannot be converted (null curve, t1 <= t0, a circle of more
// than one turn, a line shorter than 1e-12).
IwCurve* IwCurveFromOcct(IwContext& context, const Handle(Geom_Curve) & curve, double t0, double t1);

// The Open CASCADE curve of a kit curve, with the same parameters over the same
// range (`GetNaturalInterval`): a line at unit speed becomes a trimmed Geom_Line,
// every other kit curve a copy of its Geom_BSplineCurve (the caller may change it).
// Null for a curve without geometry (an invalid curve).
Handle(Geom_Curve) OcctCurveFromIw(const IwCurve& curve);

#pragma once
// Small geometric operations of the planar contour tracer. Angles and sides are
// taken in the XY plane (x and y components only), seen from +Z; parameters lie in
// a curve's natural interval [a, b]. A null curve is allowed wherever a curve is
// taken and gives the zero vector.
#include "ContourTracerRecords.h"
#include "IwVector3d.h"

class IwCurve;

namespace Orvant {
namespace tracer {

// The counter-clockwise angle from u to v in [0, 2 pi): atan2 of the z component of
// u x v and of u . v over x and y, plus 2 pi when negative. 0 when either vector
// has no x or y extent.
double ccwAngle(const IwVector3d& u, const IwVector3d& v);

// True when t is nearer, in parameter, to the start a of the curve's natural
// interval than to its end b: |b - t| > |t - a|. The exact middle counts as near
// the end.
bool IsNearStart(const IwCurve* curve, double t);

// The unit first derivative at t; the zero vector when there is no curve, the
// evaluation fails or the curve stands still there.
IwVector3d UnitTangent(const IwCurve* curve, double t);

// UnitTangent pointing from the end that t is near into the curve: negated when t
// is not near the start.
IwVector3d InwardUnitTangent(const IwCurve* curve, double t);

// The tangent of the choice turned a quarter turn towards the outside of the
// figure: +pi/2 about +Z when the region lies on the right, -pi/2 otherwise; the
// zero vector for a choice without curve.
IwVector3d OutwardNormal(const JunctionChoice& choice);

// All three components negated.
IwVector3d Negated(const IwVector3d& v);

// Strict lexicographic order on x, then y, then z.
bool PointLexLess(const IwVector3d& p, const IwVector3d& q);

}  // namespace tracer
}  // namespace Orvant

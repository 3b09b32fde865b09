#pragma once
#include "IwVector3d.h"

class IwCurve;

namespace Orvant {

// The exact distance of `point` from a kit line segment (IwLine) or circular arc
// (IwCircle), from the curve's own exact description (its ends; its placement,
// radius and angles). False, with `distance` untouched, for any other curve or one
// whose description the kit does not give.
bool DistanceToLineOrArc(IwCurve* curve, const IwVector3d& point, double& distance);

}  // namespace Orvant

#pragma once
#include "IwTA.h"

class IwBSplineCurve;

namespace Orvant {

// Appends the knot pieces of `curve` to `out` in chain order: a copy of the curve
// split at every interior knot value (every distinct value of IwCurve::GetKnots but
// the first and the last). The pieces are made in the curve's own context and
// belong to the owner of `out`. A curve without interior knots gives one piece, its
// copy. The curve itself is not changed.
//
// Answers 1000, or the kit's status of the copy, the knot query or a split. When a
// split fails the pieces appended so far stay in `out` and the rest is deleted. A
// null curve, or one made outside any context (it has none to put pieces in),
// answers kStatusFailure with nothing appended.
long SplitAtKnots(IwBSplineCurve* curve, IwTA<IwBSplineCurve*>& out);

}  // namespace Orvant

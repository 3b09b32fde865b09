#pragma once
#include "IwTA.h"
#include "IwVector3d.h"

class IwBSplineCurve;

namespace Orvant {

// Appends the control points of `curve`, in order, to `points` as points of the XY
// plane: (x, y, 0), divided by the weight w unless w is 1 or marks a point without
// weight (the lowest double). The z coordinates are never read. A null curve appends
// nothing.
void AppendControlPolygon(IwBSplineCurve* curve, IwTA<IwVector3d>& points);

}  // namespace Orvant

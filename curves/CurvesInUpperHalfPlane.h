#pragma once

class IwCurve;

namespace Orvant {

// True when every one of the `count` curves lies in the upper half plane y >= 0: its
// tight bounding box over its natural interval is computed successfully and its
// smallest y is not below -1e-12 (rounding below the X axis is tolerated). No curves:
// true. A null curve, or a box the kit cannot compute: false.
bool CurvesInUpperHalfPlane(IwCurve** curves, unsigned long count);

}  // namespace Orvant

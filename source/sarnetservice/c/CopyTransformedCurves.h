#pragma once
#include "IwAxis2Placement.h"
#include "IwContext.h"
#include "IwCurve.h"
#include "IwTA.h"

namespace Orvant {

// A new kit curve array in `context` (recording it) holding, in order, a copy in
// `context` of every curve of `curves`, each moved with `frame` and no scale
// (IwCurve::Transform): with a placement {origin, X, Y} a point (x, y, z) of the
// copy goes to origin + x X + y Y + z Z, so local coordinates become world ones; with
// the placement's Invert world coordinates become local ones. The statuses of Copy
// and Transform are not examined: an entry whose copy failed (a null curve among
// them) is null. The caller owns the array and its curves. Should the array fail to
// grow, everything made here is freed and std::bad_alloc thrown.
IwTA<IwCurve*>* CopyTransformedCurves(IwContext& context, const IwTA<IwCurve*>& curves, const IwAxis2Placement& frame);

}  // namespace Orvant

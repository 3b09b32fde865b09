/*
 * Flattens a B-spline's control points to the XY plane and adds them after whatever the caller's
 * array already holds.
 */
#include "AppendControlPolygon.h"

#include "CurveConstants.h"
#include "IwBSplineCurve.h"

namespace Orvant {

void AppendControlPolygon(IwBSplineCurve* curve, IwTA<IwVector3d>& points) {
    if (curve == nullptr) return;
    const IwControlPoint* controlPoints = curve->GetControlPointsPointer();
    const ULONG count = curve->GetNumberControlPoints();
    if (controlPoints == nullptr) return;
    points.ReserveSpace(points.GetSize() + count);
    for (ULONG i = 0; i < count; ++i) {
        const IwControlPoint& cp = controlPoints[i];
        IwVector3d p(cp.x, cp.y, 0.0);
        // The stored coordinates are premultiplied by the weight: (4, 6) with w = 2 gives (2, 3).
        if (cp.w != 1.0 && cp.w != kUnweightedControlPoint) p = IwVector3d(cp.x / cp.w, cp.y / cp.w, 0.0);
        points.Add(p);
    }
}

}  // namespace Orvant

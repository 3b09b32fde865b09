/*
 * Checks the curves one by one and stops at the first failure; a lowest y of -5e-13 passes, while
 * -2e-12 does not.
 */
#include "CurvesInUpperHalfPlane.h"

#include "CurveConstants.h"
#include "IwCurve.h"

namespace Orvant {

bool CurvesInUpperHalfPlane(IwCurve** curves, unsigned long count) {
    for (unsigned long i = 0; i < count; ++i) {
        IwCurve* curve = curves[i];
        if (curve == nullptr) return false;
        IwExtent3d box;
        box.Init();
        if (curve->CalculateTightBoundingBox(curve->GetNaturalInterval(), box) != kStatusSuccess) return false;
        if (box.GetMin().y() < kUpperHalfPlaneMinY) return false;
    }
    return true;
}

}  // namespace Orvant

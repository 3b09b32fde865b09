/*
 * Scales a relative tolerance by the curves' largest distance from the origin along an axis,
 * because double rounding grows with coordinate magnitude.
 */
#include "MinFitTolerance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CurveConstants.h"
#include "IwCurve.h"

namespace Orvant {

double MinFitTolerance(const IwTA<IwCurve*>& curves) {
    double size = 0.0;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const IwCurve* curve = curves[i];
        IwExtent3d box;
        if (curve == nullptr || curve->CalculateBoundingBox(curve->GetNaturalInterval(), box) != kStatusSuccess)
            return std::numeric_limits<double>::infinity();
        // Both corners count: a box from -50 to 10 gives 50.
        for (int k = 0; k < 3; ++k) size = std::max({size, std::fabs(box.GetMin()[k]), std::fabs(box.GetMax()[k])});
    }
    return size * kMinRelativeFitTolerance;
}

}  // namespace Orvant

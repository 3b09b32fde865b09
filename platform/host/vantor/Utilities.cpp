/*
 * Holds the modelling tolerance and the kit context in process-wide slots and tests whether a
 * curve is straight, using that tolerance when the caller gives no usable one.
 */
#include "Utilities.h"

#include <cmath>
#include <string>

#include "IwCurve.h"
#include "ProcessWide.h"
#include "Translate.h"
#include "VantorConstants.h"

namespace Orvant {
namespace {

struct ModelingTolerance {
    double value = kDefaultModelingTolerance;
};

ModelingTolerance& Tolerance() {
    static ModelingTolerance& tolerance = ProcessWide<ModelingTolerance>("vantor.modeling-tolerance.v1");
    return tolerance;
}

}  // namespace

IwContext& Utilities::m_globalContext = ProcessWide<IwContext>("vantor.global-context.v1");

double Utilities::GetModelingBrepTolerance(int query) {
    if (query != kQueryModelingTolerance) throw _Tr("GetModelingBrepTolerance: unknown query " + std::to_string(query));
    return Tolerance().value;
}

void Utilities::SetModelingBrepTolerance(double tolerance) {
    // NaN compares false with everything, so the `<= 0.0` test alone would let it through.
    if (!std::isfinite(tolerance) || tolerance <= 0.0) throw _Tr("The modelling tolerance must be a positive number");
    Tolerance().value = tolerance;
}

bool Utilities::CurveIsLine(const IwCurve* curve, double tolerance) {
    if (curve == nullptr) return false;
    // Written as a negation so that NaN, like 0 or -1, falls back to the stored tolerance.
    if (!(tolerance > 0.0)) tolerance = Tolerance().value;
    // A line by type needs no sampling.
    if (curve->IsKindOf(IwLine_TYPE)) return true;
    return curve->IsLine(kLineTestSamplesPerSpan, tolerance);
}

}  // namespace Orvant

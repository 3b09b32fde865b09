// IwCurve::EvaluateGeometric: derivatives with respect to arc length, from the
// parametric derivatives of IwCurve::Evaluate.
#include <cmath>

#include "IwCurve.h"
#include "KitTolerances.h"

namespace {
// Derivatives of arc-length evaluation the kit gives: tangent, curvature vector and
// its derivative.
constexpr ULONG kMaxGeometricDerivatives = 3;
}  // namespace

IwStatus IwCurve::EvaluateGeometric(double t, ULONG numDerivatives, bool fromLeft, IwVector3d* results) const {
    if (results == nullptr || numDerivatives > kMaxGeometricDerivatives) return IW_ERR_BAD_ARGUMENT;
    IwVector3d r[4];
    const IwStatus status = Evaluate(t, numDerivatives, fromLeft, r, true);
    if (status != IW_SUCCESS) return status;
    if (numDerivatives == 0) {
        results[0] = r[0];
        return IW_SUCCESS;
    }
    // With speed v = |r'| and unit tangent T = r' / v, d/ds = (1 / v) d/dt:
    //   C'   = T
    //   C''  = (r'' - T (T . r'')) / v^2
    //   C''' = (1 / v) d/dt C''
    const double v = r[1].Length();
    if (!(v > kit::kZeroVectorLength) || !std::isfinite(v)) return IW_ERR_GENERIC;
    const IwVector3d T = r[1] / v;
    IwVector3d out[4];
    out[0] = r[0];
    out[1] = T;
    if (numDerivatives >= 2) {
        const double a = T.Dot(r[2]);  // dv/dt
        const IwVector3d normalPart = r[2] - T * a;
        out[2] = normalPart / (v * v);
        if (numDerivatives >= 3) {
            const IwVector3d dT = normalPart / v;  // dT/dt
            const double da = dT.Dot(r[2]) + T.Dot(r[3]);
            const IwVector3d dNormalPart = r[3] - dT * a - T * da;
            const IwVector3d dC2 = dNormalPart / (v * v) - normalPart * (2.0 * a / (v * v * v));
            out[3] = dC2 / v;
        }
    }
    for (ULONG k = 0; k <= numDerivatives; ++k) results[k] = out[k];
    return IW_SUCCESS;
}

// "ZOKH_GetLcsOfPlanarCurve": the plane and a local frame of a planar curve array.
#include "GetLcsOfPlanarCurve.h"

#include <cmath>

#include "CurveArrayOfEntity.h"
#include "IwPointSet3d.h"
#include "MemberPTR.h"
#include "Punkt.h"
#include "SarnetError.h"
#include "SarnetHandlers.h"
#include "Utilities.h"
#include "VantorConstants.h"

namespace Orvant {

void AppendPoint::operator()(IwVector3d point) const {
    const double xyz[3] = {point.x(), point.y(), point.z()};
    m_array.InsertMember(new Punkt(xyz));
}

IwStatus SampleCurvePoints(const IwTA<IwCurve*>& curves, IwTA<IwVector3d>& points) {
    points.RemoveAll();
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const IwCurve* curve = curves[i];
        if (curve == nullptr) return IW_ERR_BAD_ARGUMENT;
        const IwExtent1d interval = curve->GetNaturalInterval();
        // The bound is inclusive, so 5 divisions give 6 points: an interval from 0 to 10 is
        // sampled at 0, 2, 4, 6, 8 and 10.
        for (int k = 0; k <= kLcsSampleDivisions; ++k) {
            const double t = interval.Evaluate(k / static_cast<double>(kLcsSampleDivisions));
            IwVector3d point;
            const IwStatus status = curve->EvaluatePoint(t, point);
            if (status != IW_SUCCESS) return status;
            if (points.Add(point) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        }
    }
    return IW_SUCCESS;
}

// Fits, and while the points do not yet fix a plane, adds one point and fits again. A single
// sample at the origin is point-like in the first pass and gains (1, 0, 0), is linear in the
// second and gains a point one unit along Y from the fitted point, and is planar in the third.
IwStatus BestFitPlaneFrame(const IwTA<IwVector3d>& points, IwAxis2Placement& frame, double tolerance) {
    if (points.GetSize() == 0) {
        frame = IwAxis2Placement();
        return IW_SUCCESS;
    }
    IwTA<IwVector3d> work(points);  // own storage: extra points go here, not into `points`
    const IwVector3d extraSteps[kLcsFitAttempts] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    for (const IwVector3d& step : extraSteps) {
        IwPointSetType type = IW_PST_EMPTY;
        IwVector3d p;
        IwVector3d n;
        double maxDeviation = 0.0;
        double rmsDeviation = 0.0;
        const IwStatus status = iwgu_BestFitPlaneToPoints(work, tolerance, type, p, n, maxDeviation, rmsDeviation);
        if (status != IW_SUCCESS) return status;
        // Adding points cannot flatten a scattered set, so there is no further attempt.
        if (type == IW_PST_SCATTERED) return IW_ERR_POINTS_SCATTERED;
        if (type == IW_PST_PLANAR) {
            frame = IwAxis2Placement(n, -n.Dot(p));
            return IW_SUCCESS;
        }
        // Point-like or linear: one point off the fitted point or line, and again.
        if (work.Add(p + step) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_ERR_NOT_CONVERGED;
}

bool CurvesLieOnPlane(const IwTA<IwCurve*>& curves, const IwAxis2Placement& frame, double tolerance) {
    IwVector3d normal = frame.GetXAxis().Cross(frame.GetYAxis());
    const double lengthSquared = normal.LengthSquared();
    // The on-plane test below gets a unit normal: a cross product of squared length 4 is divided
    // by 2, while one near zero has no usable direction to scale.
    if (lengthSquared < kLcsNormalLengthSquaredEpsilon)
        normal = IwVector3d(0.0, 0.0, 1.0);
    else if (std::fabs(lengthSquared - 1.0) > kLcsNormalLengthSquaredEpsilon)
        normal = normal / iw_sqrt(lengthSquared);
    const IwVector3d planePoint = frame.GetOrigin();
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const IwCurve* curve = curves[i];
        if (curve == nullptr) return false;
        bool onPlane = false;
        double deviation = -1.0;
        const IwStatus status = curve->IsOnPlane(planePoint, normal, tolerance, onPlane, deviation, nullptr);
        if (status != IW_SUCCESS || !onPlane) return false;
    }
    return true;
}

// Samples the curves, fits a plane to the samples, then tests the curves themselves against it.
// The result is assigned last, so an error on the way leaves it as it was. An empty curve array
// passes each step and answers the canonical frame.
void GetLcsOfPlanarCurveZOKH(AllMemb& result, UnknownPTR<OVId> curves, double planeFitTolerance) {
    // 0 means "not given"; every other value, a negative one too, is the script's.
    const double tolerance =
        planeFitTolerance == 0.0 ? Utilities::GetModelingBrepTolerance(kQueryModelingTolerance) : planeFitTolerance;

    // This refers to the entity's own array, not a copy, so it is only read here.
    const IwTA<IwCurve*>& curveArray = CurveArrayOfEntity(curves);

    IwTA<IwVector3d> points;
    if (SampleCurvePoints(curveArray, points) != IW_SUCCESS) SARNET_FAIL("Cannot draw a plane through curves");
    IwAxis2Placement frame;
    if (BestFitPlaneFrame(points, frame, tolerance) != IW_SUCCESS) SARNET_FAIL("Cannot draw a plane through curves");
    // The fit saw just six points per curve, and a curve can leave the plane between them, so the
    // whole curves are tested too.
    if (!CurvesLieOnPlane(curveArray, frame, tolerance)) SARNET_FAIL("Cannot draw a plane through curves");

    // The script reads these by position: origin, X axis, Y axis. The axes are directions stored
    // as point values, and the plane's normal is their cross product.
    const MemberPTR<ArrayMem> array(new ArrayMem(""));
    const AppendPoint append(*array);
    append(frame.GetOrigin());
    append(frame.GetXAxis());
    append(frame.GetYAxis());
    result = array;
}

}  // namespace Orvant

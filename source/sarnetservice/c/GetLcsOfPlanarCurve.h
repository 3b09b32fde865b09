#pragma once
// The plane fit behind "ZOKH_GetLcsOfPlanarCurve" (GetLcsOfPlanarCurveZOKH in
// SarnetHandlers.h): points sampled on every curve of a curve array, the kit's best
// plane through them, and the test that every curve lies on that plane.
#include "ArrayMem.h"
#include "IwAxis2Placement.h"
#include "IwCurve.h"
#include "IwStatus.h"
#include "IwTA.h"
#include "IwVector3d.h"

namespace Orvant {

// Sample points per curve: the fractions k / kLcsSampleDivisions of its natural
// interval for k = 0 .. kLcsSampleDivisions, both ends included.
constexpr int kLcsSampleDivisions = 5;
// Extra points tried when the samples are point-like or linear: one per attempt,
// one unit along X, then Y, then Z from the fitted point.
constexpr int kLcsFitAttempts = 3;
// Below this squared length the frame's X x Y is taken as no normal (the frame is
// then read as the XY plane); a squared length this close to 1 is taken as unit.
constexpr double kLcsNormalLengthSquaredEpsilon = 1e-24;

// Empties `points` (freeing storage it owns) and appends kLcsSampleDivisions + 1
// points of every curve, curve by curve in increasing parameter. Answers IW_SUCCESS,
// or the first status of a failed evaluation (the points made until then stay);
// IW_ERR_BAD_ARGUMENT for a null curve, IW_ERR_OUT_OF_MEMORY when `points` cannot
// grow.
IwStatus SampleCurvePoints(const IwTA<IwCurve*>& curves, IwTA<IwVector3d>& points);

// The frame of the plane that the kit fits through `points` within `tolerance` (a
// length; used as the kit's point-set tolerance). No points: the canonical frame.
// Point-like or linear points are completed by at most kLcsFitAttempts extra points
// (see above) until the fit is planar. Answers IW_SUCCESS with `frame` set, a failed
// fit's status, IW_ERR_POINTS_SCATTERED (1021) when the points lie on no plane, or
// IW_ERR_NOT_CONVERGED (1003) when they stay degenerate; `frame` is then unchanged.
IwStatus BestFitPlaneFrame(const IwTA<IwVector3d>& points, IwAxis2Placement& frame, double tolerance);

// True when every curve lies within `tolerance` of the plane through the frame's
// origin normal to its X x Y (the kit's exact on-plane test of the whole curve);
// also for no curves. A null curve or a failed test gives false.
bool CurvesLieOnPlane(const IwTA<IwCurve*>& curves, const IwAxis2Placement& frame, double tolerance);

// Appends a vector to a script array as a new point value.
class AppendPoint {
  public:
    explicit AppendPoint(ArrayMem& array) : m_array(array) {}
    void operator()(IwVector3d point) const;

  private:
    ArrayMem& m_array;
};

}  // namespace Orvant

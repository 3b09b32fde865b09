#pragma once
#include <cstdint>

#include "AllMemb.h"
#include "ArrayMem.h"
#include "MemberPTR.h"
#include "OVId.h"
#include "OVPoint3d.h"
#include "OVVector3d.h"
#include "UnknownPTR.h"

// The handlers of the script functions, called by DispatchServiceFunction with the
// arguments as it reads them (sarnet.cpp). Each writes `result` (VOID unless it says
// otherwise) or throws: its own errors as OVServiceException pointers (SARNET_FAIL),
// the platform's errors as std::string by value. Handles are taken by value and let
// go when the handler ends.
namespace Orvant {

// "ZOKH_GetRotationalContour" and "ZOKH_GetRotationalContourOfEnts" (GetRotationalContour.cpp).
// `entities` holds one entity id or an array of ids. Note the order: gapTolerance
// comes before fillHole, the reverse of the script's.
void GetRotationalContourZOKH(AllMemb& result, AllMemb entities, UnknownPTR<OVPoint3d> origin,
                              UnknownPTR<OVVector3d> direction, UnknownPTR<OVVector3d> secondVector, double stepSize,
                              double fitTolerance, double gapTolerance, std::int32_t fillHole);

// "ZOKH_ConvertToLineAndArcs" (revolved false) and "ZOKH_ConvertToLineAndArcsRevolved"
// (revolved true) (ConvertToLineAndArcs.cpp). `lcs` holds [Offset, XVec, YVec] points;
// it is not type-tested before the handler's first access.
void ConvertToLineAndArcsZOKH(AllMemb& result, UnknownPTR<OVId> curves, double fitTolerance, MemberPTR<ArrayMem> lcs,
                              bool keepId, bool revolved, double minRadius, double maxRadius);

// "ZOKH_GetLcsOfPlanarCurve" (GetLcsOfPlanarCurve.cpp). planeFitTolerance is 0.0 when
// the script gave none.
void GetLcsOfPlanarCurveZOKH(AllMemb& result, UnknownPTR<OVId> curves, double planeFitTolerance);

// "ZOKH_DetectHoleInBrep" and "ZOKH_RemoveHoleInBrep" (HoleHandlers.cpp). `faces` has
// been tested to hold an array.
void DetectHoleInBrepZOKH(AllMemb& result, UnknownPTR<OVId> brep, MemberPTR<ArrayMem> faces);
void RemoveHoleInBrepZOKH(AllMemb& result, UnknownPTR<OVId> brep, MemberPTR<ArrayMem> faces);

// "ZOKH_DetectRevolveDuplicate" (DetectRevolveDuplicate.cpp). `entities` is not
// type-tested before the handler's first access.
void DetectRevolveDuplicateZOKH(AllMemb& result, MemberPTR<ArrayMem> entities, UnknownPTR<OVPoint3d> origin,
                                UnknownPTR<OVVector3d> direction);

}  // namespace Orvant

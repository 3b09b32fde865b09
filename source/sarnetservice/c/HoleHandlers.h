#pragma once
// The lookups and the result builder behind "ZOKH_DetectHoleInBrep" and
// "ZOKH_RemoveHoleInBrep" (DetectHoleInBrepZOKH, RemoveHoleInBrepZOKH in
// SarnetHandlers.h): entity ids to kit B-reps, face element ids to kit faces and
// kit faces back to element ids. None of them raises an error of its own; what the
// platform's accessors and the typed handles raise passes through.
#include "AllMemb.h"
#include "ArrayMem.h"
#include "GetBrepFromId.h"
#include "IwTA.h"
#include "MemberPTR.h"
#include "OVId.h"
#include "UnknownPTR.h"

class IwBrep;
class IwFace;

namespace Orvant {

// GetBrepFromId (GetBrepFromId.h) turns entity ids into kit B-reps.

// Appends to `faces`, in array order, the kit face that each element of `faceIds`
// names. Each element is read as a number, rounded to the nearest integer (halves
// away from zero) and cut to its low 32 bits before the lookup. False at the first
// element that names no face (an edge, a removed face, no element at all); the faces
// found before it stay appended. Faces are not checked to belong to any particular
// B-rep. An element that is no number throws the platform's error text.
bool GetFacesFromIds(const MemberPTR<ArrayMem>& faceIds, IwTA<IwFace*>& faces);

// Sets `result` to a new array with one number per face of `faces`, in order: the
// face's element id (0 for a face without one).
void MakeFaceIdArray(AllMemb& result, IwTA<IwFace*> faces);

}  // namespace Orvant

#pragma once
// The kit B-rep behind an entity id, as every function that works on B-rep entities
// looks it up.
#include "OVId.h"
#include "UnknownPTR.h"

class IwBrep;

namespace Orvant {

// True when `id` names a B-rep entity (entity type 1) whose kernel object is a kit
// B-rep; `brep` is then that B-rep. False for an id that names no entity, an entity
// of another type, and a B-rep entity without a usable kernel object (missing, or
// not an IwBrep): callers answer VOID or an empty result for all of these rather
// than work on nothing. `brep` is left as it was when the answer is false.
// `forWrite` tells the platform that the caller may edit the B-rep in place.
bool GetBrepFromId(const UnknownPTR<OVId>& id, IwBrep*& brep, bool forWrite);

}  // namespace Orvant

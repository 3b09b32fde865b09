#pragma once
// The curve array behind an entity id, as every handler that reads curves looks it up.
#include "IwTA.h"
#include "OVId.h"
#include "UnknownPTR.h"

class IwCurve;

namespace Orvant {

// The kit curve array of the curve-array entity (type 2) that `id` names, for reading.
// Raises "Not a curves array" for an id that names no entity or an entity of another
// type, and "Curves array is null" for a curve-array entity without a kit array.
const IwTA<IwCurve*>& CurveArrayOfEntity(const UnknownPTR<OVId>& id);

}  // namespace Orvant

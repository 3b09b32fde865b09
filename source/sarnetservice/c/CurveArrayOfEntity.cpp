/*
 * Turns an entity id into a reference to its curve array, checking first the entity's declared
 * type and then the actual type of its kernel object.
 */
#include "CurveArrayOfEntity.h"

#include "CADEntity.h"
#include "IwCurve.h"
#include "SarnetError.h"

namespace Orvant {

const IwTA<IwCurve*>& CurveArrayOfEntity(const UnknownPTR<OVId>& id) {
    const CADEntity* entity = CADEntity::GetFromId(id, false, true);
    if (entity == nullptr || entity->GetEntityType() != AbstractCADEntity::TypeCurves)
        SARNET_FAIL("Not a curves array");
    const auto* curves = dynamic_cast<const IwTA<IwCurve*>*>(entity->GetKernelEntity());
    if (curves == nullptr) SARNET_FAIL("Curves array is null");
    return *curves;
}

}  // namespace Orvant

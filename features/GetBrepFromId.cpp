#include "GetBrepFromId.h"

#include "AbstractCADEntity.h"
#include "CADEntity.h"
#include "IwBrep.h"

namespace Orvant {

bool GetBrepFromId(const UnknownPTR<OVId>& id, IwBrep*& brep, bool forWrite) {
    const CADEntity* entity = CADEntity::GetFromId(id, forWrite, true);
    if (entity == nullptr || entity->GetEntityType() != AbstractCADEntity::TypeBrep) return false;
    // The platform's B-rep entities always carry a B-rep; one that does not is
    // answered like an entity of another type instead of being handed on as null.
    auto* kernel = dynamic_cast<IwBrep*>(entity->GetKernelEntity());
    if (kernel == nullptr) return false;
    brep = kernel;
    return true;
}

}  // namespace Orvant

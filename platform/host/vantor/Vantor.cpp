/*
 * Hands a kernel object to an entity: a null id handle makes a new entity, otherwise the object
 * replaces that of the entity named. In the second case a guard holds the object while the checks
 * run, so each throw also settles what becomes of it.
 */
#include "Vantor.h"

#include <memory>
#include <string>

#include "CADEntity.h"
#include "EntityDatabase.h"
#include "IwObject.h"
#include "Translate.h"

namespace Orvant {
namespace {

// Holds a handed-over kernel object until an entity owns it; frees it when the
// hand-over fails, unless an entity owned it before.
class HandedOver {
  public:
    explicit HandedOver(IwObject* object) : m_object(object) {}
    HandedOver(const HandedOver&) = delete;
    HandedOver& operator=(const HandedOver&) = delete;
    ~HandedOver() {
        // No entity is excepted here, so an object, or a curve array sharing a curve, that the
        // target entity itself holds is left alone too.
        if (m_object != nullptr && !EntityDatabase::Instance().IsOwned(m_object, nullptr))
            EntityDatabase::FreeKernelObject(m_object, nullptr);
    }
    IwObject* Release() noexcept {
        IwObject* object = m_object;
        m_object = nullptr;
        return object;
    }

  private:
    IwObject* m_object;
};

}  // namespace

UnknownPTR<OVId> Vantor::DoHandoverZOKH(const MemberPTR<AId>& id, IwObject* kernelObject, int type, bool /*display*/) {
    // No guard on this path, since CreateCADEntity takes the object over even when it fails.
    if (id.IsNull()) return CADEntity::CreateCADEntity(kernelObject, type, nullptr);

    HandedOver handedOver(kernelObject);
    const UnknownPTR<OVId> entityId = id->GetId();
    CADEntity* entity = CADEntity::GetFromId(entityId, true, true);
    if (entity == nullptr) {
        const auto* ovId = dynamic_cast<const OVId*>(entityId.GetUnknown());
        throw _Tr("DoHandoverZOKH: no entity " +
                  (ovId != nullptr ? "#" + std::to_string(ovId->GetOVId()) : std::string("for an empty id")));
    }
    if (entity->GetEntityType() != type)
        throw _Tr("DoHandoverZOKH: entity #" + std::to_string(entity->GetNumber()) + " is of type " +
                  std::to_string(entity->GetEntityType()) + ", not " + std::to_string(type));
    if (kernelObject == nullptr) throw _Tr("DoHandoverZOKH: no kernel object given");
    EntityDatabase& database = EntityDatabase::Instance();
    // Passing `entity` lets a new array reuse curves the entity already holds.
    const std::string refusal = database.CheckBody(kernelObject, type, entity);
    if (!refusal.empty()) throw _Tr("DoHandoverZOKH: " + refusal);
    // Release runs before ReplaceKernel is entered, so the guard no longer holds the object once
    // the entity does.
    database.ReplaceKernel(*entity, handedOver.Release());
    return entity->GetId();
}

}  // namespace Orvant

/*
 * Ties a numbered entity to the kernel object it owns, and passes lookup, creation and erasing on
 * to the shared EntityDatabase. A body enters through CreateCADEntity and is freed by the entity's
 * destructor; after an in-place edit, NotifyChange must be called so that results cached by
 * revision are rebuilt.
 */
#include "CADEntity.h"

#include "EntityDatabase.h"
#include "IwObject.h"
#include "Translate.h"
#include "VantorConstants.h"

namespace Orvant {

CADEntity::CADEntity(std::int64_t number, int type, IwObject* kernel)
    : m_number(number), m_type(type), m_kernel(kernel) {}

CADEntity::~CADEntity() { EntityDatabase::FreeKernelObject(m_kernel, nullptr); }

CADEntity* CADEntity::GetFromId(UnknownPTR<OVId> id, bool /*forWrite*/, bool nullIfMissing) {
    // One thread, no locks: reading and writing differ only in what the caller means
    // to do; an in-place edit is taken up by NotifyChange.
    const auto* ovId = dynamic_cast<const OVId*>(id.GetUnknown());
    // The handle's own access operator would throw on an empty or foreign handle; the plain cast
    // lets nullIfMissing decide instead.
    CADEntity* entity = ovId != nullptr ? EntityDatabase::Instance().Find(ovId->GetOVId()) : nullptr;
    if (entity == nullptr && !nullIfMissing)
        throw _Tr(ovId != nullptr ? "No entity #" + std::to_string(ovId->GetOVId())
                                  : std::string("No entity id given"));
    return entity;
}

CADEntity* CADEntity::GetFromNumber(std::int64_t id) { return EntityDatabase::Instance().Find(id); }

UnknownPTR<OVId> CADEntity::CreateCADEntity(IwObject* body, int type, void* /*database*/) {
    if (body == nullptr) return UnknownPTR<OVId>();
    EntityDatabase& database = EntityDatabase::Instance();
    const std::string refusal = database.CheckBody(body, type, nullptr);
    if (!refusal.empty()) {
        // A refused body is freed here too, so the caller must not touch it after the throw. One
        // that already belongs to an entity is spared, because that entity's destructor will free
        // it.
        if (!database.IsOwned(body, nullptr)) EntityDatabase::FreeKernelObject(body, nullptr);
        throw _Tr("CreateCADEntity: " + refusal);
    }
    return database.Add(type, body).GetId();
}

bool CADEntity::Erase(std::int64_t id) { return EntityDatabase::Instance().Erase(id); }

void CADEntity::EraseAll() { EntityDatabase::Instance().EraseAll(); }

std::size_t CADEntity::Count() { return EntityDatabase::Instance().Count(); }

std::vector<std::int64_t> CADEntity::AllIds() { return EntityDatabase::Instance().AllNumbers(); }

UnknownPTR<OVId> CADEntity::GetId() const { return UnknownPTR<OVId>(new OVId(m_number)); }

void CADEntity::NotifyChange(int what, int /*how*/) {
    if (what != kChangeKernelEntity) return;
    ++m_revision;  // drops whatever was derived from the old content
    // The edit may have replaced faces or edges, so a B-rep's element ids are matched to the new
    // content.
    if (m_type == TypeBrep) EntityDatabase::Instance().RefreshElementIds(*this);
}

}  // namespace Orvant

#pragma once
#include <cstdint>
#include <vector>

#include "AbstractCADEntity.h"
#include "OVId.h"
#include "UnknownPTR.h"

class IwObject;

namespace Orvant {

class EntityDatabase;

// A CAD entity of the host's database: an id, an entity type and the kernel object
// that the entity owns.
//
// - Type 1 (B-rep): the kernel object is an IwBrep. Every face and every edge of it
//   carries an element id (BrepElementIdAdministration).
// - Type 2 (curve array): the kernel object is an IwTA<IwCurve*>; the entity owns
//   the array and every curve in it, and never holds a null curve.
//
// The database is one per process, shared by the host and the plug-ins it loads.
// Entities live until they are erased (Erase, EraseAll, or a hand-over that replaces
// their kernel object); the database frees their kernel objects then, and frees
// every entity that is left when the process ends or when a module that linked this
// library is unloaded. A pointer to an entity is valid until the entity is erased.
// One thread at a time.
class CADEntity : public AbstractCADEntity {
  public:
    CADEntity(const CADEntity&) = delete;
    CADEntity& operator=(const CADEntity&) = delete;
    ~CADEntity();

    // The entity with the number that `id` holds, or null when `id` is empty, holds
    // no OVId or names no entity (an element id names no entity either). With
    // nullIfMissing false a missing entity throws the host's error text
    // (std::string by value) instead. forWrite announces that the caller may edit
    // the kernel object in place; an edit is taken up by NotifyChange.
    static CADEntity* GetFromId(UnknownPTR<OVId> id, bool forWrite, bool nullIfMissing);
    // The entity with number `id`, or null.
    static CADEntity* GetFromNumber(std::int64_t id);

    // Makes a new entity of `type` that owns `body` and answers its id.
    // - A null body makes no entity and answers an empty handle (whatever the type).
    // - Type 1 needs an IwBrep, type 2 an IwTA<IwCurve*> without null curves.
    // The entity takes `body` over in every case: when the body does not fit the
    // type, it is freed (a curve array with its curves) and the host's error text is
    // thrown (std::string by value). A body that an entity owns already is refused
    // the same way but left alone. `database` is the host's and may be null.
    static UnknownPTR<OVId> CreateCADEntity(IwObject* body, int type, void* database);

    // Erases the entity with number `id` and frees its kernel object; false when
    // there is none.
    static bool Erase(std::int64_t id);
    // Erases every entity.
    static void EraseAll();
    // Number of entities alive.
    static std::size_t Count();
    // Numbers of the entities alive, in increasing order.
    static std::vector<std::int64_t> AllIds();

    // 1 (B-rep) or 2 (curve array).
    int GetEntityType() const noexcept { return m_type; }
    // The kernel object: the IwBrep or the IwTA<IwCurve*>. Owned by the entity.
    IwObject* GetKernelEntity() const noexcept { return m_kernel; }
    // The entity's number and a new id object holding it.
    std::int64_t GetNumber() const noexcept { return m_number; }
    UnknownPTR<OVId> GetId() const;

    // Tells the host that the entity changed. With (4, 1), after an in-place edit of
    // the kernel object, the host takes the edit up: faces and edges that are new get
    // element ids, those that are gone lose theirs, kept ones keep theirs, and data
    // derived from the old content (display data) is dropped. Other values of `what`
    // change nothing.
    void NotifyChange(int what, int how);
    // How many changes the entity has taken up: a later cache of derived data (such
    // as display meshes) is valid while this stays the same.
    std::uint64_t GetRevision() const noexcept { return m_revision; }

  private:
    friend class EntityDatabase;
    CADEntity(std::int64_t number, int type, IwObject* kernel);

    std::int64_t m_number;
    int m_type;
    IwObject* m_kernel;
    std::uint64_t m_revision = 0;
};

}  // namespace Orvant

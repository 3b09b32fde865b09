#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CADEntity.h"
#include "VantorConstants.h"

class IwAObject;
class IwBrep;
class IwObject;

namespace Orvant {

// The host's entity database behind CADEntity and BrepElementIdAdministration: the
// entities by number, the element ids of their faces and edges, and the one counter
// from which both kinds of id are drawn. One per process (a ProcessWide slot), so
// that the host and every plug-in it loads share it. One thread at a time.
class EntityDatabase {
  public:
    static EntityDatabase& Instance();

    CADEntity* Find(std::int64_t number) const;
    // A new entity owning `body`, which CheckBody accepted.
    CADEntity& Add(int type, IwObject* body);
    bool Erase(std::int64_t number);
    void EraseAll();
    std::size_t Count() const { return m_entities.size(); }
    std::vector<std::int64_t> AllNumbers() const;

    // Why `body` cannot become (or replace) the kernel object of an entity of
    // `type`; empty when it can. `replacing` is the entity whose kernel object it
    // replaces (its own curves may be handed over again), or null.
    std::string CheckBody(const IwObject* body, int type, const CADEntity* replacing) const;
    // True when `body` is the kernel object of an entity or, for a curve array,
    // shares a curve with one (other than `replacing`): the body must then not be
    // freed on refusal.
    bool IsOwned(const IwObject* body, const CADEntity* replacing) const;
    // Replaces the kernel object of `entity` by `body` (accepted by CheckBody) and
    // frees the old one, except for curves that `body` holds too.
    void ReplaceKernel(CADEntity& entity, IwObject* body);

    // Element ids: gives ids to the faces and edges of a B-rep entity that have none,
    // and forgets the ids of its elements that are gone.
    void RefreshElementIds(CADEntity& entity);
    // The face or edge with element id `id`, checked to be an element of its
    // entity's B-rep now; null otherwise.
    IwAObject* FindElement(std::uint32_t id) const;
    // The element id that `element` carries, if the database knows it; 0 otherwise.
    std::int32_t ElementIdOf(const IwAObject* element) const;

    // Frees a kernel object; a curve array with its curves (each once), except those
    // that `keep`, a curve array, holds too.
    static void FreeKernelObject(IwObject* object, const IwObject* keep);

  private:
    struct ElementEntry {
        IwAObject* element;  // not owned; may dangle once its B-rep is edited
        std::int64_t entity;
    };

    std::int64_t NextId();
    void ForgetElementIds(std::int64_t number);

    std::int64_t m_nextId = kFirstId;
    std::map<std::int64_t, std::unique_ptr<CADEntity>> m_entities;
    std::unordered_map<std::uint32_t, ElementEntry> m_elements;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> m_elementsOfEntity;
};

}  // namespace Orvant

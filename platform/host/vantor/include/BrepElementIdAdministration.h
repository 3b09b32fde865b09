#pragma once
#include <cstdint>

class IwAObject;
class IwTopology;

namespace Orvant {

// The element ids of the faces and edges of B-rep entities.
//
// Every face and edge of every B-rep entity has an id: given when the entity is made
// (faces first, then edges, each in the B-rep's order) or when NotifyChange takes up
// an edit, kept on the element as a kit attribute, unique across all entities and
// never given again, also after the element or its entity is gone. Ids are drawn
// from the counter of entity ids, so an element id never names an entity and an
// entity id never names an element. Faces and edges of B-reps that no entity owns
// (copies, bodies not handed over yet) have no id.
//
// One instance per process, shared by the host and the plug-ins it loads.
class BrepElementIdAdministration {
  public:
    static BrepElementIdAdministration& GetInstance();

    // The face or edge with element id `id`, or null when the id names none (never
    // given, its element gone, or its entity erased). An element that an in-place
    // edit removed answers null even before NotifyChange.
    IwAObject* GetAttributedElement(std::uint32_t id) const;
    // The same element as a topology object (IwFace or IwEdge), or null.
    IwTopology* GetElement(std::uint32_t id) const;

    // The element id of a face or edge of a B-rep entity; kNoElementId (0) for null
    // and for an element without an id.
    std::int32_t GetElementId(const IwAObject* element) const;

  private:
    BrepElementIdAdministration() = default;
};

}  // namespace Orvant

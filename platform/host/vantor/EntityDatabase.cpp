/*
 * Keeps the entities by number and two indexes of element ids: m_elements leads from an id to its
 * face or edge, m_elementsOfEntity from an entity to its ids. Add and ReplaceKernel store a kernel
 * object without checking it, so CheckBody has to come first; for a B-rep both then run
 * RefreshElementIds, which brings the attributes on the elements and the two indexes into
 * agreement. Lookups believe an id only when attribute and index confirm each other, because
 * attributes can be stale and indexed pointers can dangle.
 */
#include "EntityDatabase.h"

#include <unordered_set>
#include <utility>

#include "BrepReferenceInterface.h"
#include "ElementIdAttribute.h"
#include "GraphElementDescriptorsAttribute.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwTA.h"
#include "ProcessWide.h"
#include "Translate.h"

namespace Orvant {
namespace {

using CurveArray = IwTA<IwCurve*>;

// The curves of `array`, each once.
std::unordered_set<const IwCurve*> CurveSet(const CurveArray* array) {
    // A null array gives an empty set, so callers can pass the result of a failed dynamic_cast
    // straight in.
    std::unordered_set<const IwCurve*> set;
    if (array != nullptr)
        for (ULONG i = 0; i < array->GetSize(); ++i) set.insert((*array)[i]);
    return set;
}

// The faces and then the edges of `brep`, in the B-rep's order.
std::vector<IwAObject*> ElementsOf(const IwBrep& brep) {
    // RefreshElementIds hands out ids in this order, so a change here changes which element gets
    // which number.
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    brep.GetFaces(faces);
    brep.GetEdges(edges);
    std::vector<IwAObject*> elements;
    elements.reserve(faces.GetSize() + edges.GetSize());
    for (ULONG i = 0; i < faces.GetSize(); ++i) elements.push_back(faces[i]);
    for (ULONG i = 0; i < edges.GetSize(); ++i) elements.push_back(edges[i]);
    return elements;
}

// Frees every entity that is left when the module that holds this copy of the
// library goes away (process end, or unloading of a plug-in): the kernel objects'
// code may live in that module, so they must go while it is still there.
struct EraseAtModuleTeardown {
    ~EraseAtModuleTeardown() { EntityDatabase::Instance().EraseAll(); }
} g_eraseAtModuleTeardown;

}  // namespace

EntityDatabase& EntityDatabase::Instance() {
    static EntityDatabase& database = ProcessWide<EntityDatabase>("vantor.entity-database.v1");
    return database;
}

std::int64_t EntityDatabase::NextId() {
    // kLastId itself is still given out. The counter only moves forward, even through EraseAll, so
    // a number is not used twice.
    if (m_nextId > kLastId) throw _Tr("The host has run out of entity and element ids");
    return m_nextId++;
}

CADEntity* EntityDatabase::Find(std::int64_t number) const {
    const auto it = m_entities.find(number);
    return it == m_entities.end() ? nullptr : it->second.get();
}

CADEntity& EntityDatabase::Add(int type, IwObject* body) {
    // Drawn first: if the ids have run out, this throws before an entity exists, and `body` is
    // still the caller's.
    const std::int64_t number = NextId();
    // The constructor is private to CADEntity and its friends, so std::make_unique could not call
    // it.
    std::unique_ptr<CADEntity> entity(new CADEntity(number, type, body));
    // Moving the unique_ptr into the map does not move the entity itself, so this reference stays
    // good.
    CADEntity& added = *entity;
    m_entities.emplace(number, std::move(entity));
    if (type == AbstractCADEntity::TypeBrep) RefreshElementIds(added);
    return added;
}

bool EntityDatabase::Erase(std::int64_t number) {
    const auto it = m_entities.find(number);
    if (it == m_entities.end()) return false;
    // The entity leaves the map and its ids are forgotten before the kernel object is freed, so no
    // index entry is left pointing into freed memory.
    std::unique_ptr<CADEntity> erased = std::move(it->second);
    m_entities.erase(it);
    ForgetElementIds(number);
    erased.reset();  // frees the kernel object
    return true;
}

void EntityDatabase::EraseAll() {
    // Swapping first means the database is already empty while the entities are being destroyed.
    std::map<std::int64_t, std::unique_ptr<CADEntity>> erased;
    erased.swap(m_entities);
    m_elements.clear();
    m_elementsOfEntity.clear();
    erased.clear();
}

std::vector<std::int64_t> EntityDatabase::AllNumbers() const {
    std::vector<std::int64_t> numbers;
    numbers.reserve(m_entities.size());
    // The map is ordered by number, which makes the result ascending.
    for (const auto& entry : m_entities) numbers.push_back(entry.first);
    return numbers;
}

bool EntityDatabase::IsOwned(const IwObject* body, const CADEntity* replacing) const {
    const auto* curves = dynamic_cast<const CurveArray*>(body);
    // Empty for a B-rep, in which case the loop below compares only the kernel object's address.
    const std::unordered_set<const IwCurve*> bodyCurves = CurveSet(curves);
    for (const auto& entry : m_entities) {
        const CADEntity& entity = *entry.second;
        if (entity.m_kernel == body && &entity != replacing) return true;
        if (&entity == replacing || bodyCurves.empty() || entity.m_type != AbstractCADEntity::TypeCurves) continue;
        const auto* owned = dynamic_cast<const CurveArray*>(entity.m_kernel);
        // One shared curve is enough: a body with curves a and b counts as owned when another
        // entity holds b and c.
        for (ULONG i = 0; owned != nullptr && i < owned->GetSize(); ++i)
            if (bodyCurves.count((*owned)[i]) != 0) return true;
    }
    return false;
}

// A null body fails the cast of either known type and is refused there. Ownership is tested last,
// once the body is known to fit the type.
std::string EntityDatabase::CheckBody(const IwObject* body, int type, const CADEntity* replacing) const {
    switch (type) {
        case AbstractCADEntity::TypeBrep:
            if (dynamic_cast<const IwBrep*>(body) == nullptr) return "entity type 1 needs a B-rep";
            break;
        case AbstractCADEntity::TypeCurves: {
            const auto* curves = dynamic_cast<const CurveArray*>(body);
            if (curves == nullptr) return "entity type 2 needs a curve array";
            for (ULONG i = 0; i < curves->GetSize(); ++i)
                if ((*curves)[i] == nullptr) return "curve " + std::to_string(i) + " of the curve array is null";
            break;
        }
        default:
            return "unknown entity type " + std::to_string(type);
    }
    if (IsOwned(body, replacing)) return "the kernel object belongs to an entity already";
    return std::string();
}

void EntityDatabase::ReplaceKernel(CADEntity& entity, IwObject* body) {
    // Without this return, handing over the same object again would free the object that the
    // entity still holds.
    if (entity.m_kernel == body) return;
    IwObject* old = entity.m_kernel;
    entity.m_kernel = body;
    ++entity.m_revision;
    // The entity already points to `body` here. For old curves a, b and new curves b, c only a is
    // deleted.
    FreeKernelObject(old, body);
    if (entity.m_type == AbstractCADEntity::TypeBrep) RefreshElementIds(entity);
}

void EntityDatabase::FreeKernelObject(IwObject* object, const IwObject* keep) {
    if (object == nullptr) return;
    if (auto* curves = dynamic_cast<CurveArray*>(object)) {
        // A null `keep`, or one that is no curve array, protects nothing.
        const std::unordered_set<const IwCurve*> kept = CurveSet(dynamic_cast<const CurveArray*>(keep));
        std::unordered_set<const IwCurve*> freed;
        for (ULONG i = 0; i < curves->GetSize(); ++i) {
            IwCurve* curve = (*curves)[i];
            // The insert succeeds only the first time a curve is seen, so an array listing the
            // same curve twice deletes it once.
            if (curve != nullptr && kept.count(curve) == 0 && freed.insert(curve).second) delete curve;
            (*curves)[i] = nullptr;
        }
    }
    delete object;
}

// Reuses ids that are still right and draws new ones for the rest. If a new entity has number 5
// and its B-rep two faces and one edge without ids, the faces get 6 and 7, the edge 8, and the
// next entity 9.
void EntityDatabase::RefreshElementIds(CADEntity& entity) {
    const auto* brep = dynamic_cast<const IwBrep*>(entity.m_kernel);
    std::vector<std::uint32_t> ids;
    if (brep != nullptr) {
        for (IwAObject* element : ElementsOf(*brep)) {
            std::uint32_t id = 0;
            if (const auto* attribute =
                    dynamic_cast<const ElementIdAttribute*>(element->FindAttribute(kElementIdAttributeId))) {
                // An attribute alone proves nothing, since it may have come from another element.
                // The id is kept only if the index links it to this very element in this entity.
                const auto known = m_elements.find(attribute->GetElementId());
                if (known != m_elements.end() && known->second.element == element &&
                    known->second.entity == entity.m_number)
                    id = attribute->GetElementId();
            }
            if (id == 0) {
                id = static_cast<std::uint32_t>(NextId());
                element->AddAttribute(new ElementIdAttribute(id));  // replaces a stale one
                m_elements[id] = ElementEntry{element, entity.m_number};
            }
            ids.push_back(id);
        }
    }
    // Ids of elements that are gone; their elements may be freed, so only the
    // numbers are looked at.
    const std::unordered_set<std::uint32_t> current(ids.begin(), ids.end());
    // With old ids 6, 7, 8 and current ids 6, 8, 9, only 7 is dropped. For an entity refreshed for
    // the first time, operator[] supplies an empty list.
    for (std::uint32_t old : m_elementsOfEntity[entity.m_number])
        if (current.count(old) == 0) m_elements.erase(old);
    m_elementsOfEntity[entity.m_number] = std::move(ids);
    // Has to follow the loop above, because AttachToEdges skips edges that carry no element id.
    if (brep != nullptr) {
        // The host's other per-edge records, and its reference interface once it
        // holds a B-rep.
        GraphElementDescriptorsAttribute::AttachToEdges(*brep);
        BrepReferenceInterface::GetInstance(true);
    }
}

// Works from the recorded numbers and touches no element. An entity that was never refreshed has
// no list, and nothing happens.
void EntityDatabase::ForgetElementIds(std::int64_t number) {
    const auto it = m_elementsOfEntity.find(number);
    if (it == m_elementsOfEntity.end()) return;
    for (std::uint32_t id : it->second) m_elements.erase(id);
    m_elementsOfEntity.erase(it);
}

IwAObject* EntityDatabase::FindElement(std::uint32_t id) const {
    const auto it = m_elements.find(id);
    if (it == m_elements.end()) return nullptr;
    const CADEntity* entity = Find(it->second.entity);
    const auto* brep = entity != nullptr ? dynamic_cast<const IwBrep*>(entity->m_kernel) : nullptr;
    if (brep == nullptr) return nullptr;
    // An in-place edit may have freed the element before the host heard of it: it
    // must still be one of the B-rep's elements (compared as addresses) before it is
    // looked at.
    IwAObject* element = it->second.element;
    bool present = false;
    for (IwAObject* current : ElementsOf(*brep))
        if (current == element) {
            present = true;
            break;
        }
    if (!present) return nullptr;
    // A new element may sit at the address of a freed one and pass the scan, so its attribute must
    // carry the requested id as well.
    const auto* attribute = dynamic_cast<const ElementIdAttribute*>(element->FindAttribute(kElementIdAttributeId));
    return attribute != nullptr && attribute->GetElementId() == id ? element : nullptr;
}

// Reads the element directly, so unlike the pointers FindElement starts from, `element` must be
// alive.
std::int32_t EntityDatabase::ElementIdOf(const IwAObject* element) const {
    if (element == nullptr) return kNoElementId;
    const auto* attribute = dynamic_cast<const ElementIdAttribute*>(element->FindAttribute(kElementIdAttributeId));
    if (attribute == nullptr) return kNoElementId;
    const auto known = m_elements.find(attribute->GetElementId());
    // An element whose attribute names an id indexed for a different element is reported as having
    // none.
    if (known == m_elements.end() || known->second.element != element) return kNoElementId;
    return static_cast<std::int32_t>(attribute->GetElementId());
}

}  // namespace Orvant

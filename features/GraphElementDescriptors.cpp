/*
 * Finds the counterpart of an edge in another B-rep through the descriptors attached to both,
 * without looking at geometry. The attribute is looked up by an id derived from its interface
 * type, and an object without it yields an empty list, which matches nothing.
 */
#include "GraphElementDescriptors.h"

#include <algorithm>
#include <typeinfo>

#include "IGraphElementDescriptorsAttribute.h"
#include "IwAObject.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwTA.h"

namespace Orvant {
namespace {

// The id under which the platform attaches the descriptors: the type hash of the
// attribute's interface, cut to 32 bits, as the platform forms it.
std::uint32_t DescriptorsAttributeId() {
    // The standard does not fix hash_code values across program runs, so this id should not be
    // stored.
    static const auto id = static_cast<std::uint32_t>(typeid(IGraphElementDescriptorsAttribute).hash_code());
    return id;
}

}  // namespace

std::vector<std::uint64_t> GetGraphElementDescriptors(const IwAObject* object) {
    if (object == nullptr) return {};
    auto* attribute = dynamic_cast<IGraphElementDescriptorsAttribute*>(object->FindAttribute(DescriptorsAttributeId()));
    if (attribute == nullptr) return {};
    return attribute->GetDescriptors();
}

IwEdge* FindCorrespondingEdge(const IwEdge* edge, const IwBrep* brep) {
    if (edge == nullptr || brep == nullptr) return nullptr;
    std::vector<std::uint64_t> wanted = GetGraphElementDescriptors(edge);
    if (wanted.empty()) return nullptr;
    // binary_search below needs the list in ascending order.
    std::sort(wanted.begin(), wanted.end());
    IwTA<IwEdge*> list;
    brep->GetEdges(list, nullptr);
    const std::vector<IwEdge*> candidates(list.GetData(), list.GetData() + list.GetSize());
    // One shared descriptor is enough: wanted 3, 7, 9 accepts a candidate with 9, 12. The first
    // such edge in list order wins, even if a later one shares more.
    for (IwEdge* candidate : candidates)
        for (std::uint64_t descriptor : GetGraphElementDescriptors(candidate))
            if (std::binary_search(wanted.begin(), wanted.end(), descriptor)) return candidate;
    return nullptr;
}

std::vector<IwEdge*> MapEdgesToBrep(const std::vector<IwEdge*>& edges, const IwBrep* brep) {
    std::vector<IwEdge*> mapped;
    mapped.reserve(edges.size());
    // An edge without counterpart adds a null, which keeps mapped[i] paired with edges[i]. Two
    // edges may map to the same one.
    for (const IwEdge* edge : edges) mapped.push_back(FindCorrespondingEdge(edge, brep));
    return mapped;
}

}  // namespace Orvant

/*
 * Keeps a list of 64-bit descriptors as an attribute on an edge, without duplicates and in the
 * order they were added. AttachToEdges fills it with the edge's element id, so the ids must be on
 * the edges before it runs. Copying and merging go through the same AddDescriptor, which is what
 * keeps the list free of repeats.
 */
#include "GraphElementDescriptorsAttribute.h"

#include <algorithm>

#include "ElementIdAttribute.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwTA.h"
#include "VantorConstants.h"

namespace Orvant {

GraphElementDescriptorsAttribute::GraphElementDescriptorsAttribute(std::vector<std::uint64_t> descriptors) {
    // Added one by one so that repeats drop out: 7, 7, 9 becomes 7, 9.
    for (std::uint64_t d : descriptors) AddDescriptor(d);
}

bool GraphElementDescriptorsAttribute::AddDescriptor(std::uint64_t descriptor) {
    if (std::find(m_descriptors.begin(), m_descriptors.end(), descriptor) != m_descriptors.end()) return false;
    m_descriptors.push_back(descriptor);
    return true;
}

IwAttribute* GraphElementDescriptorsAttribute::CopyForDerived() const {
    return new GraphElementDescriptorsAttribute(m_descriptors);
}

void GraphElementDescriptorsAttribute::MergeForDerived(const IwAttribute& other) {
    // Other kinds of attribute contribute nothing.
    if (const auto* descriptors = dynamic_cast<const IGraphElementDescriptorsAttribute*>(&other))
        for (std::uint64_t d : descriptors->GetDescriptors()) AddDescriptor(d);
}

void GraphElementDescriptorsAttribute::AttachToEdges(const IwBrep& brep) {
    IwTA<IwEdge*> edges;
    brep.GetEdges(edges);
    for (ULONG i = 0; i < edges.GetSize(); ++i) {
        IwEdge* edge = edges[i];
        const auto* id = dynamic_cast<const ElementIdAttribute*>(edge->FindAttribute(kElementIdAttributeId));
        if (id == nullptr) continue;
        IwAttribute* present = edge->FindAttribute(AttributeId());
        auto* descriptors = dynamic_cast<GraphElementDescriptorsAttribute*>(present);
        if (present != nullptr && descriptors == nullptr)
            continue;  // someone else's attribute under the id: left alone
        if (descriptors == nullptr) {
            descriptors = new GraphElementDescriptorsAttribute();
            edge->AddAttribute(descriptors);
        }
        // Repeating the call with an unchanged id adds nothing; after an id change the earlier
        // descriptor stays and the new one follows it.
        descriptors->AddDescriptor(id->GetElementId());
    }
}

}  // namespace Orvant

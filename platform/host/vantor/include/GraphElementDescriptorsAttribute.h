#pragma once
#include <cstdint>
#include <vector>

#include "IGraphElementDescriptorsAttribute.h"

class IwBrep;

namespace Orvant {

// The host's graph element descriptors attribute: a list of descriptors without
// repeats. A copy for a derived element carries the same list; merging appends the
// descriptors of the other list that this one lacks.
class GraphElementDescriptorsAttribute final : public IGraphElementDescriptorsAttribute {
  public:
    explicit GraphElementDescriptorsAttribute(std::vector<std::uint64_t> descriptors = {});

    std::vector<std::uint64_t> GetDescriptors() const override { return m_descriptors; }
    // Appends `descriptor` unless the list holds it; false when it did.
    bool AddDescriptor(std::uint64_t descriptor);

    IwAttribute* CopyForDerived() const override;
    void MergeForDerived(const IwAttribute& other) override;

    // What the host does for a B-rep entity: every edge of `brep` that has an element
    // id gets the attribute (an existing one is kept, also one that it derived from
    // another edge) with its element id appended. Edges without an element id, and
    // edges that carry another class's attribute under the id, are left alone.
    static void AttachToEdges(const IwBrep& brep);

  private:
    std::vector<std::uint64_t> m_descriptors;
};

}  // namespace Orvant

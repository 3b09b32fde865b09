#pragma once
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "IwAObject.h"

namespace Orvant {

// The graph element descriptors of a kit element: numbers by which the host follows
// an element through the kit's operations. The host attaches one to every edge of
// every B-rep entity (when the entity is made and when NotifyChange takes up an
// edit), holding the element ids that the edge has had; the attribute travels
// (IwAttribute::CopyForDerived), so the edges that the kit derives from an edge (in
// copies made with attributes, in the bodies of IwFeatureExecutive, in repairs) carry
// its descriptors, merged where edges merge. So an edge of an input B-rep and the
// edges derived from it share at least one descriptor.
//
// The attribute id is formed from the run-time type of this class: its type hash
// (std::type_info::hash_code of typeid(IGraphElementDescriptorsAttribute)) truncated
// to 32 bits. AttributeId answers it; a caller may as well compute it the same way.
class IGraphElementDescriptorsAttribute : public IwAttribute {
  public:
    ~IGraphElementDescriptorsAttribute() override = default;

    // The descriptors, in the order they were given (no repeats).
    virtual std::vector<std::uint64_t> GetDescriptors() const = 0;

    // The id under which the host attaches the attribute.
    static std::uint32_t AttributeId() {
        return static_cast<std::uint32_t>(typeid(IGraphElementDescriptorsAttribute).hash_code());
    }

  protected:
    IGraphElementDescriptorsAttribute() : IwAttribute(AttributeId()) {}
};

}  // namespace Orvant

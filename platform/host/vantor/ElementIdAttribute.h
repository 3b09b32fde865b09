#pragma once
#include <cstdint>

#include "IwAObject.h"
#include "VantorConstants.h"

namespace Orvant {

// The element id of a face or edge of a B-rep entity, kept on the element itself so
// that it follows the element through in-place edits of its B-rep.
class ElementIdAttribute : public IwAttribute {
  public:
    explicit ElementIdAttribute(std::uint32_t elementId) : IwAttribute(kElementIdAttributeId), m_elementId(elementId) {}
    std::uint32_t GetElementId() const noexcept { return m_elementId; }

  private:
    std::uint32_t m_elementId;
};

}  // namespace Orvant

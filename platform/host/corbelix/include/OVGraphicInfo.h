#pragma once
#include <memory>
#include <vector>

#include "OVGraphicPrimitive.h"

namespace Orvant {

// The graphic data of one entity: its primitives in drawing order. Owns them.
class OVGraphicInfo {
  public:
    OVGraphicInfo() = default;
    OVGraphicInfo(const OVGraphicInfo&) = delete;
    OVGraphicInfo& operator=(const OVGraphicInfo&) = delete;
    ~OVGraphicInfo();

    // Appends `primitive` (null is ignored); the info owns it from then on.
    void AddPrimitive(std::unique_ptr<OVGraphicPrimitive> primitive);
    // Deletes every primitive.
    void Clear() noexcept;

    // The primitives in order; the pointers stay valid until Clear or destruction.
    const std::vector<OVGraphicPrimitive*>& GetPrimitives() const noexcept { return m_primitives; }

  private:
    std::vector<OVGraphicPrimitive*> m_primitives;
};

}  // namespace Orvant

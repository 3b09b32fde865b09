#pragma once
#include <cstdint>

namespace Orvant {

// One drawable piece of an entity's graphic data (OVGraphicInfo), such as a mesh.
// GetType tells the kind (GraphicTypes in CorbelixConstants.h: 242 a mesh, viewed
// as OVGrMesh). Primitives are owned by the OVGraphicInfo that lists them; they are
// plain objects, not Unknowns.
class OVGraphicPrimitive {
  public:
    OVGraphicPrimitive() = default;
    OVGraphicPrimitive(const OVGraphicPrimitive&) = delete;
    OVGraphicPrimitive& operator=(const OVGraphicPrimitive&) = delete;
    virtual ~OVGraphicPrimitive();

    virtual std::int32_t GetType() const = 0;
};

}  // namespace Orvant

/*
 * Update does nothing here; ClearData drops the graphic info's content and the has-data flag
 * together.
 */
#include "OVGrObject.h"

#include "CorbelixConstants.h"

namespace Orvant {

OVGrObject::~OVGrObject() = default;

std::int32_t OVGrObject::GetTyp() const { return TypeIds::kOVGrObject; }

void OVGrObject::Update() {}

void OVGrObject::ClearData() noexcept {
    m_info.Clear();
    m_hasData = false;
}

}  // namespace Orvant

/*
 * Stores a numeric id unchanged and reports the kOVId type id.
 */
#include "OVId.h"

#include "CorbelixConstants.h"

namespace Orvant {

OVId::OVId(std::int64_t id) noexcept : m_id(id) {}

OVId::~OVId() = default;

std::int32_t OVId::GetTyp() const { return TypeIds::kOVId; }

}  // namespace Orvant

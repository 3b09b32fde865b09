/*
 * Pairs an OVId reference with a name as one member object that reports the kId type code.
 */
#include "AId.h"

#include <utility>

#include "CorbelixConstants.h"

namespace Orvant {

AId::AId() : NullableMember("") {}

AId::AId(const UnknownPTR<OVId>& id, std::string name) : NullableMember(std::move(name)), m_id(id) {}

AId::~AId() = default;

std::int32_t AId::GetTyp() const { return TypeIds::kId; }

AId* AId::GetAsAId(bool) { return this; }

UnknownPTR<OVId> AId::GetId() const { return m_id; }

}  // namespace Orvant

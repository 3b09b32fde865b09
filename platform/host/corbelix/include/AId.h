#pragma once
#include <string>

#include "NullableMember.h"
#include "OVId.h"
#include "UnknownPTR.h"

namespace Orvant {

// An entity id value: an OVId with a name (usually empty).
class AId : public NullableMember {
  public:
    // No id object, the empty name.
    AId();
    AId(const UnknownPTR<OVId>& id, std::string name);
    ~AId() override;

    std::int32_t GetTyp() const override;
    AId* GetAsAId(bool probing) override;

    // A handle on the id object (shared with this value); empty when the value was
    // made without one.
    virtual UnknownPTR<OVId> GetId() const;

  private:
    UnknownPTR<OVId> m_id;
};

}  // namespace Orvant

#pragma once
#include <cstdint>

#include "Unknown.h"
#include "UnknownPTR.h"

namespace Orvant {

class OVGrObject;

// The numeric id of a CAD entity (or of an element of one) as a platform object.
// It carries the number only: the kernel-service library (Vantor) keeps the table
// that turns a number into an entity.
class OVId : public Unknown {
  public:
    explicit OVId(std::int64_t id) noexcept;
    ~OVId() override;

    std::int32_t GetTyp() const override;

    std::int64_t GetOVId() const noexcept { return m_id; }

    // The graphic object of the entity with this number (OVGrObject.h): a new object
    // on each call, presenting the entity's current graphic data if the drawing made
    // it already (HasData false otherwise, until an Update). `update` true runs its
    // Update before answering. An id that names no entity answers an object that never
    // has data, or, with `throwIfMissing`, throws the host's error text (std::string
    // by value).
    //
    // Implemented by the kernel-service library (Vantor), which keeps the entities
    // and makes their graphic data: a module that calls it links vantor too.
    UnknownPTR<OVGrObject> GetOVGrObject(bool update, bool throwIfMissing) const;

  private:
    std::int64_t m_id;
};

}  // namespace Orvant

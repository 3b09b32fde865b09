#pragma once
#include <string>

#include "Members.h"

namespace Orvant {

// Base of the concrete value kinds (Real, String, Punkt, AId, ArrayMem): the level of
// the class tree between Members and a value class. It adds no behaviour; a value
// class derives from it, never directly from Members.
class NullableMember : public Members {
  public:
    ~NullableMember() override;

  protected:
    explicit NullableMember(std::string name);
    NullableMember(const NullableMember&) = default;
    NullableMember& operator=(const NullableMember&) = default;
};

}  // namespace Orvant

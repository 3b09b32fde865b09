#pragma once
#include "AllUnknown.h"
#include "Members.h"
#include "UnknownPTR.h"

namespace Orvant {

class OVId;

// Holder of one script value, or of none: a default holder is the VOID value. Every
// argument and every result of a script function is one. Copies share the value
// (AllUnknown). A holder only ever holds Members (or nothing).
class AllMemb : public AllUnknown {
  public:
    // VOID.
    AllMemb() noexcept = default;
    // Takes a reference to `value`; null gives VOID.
    explicit AllMemb(Members* value) noexcept;
    // Holds a new id value (an AId with the empty name) for `id`. An empty `id`
    // gives an id value without an id object, whose GetId answers an empty handle.
    explicit AllMemb(const UnknownPTR<OVId>& id);
    AllMemb(const AllMemb&) noexcept = default;
    AllMemb(AllMemb&&) noexcept = default;
    AllMemb& operator=(const AllMemb&) noexcept = default;
    AllMemb& operator=(AllMemb&&) noexcept = default;
    ~AllMemb() override;

    // Holds `value` instead of what was held (null gives VOID).
    AllMemb& operator=(Members* value) noexcept;

    // The held value, or null for VOID.
    operator Members*() const noexcept;
    // The held value for reading through its views. VOID throws the platform's type
    // error text (a value was needed, VOID was given) as a std::string by value.
    Members* operator->() const;
};

}  // namespace Orvant

#pragma once
#include <cstdint>
#include <string>

#include "Unknown.h"

namespace Orvant {

class Punkt;
class Real;
class AId;
class String;
class ArrayMem;

// A script value. The concrete kinds are Real, String, Punkt, AId and ArrayMem (each
// derived through NullableMember); a holder (AllMemb) owns values, VOID is a holder
// that holds none.
//
// Views: GetAsPoint, GetAsReal, GetAsAId, GetAsString and GetAsArray answer the value
// itself when it is of that kind. For a value of another kind the probing form
// (probing = true) answers null, and the non-probing form (probing = false) throws
// the platform's type error text, TypErr(name of the wanted kind), as a std::string
// by value. Views never answer null in their non-probing form.
class Members : public Unknown {
  public:
    ~Members() override;

    virtual Punkt* GetAsPoint(bool probing);
    virtual Real* GetAsReal(bool probing);
    virtual AId* GetAsAId(bool probing);
    virtual String* GetAsString(bool probing);
    virtual ArrayMem* GetAsArray(bool probing);

    // Element `index` (0-based) of an array value, never null. Throws the type error
    // text when this value is not an array, and an index error text when `index` is
    // outside 0 .. NofElements() - 1.
    Members* GetAsArrayMember(std::int32_t index);

    // The platform's type error text for this value where a value of the kind named
    // `wantedTypeName` (a name from UnknownRegistry::TypName) was needed. It names
    // both the wanted kind and this value's kind, and is translated.
    std::string TypErr(const std::string& wantedTypeName) const;

    // The value's name; values made without one have the empty name.
    const std::string& GetName() const noexcept { return m_name; }

  protected:
    explicit Members(std::string name);
    Members(const Members&) = default;
    Members& operator=(const Members&) = default;

  private:
    std::string m_name;
};

}  // namespace Orvant

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "AllMemb.h"
#include "MemberPTR.h"
#include "NullableMember.h"

namespace Orvant {

// An array value: an ordered list of values, each shared with the array (the array
// keeps one reference per element). Elements are never VOID.
class ArrayMem : public NullableMember {
  public:
    // `typeName` describes the elements for the platform; scripts' arrays use "".
    explicit ArrayMem(std::string typeName);
    ~ArrayMem() override;

    std::int32_t GetTyp() const override;
    ArrayMem* GetAsArray(bool probing) override;

    const std::string& GetTypeName() const noexcept { return m_typeName; }

    // Appends `value`, which the array then holds: a new value belongs to the array
    // from here on, a held one is shared. Null (VOID) or the array itself throws the
    // platform's error text (std::string by value) and changes nothing.
    void InsertMember(Members* value);

    std::int32_t NofElements() const noexcept;

    // Element `index`, never null; an index outside 0 .. NofElements() - 1 throws the
    // platform's index error text (std::string by value).
    virtual Members* GetMember(std::int32_t index);

  private:
    std::string m_typeName;
    std::vector<AllMemb> m_elements;
};

// The throw-away value behind MemberPTR<ArrayMem>'s type errors.
template <>
struct MemberProbe<ArrayMem> {
    static ArrayMem* Make() { return new ArrayMem(""); }
};

}  // namespace Orvant

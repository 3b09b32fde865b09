/*
 * Implements the script array: values are appended as counted references and read back by checked,
 * zero-based index. InsertMember tests its input before touching the list, so a refused value
 * leaves the elements as they were.
 */
#include "ArrayMem.h"

#include <limits>
#include <utility>

#include "CorbelixConstants.h"
#include "TextFormat.h"
#include "Translate.h"

namespace Orvant {

ArrayMem::ArrayMem(std::string typeName) : NullableMember(""), m_typeName(std::move(typeName)) {}

ArrayMem::~ArrayMem() = default;

std::int32_t ArrayMem::GetTyp() const { return TypeIds::kArray; }

ArrayMem* ArrayMem::GetAsArray(bool) { return this; }

void ArrayMem::InsertMember(Members* value) {
    if (value == nullptr) throw _Tr("An array cannot hold VOID");
    // Holding itself would keep its own reference count above zero, so releasing the last outside
    // handle would never delete it.
    if (value == this) throw _Tr("An array cannot hold itself");
    AllMemb element(value);  // owns a new value from here on, also if the append fails
    // Keeps the count within std::int32_t, the type NofElements casts to and GetMember compares
    // against.
    if (m_elements.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw _Tr("The array is full");
    m_elements.push_back(std::move(element));
}

std::int32_t ArrayMem::NofElements() const noexcept { return static_cast<std::int32_t>(m_elements.size()); }

Members* ArrayMem::GetMember(std::int32_t index) {
    if (index < 0 || index >= NofElements())
        throw Detail::Substitute(_Tr("Array index %1 is out of range (the array has %2 elements)"),
                                 {std::to_string(index), std::to_string(NofElements())});
    return m_elements[static_cast<std::size_t>(index)];
}

}  // namespace Orvant

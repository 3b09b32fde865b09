/*
 * Narrows the AllUnknown holder to Members objects: construction and assignment hand the pointer
 * to the base, which does the reference counting.
 */
#include "AllMemb.h"

#include "AId.h"
#include "CorbelixConstants.h"
#include "TextFormat.h"
#include "Translate.h"

namespace Orvant {

AllMemb::AllMemb(Members* value) noexcept : AllUnknown(value) {}

AllMemb::AllMemb(const UnknownPTR<OVId>& id) : AllUnknown(new AId(id, "")) {}

AllMemb::~AllMemb() = default;

AllMemb& AllMemb::operator=(Members* value) noexcept {
    Assign(value);
    return *this;
}

AllMemb::operator Members*() const noexcept {
    // Only Members ever enter an AllMemb, so the static cast is exact.
    return static_cast<Members*>(GetUnknown());
}

// An empty holder throws the type error, so the caller does not get a null pointer.
Members* AllMemb::operator->() const {
    Members* value = *this;
    if (value == nullptr)
        throw Detail::Substitute(_Tr("Type error: %1 expected but %2 given"), {_Tr("value"), kVoidName});
    return value;
}

}  // namespace Orvant

/*
 * Supplies the default answers of a script value's typed views. Each view here treats the value as
 * another kind: it returns null when probing and otherwise throws a type error text. A value class
 * overrides the view for its own kind, such as ArrayMem for GetAsArray.
 */
#include "Members.h"

#include <utility>

#include "ArrayMem.h"
#include "CorbelixConstants.h"
#include "TextFormat.h"
#include "Translate.h"
#include "UnknownRegistry.h"

namespace Orvant {
namespace {

// The non-probing answer of a view for a value of another kind.
[[noreturn]] void ThrowTypeError(const Members& value, std::int32_t wantedType) {
    throw value.TypErr(UnknownRegistry::TypName(wantedType));
}

}  // namespace

Members::Members(std::string name) : m_name(std::move(name)) {}

Members::~Members() = default;

Punkt* Members::GetAsPoint(bool probing) {
    if (!probing) ThrowTypeError(*this, TypeIds::kPoint);
    return nullptr;
}

Real* Members::GetAsReal(bool probing) {
    if (!probing) ThrowTypeError(*this, TypeIds::kReal);
    return nullptr;
}

AId* Members::GetAsAId(bool probing) {
    if (!probing) ThrowTypeError(*this, TypeIds::kId);
    return nullptr;
}

String* Members::GetAsString(bool probing) {
    if (!probing) ThrowTypeError(*this, TypeIds::kString);
    return nullptr;
}

ArrayMem* Members::GetAsArray(bool probing) {
    if (!probing) ThrowTypeError(*this, TypeIds::kArray);
    return nullptr;
}

// The non-probing call throws for a value that is no array, so GetMember is not reached through
// null.
Members* Members::GetAsArrayMember(std::int32_t index) { return GetAsArray(false)->GetMember(index); }

// Only builds the text; the caller throws it. A String read as a number gives "Type error: Real
// expected but String given".
std::string Members::TypErr(const std::string& wantedTypeName) const {
    return Detail::Substitute(_Tr("Type error: %1 expected but %2 given"),
                              {wantedTypeName, UnknownRegistry::TypName(GetTyp())});
}

}  // namespace Orvant

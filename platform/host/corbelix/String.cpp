/*
 * Holds a text and its name, both moved in. GetAsString ignores the probing flag because the kind
 * always matches.
 */
#include "String.h"

#include <utility>

#include "CorbelixConstants.h"

namespace Orvant {

String::String(std::string name, std::string text) : NullableMember(std::move(name)), m_text(std::move(text)) {}

String::~String() = default;

std::int32_t String::GetTyp() const { return TypeIds::kString; }

String* String::GetAsString(bool) { return this; }

const std::string& String::GetVal() const { return m_text; }

}  // namespace Orvant

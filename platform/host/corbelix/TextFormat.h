#pragma once
#include <initializer_list>
#include <string>

// Inside the base library only: fills the placeholders %1 .. %9 of a translated
// pattern, so that a translation may reorder them. A placeholder without a value
// stays as written.
namespace Orvant::Detail {

std::string Substitute(const std::string& pattern, std::initializer_list<std::string> values);

// A double as text, shortest form that reads back to the same number.
std::string NumberText(double value);

}  // namespace Orvant::Detail

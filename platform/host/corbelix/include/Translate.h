#pragma once
#include <string>

namespace Orvant {

// The one place where platform and plug-in texts are translated before a user sees
// them. Every message that reaches a script passes through here exactly once. This
// build ships no translation table, so the text comes back unchanged.
std::string _Tr(const std::string& text);

}  // namespace Orvant

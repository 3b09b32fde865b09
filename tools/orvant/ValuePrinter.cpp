/*
 * Renders a script value as text by trying the known value classes in turn with dynamic_cast.
 * Arrays call FormatValue again for each element, so nested arrays print in nested brackets, and
 * numbers inside points take the same format as single ones.
 */
#include "ValuePrinter.h"

#include <cstdio>

#include "AId.h"
#include "ArrayMem.h"
#include "Punkt.h"
#include "Real.h"
#include "String.h"

namespace orvant {
namespace {

// 17 significant digits are enough to read the same double back; 0.1 therefore prints as
// 0.10000000000000001.
std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Only quotes and backslashes are escaped, the two escapes the script parser knows; a line feed
// goes out as it is.
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string FormatValue(const Orvant::Members* value) {
    using namespace Orvant;
    if (value == nullptr) return "VOID";
    if (const auto* real = dynamic_cast<const Real*>(value)) return FormatNumber(real->GetDouble());
    if (const auto* text = dynamic_cast<const String*>(value)) return Quote(text->GetVal());
    if (const auto* point = dynamic_cast<const Punkt*>(value))
        return "{" + FormatNumber((*point)[0]) + ", " + FormatNumber((*point)[1]) + ", " + FormatNumber((*point)[2]) +
               "}";
    if (const auto* id = dynamic_cast<const AId*>(value)) {
        const UnknownPTR<OVId> number = id->GetId();
        const auto* ovId = dynamic_cast<const OVId*>(number.GetUnknown());
        return "#" + std::to_string(ovId != nullptr ? ovId->GetOVId() : 0);
    }
    if (const auto* array = dynamic_cast<const ArrayMem*>(value)) {
        // GetMember is not const: the array is only read here.
        auto* elements = const_cast<ArrayMem*>(array);
        std::string text = "[";
        for (std::int32_t i = 0; i < elements->NofElements(); ++i) {
            if (i > 0) text += ", ";
            text += FormatValue(elements->GetMember(i));
        }
        return text + "]";
    }
    // Any other class is shown by its type number instead of failing.
    return "<value of type " + std::to_string(value->GetTyp()) + ">";
}

}  // namespace orvant

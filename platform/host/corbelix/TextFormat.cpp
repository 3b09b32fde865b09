/*
 * Builds pieces of message text: filled placeholders and short number texts.
 */
#include "TextFormat.h"

#include <cstdio>
#include <vector>

namespace Orvant::Detail {

std::string Substitute(const std::string& pattern, std::initializer_list<std::string> values) {
    const std::vector<std::string> args(values);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // With two values, "%3" fails the size test and is copied as written, as is a "%" at the
        // end.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
            // Inserted text is not scanned again, so a value containing "%1" stays literal.
            text += args[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string NumberText(double value) {
    char buffer[32];
    // Seventeen significant digits are enough for any finite double; 0.1 already stops at
    // precision 1.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        double back = 0.0;
        if (std::sscanf(buffer, "%lf", &back) == 1 && back == value) return buffer;
    }
    // NaN gets here because it never compares equal to itself.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

}  // namespace Orvant::Detail

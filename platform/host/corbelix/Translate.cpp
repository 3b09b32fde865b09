#include "Translate.h"

namespace Orvant {

std::string _Tr(const std::string& text) {
    // No translation table in this build: every text is its own translation.
    return text;
}

}  // namespace Orvant

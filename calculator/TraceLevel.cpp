/*
 * Holds one process-wide trace level, filled from the environment by the first GetTraceLevel
 * unless SetTraceLevel came earlier.
 */
#include "TraceLevel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CalculatorConstants.h"

namespace {
int gTraceLevel = kTraceLevelUnread;
}  // namespace

int ReadTraceLevel() {
    const char* text = std::getenv(kTraceLevelVariable);
    if (text == nullptr || text[0] == '\0') return kTraceLevelUnset;
    // strtol instead of atoi: the same reading, without undefined behaviour on overflow.
    const long value = std::strtol(text, nullptr, 10);
    // Where long is wider than int, 3000000000 becomes INT_MAX instead of changing in the cast.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int GetTraceLevel() {
    if (gTraceLevel == kTraceLevelUnread) gTraceLevel = ReadTraceLevel();
    return gTraceLevel;
}

// Passing kTraceLevelUnread makes the next GetTraceLevel read the environment again.
void SetTraceLevel(int level) { gTraceLevel = level; }

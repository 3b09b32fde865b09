/*
 * Formats each message into one shared buffer, then appends it to the lazily opened log file,
 * flushing every time so that the text survives a later crash.
 */
#include "TraceLog.h"

#include <cstdarg>
#include <cstdio>

#include "CalculatorConstants.h"

namespace {
char gFormatBuffer[kLogBufferSize];
}  // namespace

std::ofstream& GetLogStream() {
    static std::ofstream stream(kLogFileName, std::ios::out | std::ios::trunc);
    return stream;
}

void TraceLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(gFormatBuffer, sizeof(gFormatBuffer), format, arguments);
    va_end(arguments);
    std::ofstream& stream = GetLogStream();
    stream << gFormatBuffer;
    stream.flush();
}

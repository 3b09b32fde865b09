// The calculator's trace log "RevolvedSolidCalculatorLog.txt" in the working directory.
#pragma once

#include <fstream>

// The log stream, created (and an existing file truncated) on first use in the process. If the
// file cannot be created the stream stays failed and every line is dropped silently.
std::ofstream& GetLogStream();

// printf-style: formats into the one static 65,536-byte buffer (longer output is cut to
// 65,535 characters), writes it to the log stream and flushes. Adds no newline, time stamp or
// level and does not test the trace level: callers do. Not synchronised.
void TraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

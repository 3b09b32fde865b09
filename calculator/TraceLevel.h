// The process-wide trace level of the calculator's log, from "QEL_TRACE_LEVEL".
#pragma once

// Reads "QEL_TRACE_LEVEL" now: its value converted as by atoi (leading blanks skipped, digits
// up to the first other character, text without a number gives 0, values beyond the int range
// saturate); -1 when the variable is unset or empty.
int ReadTraceLevel();

// The trace level of the process: read once, on the first call, and cached; later changes of
// the environment have no effect. Not synchronised (one calculation at a time).
int GetTraceLevel();

// Overwrites the cached trace level.
void SetTraceLevel(int level);

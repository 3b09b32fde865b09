// Reading the process environment: single variables with a fallback, and all variables whose
// entry starts with a prefix.
#pragma once

#include <map>
#include <string>

// The value of the variable name when it is set and not empty, else fallback.
std::string GetEnvString(const char* name, const std::string& fallback);

// The value of the variable name read as one double ("%lf": leading blanks skipped, text after
// the number ignored) when it is set, not empty and holds a number; else fallback.
double GetEnvDouble(const char* name, double fallback);

// Empties out, then maps key to value for every entry "key=value" of the process environment
// whose text starts with prefix (compared over the prefix's length), in the order of the
// environment block; a later entry with the same key replaces an earlier one. With strip the
// first min(prefix length, entry length) characters are dropped before the entry is split at
// its first "="; an entry without "=" is skipped.
void GetEnvByPrefix(std::map<std::string, std::string>& out, const std::string& prefix, bool strip);

/*
 * Looks up single variables through getenv and walks the whole environment block for prefix
 * matches; results are copied into strings, so later changes to the environment do not reach them.
 */
#include "EnvironmentVariables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;  // the runtime's environment block (POSIX)

std::string GetEnvString(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') return fallback;
    return value;
}

double GetEnvDouble(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || text[0] == '\0') return fallback;
    double value = 0.0;
    // "abc" converts nothing and a text of blanks ends early, so neither gives 1 and both return
    // fallback; "2.5mm" gives 2.5.
    if (std::sscanf(text, "%lf", &value) != 1) return fallback;
    return value;
}

void GetEnvByPrefix(std::map<std::string, std::string>& out, const std::string& prefix, bool strip) {
    // Collected first, so that out may be filled while the block is no longer walked.
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0) entries.emplace_back(*entry);
    out.clear();
    for (std::string& entry : entries) {
        // Stripping comes before the search for "=": with prefix "APP_" the entry "APP_X=1" is
        // stored as "X" with value "1".
        if (strip) entry.erase(0, std::min(prefix.size(), entry.size()));
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        out[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
}

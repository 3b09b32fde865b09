#pragma once
#include <optional>
#include <string>

namespace orvant {

// `orvant run SCRIPT [--plugin PATH] [--modeling-tolerance T] [--display-deflection D]`; the options may come
// before or after SCRIPT, each at most once.
struct CommandLine {
    std::string script;
    std::optional<std::string> plugin;        // default: the plug-in built with the runner
    std::optional<double> modelingTolerance;  // finite and positive
    std::optional<double> displayDeflection;  // finite and not negative; 0 means automatic

    // The command line of `argv`, or nothing with `errorText` saying what is wrong.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& errorText);
};

}  // namespace orvant

#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace orvant {

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& errorText)
{
    if (argc < 2 || std::string(argv[1]) != "run") {
        errorText = argc < 2 ? "no command given" : "unknown command \"" + std::string(argv[1]) + "\"";
        return std::nullopt;
    }
    CommandLine line;
    bool haveScript = false;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--plugin" || argument == "--modeling-tolerance") {
            if (i + 1 >= argc) {
                errorText = argument + " needs a value";
                return std::nullopt;
            }
            const std::string value = argv[++i];
            if (argument == "--plugin") {
                if (line.plugin || value.empty()) {
                    errorText = line.plugin ? "--plugin given twice" : "--plugin needs a path";
                    return std::nullopt;
                }
                line.plugin = value;
            } else {
                char* end = nullptr;
                errno = 0;
                const double tolerance = std::strtod(value.c_str(), &end);
                if (line.modelingTolerance || value.empty() || *end != '\0' || errno == ERANGE ||
                    !std::isfinite(tolerance) || tolerance <= 0.0) {
                    errorText = line.modelingTolerance ? "--modeling-tolerance given twice"
                                                       : "--modeling-tolerance needs a positive number, not \"" +
                                                             value + "\"";
                    return std::nullopt;
                }
                line.modelingTolerance = tolerance;
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            errorText = "unknown option \"" + argument + "\"";
            return std::nullopt;
        } else if (haveScript) {
            errorText = "more than one script given";
            return std::nullopt;
        } else {
            line.script = argument;
            haveScript = true;
        }
    }
    if (!haveScript) {
        errorText = "no script given";
        return std::nullopt;
    }
    return line;
}

}  // namespace orvant

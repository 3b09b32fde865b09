/*
 * Parses the arguments in one pass from left to right. The first problem ends it with nullopt and
 * a text; on success errorText is left alone. The two numeric options share one branch and differ
 * in whether 0 is allowed.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace orvant {

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& errorText) {
    if (argc < 2 || std::string(argv[1]) != "run") {
        errorText = argc < 2 ? "no command given" : "unknown command \"" + std::string(argv[1]) + "\"";
        return std::nullopt;
    }
    CommandLine line;
    bool haveScript = false;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--plugin" || argument == "--modeling-tolerance" || argument == "--display-deflection") {
            if (i + 1 >= argc) {
                errorText = argument + " needs a value";
                return std::nullopt;
            }
            // The next argument is consumed whatever it looks like, so -1 after a numeric option
            // is checked as a number, not taken for an option.
            const std::string value = argv[++i];
            if (argument == "--plugin") {
                if (line.plugin || value.empty()) {
                    errorText = line.plugin ? "--plugin given twice" : "--plugin needs a path";
                    return std::nullopt;
                }
                line.plugin = value;
                continue;
            }
            const bool tolerance = argument == "--modeling-tolerance";
            std::optional<double>& target = tolerance ? line.modelingTolerance : line.displayDeflection;
            char* end = nullptr;
            // strtod sets errno only on an error, so an old ERANGE must be cleared first.
            errno = 0;
            const double number = std::strtod(value.c_str(), &end);
            // An empty text would otherwise pass as 0, since strtod stops at its terminator. 0.1mm
            // stops at the m, 1e999 sets ERANGE, and nan and inf are not finite.
            const bool valid = !value.empty() && *end == '\0' && errno != ERANGE && std::isfinite(number) &&
                               (tolerance ? number > 0.0 : number >= 0.0);
            if (target || !valid) {
                errorText = target ? argument + " given twice"
                                   : argument +
                                         (tolerance ? " needs a positive number, not \""
                                                    : " needs a number of 0 or more, not \"") +
                                         value + "\"";
                return std::nullopt;
            }
            target = number;
        } else if (argument.size() > 1 && argument[0] == '-') {
            errorText = "unknown option \"" + argument + "\"";
            return std::nullopt;
        } else if (haveScript) {
            errorText = "more than one script given";
            return std::nullopt;
        } else {
            // A lone "-" or an empty argument lands here too; haveScript, not the text, tells that
            // a script was given.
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

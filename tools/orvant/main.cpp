// orvant: the host's script runner. `orvant run SCRIPT` loads the service plug-in as
// the host does and runs the script; see ScriptParser.h for the syntax and
// ScriptInterpreter.h for the calls.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "CADEntity.h"
#include "CommandLine.h"
#include "DisplayMeshes.h"
#include "OrvantConstants.h"
#include "PluginLibrary.h"
#include "ScriptErrors.h"
#include "ScriptInterpreter.h"
#include "ScriptParser.h"
#include "Utilities.h"

namespace {

using namespace orvant;

// The plug-in built with this runner, found from the runner's own place.
std::string DefaultPluginPath() {
    std::error_code error;
    // The link names the running executable, so the plug-in is found whatever the working folder
    // is. If it cannot be read, the path starts from the working folder instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
    return (folder / ORVANT_DEFAULT_PLUGIN_RELATIVE_PATH).lexically_normal().string();
}

bool ReadFile(const std::string& path, std::string& text, std::string& errorText) {
    std::error_code error;
    // On Linux a folder can be opened for reading and fails only at the read, so it is ruled out
    // first to give a clear message.
    if (std::filesystem::is_directory(path, error)) {
        errorText = "is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errorText = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts no characters, which sets failbit on `buffer` and not on `in`; an
    // empty script thus reads as empty text.
    buffer << in.rdbuf();
    if (in.bad()) {
        errorText = "read error";
        return false;
    }
    text = buffer.str();
    return true;
}

// Works in stages, each returning its exit status on failure. The whole script is parsed before
// the plug-in is loaded, so a syntax error means that no statement has run.
int Run(int argc, const char* const* argv) {
    std::string errorText;
    const std::optional<CommandLine> line = CommandLine::Parse(argc, argv, errorText);
    if (!line) {
        std::cerr << "orvant: " << errorText << '\n' << kUsage << '\n';
        return kExitUsageError;
    }

    std::string text;
    if (!ReadFile(line->script, text, errorText)) {
        std::cerr << "orvant: cannot read the script \"" << line->script << "\": " << errorText << '\n';
        return kExitUsageError;
    }
    Script script;
    try {
        script = ScriptParser::Parse(text);
    } catch (const ScriptSyntaxError& error) {
        std::cerr << "syntax error: " << error.what() << " (line " << error.GetLine() << ")\n";
        return kExitUsageError;
    }

    if (line->modelingTolerance) Orvant::Utilities::SetModelingBrepTolerance(*line->modelingTolerance);
    if (line->displayDeflection) {
        try {
            // Reports a refused value by throwing a std::string, hence the unusual catch type.
            Orvant::DisplayMeshes::SetDisplayDeflection(*line->displayDeflection);
        } catch (const std::string& message) {
            std::cerr << "orvant: --display-deflection: " << message << '\n';
            return kExitUsageError;
        }
    }

    PluginLibrary plugin;
    if (!plugin.Load(line->plugin ? *line->plugin : DefaultPluginPath(), errorText)) {
        std::cerr << "orvant: " << errorText << '\n';
        return kExitUsageError;
    }

    int status = kExitSuccess;
    {
        // The enclosing block ends the interpreter, and with it the script's variables, before
        // plugin.CleanUp() runs; the interpreter also refers to the plug-in's registry.
        std::error_code error;
        // Made absolute so that the folder is complete even for a bare file name: `jobs/a.txt`
        // started in `/w` gives `/w/jobs`.
        std::filesystem::path folder = std::filesystem::absolute(line->script, error).parent_path();
        ScriptInterpreter interpreter(plugin.GetRegistry(), folder, std::cout);
        try {
            interpreter.Run(script);
        } catch (const ScriptRunError& error) {
            // Puts what the script printed so far ahead of the error message when both streams go
            // to one place.
            std::cout.flush();
            std::cerr << "error: " << error.what() << " (line " << error.GetLine() << ")\n";
            status = error.GetExitStatus();
        }
    }
    std::cout.flush();
    // Reached after a script error as well, since that only sets `status`.
    plugin.CleanUp();
    // The host frees every entity at its end, while the plug-in whose code made some
    // of the kernel objects is still loaded.
    Orvant::CADEntity::EraseAll();
    return status;
}

}  // namespace

// Last stop for exceptions that Run lets through, including plain std::string ones; each is
// reported and ends with the script error status.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& exception) {
        std::cerr << "orvant: " << exception.what() << '\n';
    } catch (const std::string& text) {
        std::cerr << "orvant: " << text << '\n';
    } catch (...) {
        std::cerr << "orvant: unexpected failure\n";
    }
    Orvant::CADEntity::EraseAll();
    return kExitScriptError;
}

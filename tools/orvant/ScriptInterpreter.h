#pragma once
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "AllMemb.h"
#include "RecordingRegistry.h"
#include "Script.h"

namespace Orvant {
class CADEntity;
}

namespace orvant {

// Runs a parsed script, statement by statement, against the host's entity database
// and the functions a plug-in registered.
//
// Calls: a built-in by its name (load, save, print, faces, edges, type, category) or
// a registered function by its registered name, through the dispatcher of its
// record, after the host's count check of the record (n > 0: exactly n arguments;
// n < 0: at most -n). Relative file names of load and save are taken from the
// folder `baseFolder` (the script's).
//
// Every failure throws ScriptRunError with the statement's line: exit status 1 for a
// script error (a service exception, a platform error text, a wrong call of a
// built-in, an unknown name), 2 for a model file that cannot be read or written.
class ScriptInterpreter {
  public:
    ScriptInterpreter(const RecordingRegistry& registry, std::filesystem::path baseFolder, std::ostream& out);

    void Run(const Script& script);

  private:
    using Arguments = std::vector<Orvant::AllMemb>;

    Orvant::AllMemb Evaluate(const Expression& expression);
    Orvant::AllMemb Call(const Expression& call);
    // Element `index` (a whole number from 0) of `indexed`, an array; a script error
    // for any other value, an index that is no whole number or one out of range.
    Orvant::AllMemb Element(const Orvant::AllMemb& indexed, const Orvant::AllMemb& index);
    Orvant::AllMemb CallRegistered(const Orvant::RegisteredFunction& function, const std::string& name,
                                   Arguments& args);

    // Runs `call`, a call into the plug-in, turning whatever it throws into a script
    // error named after `name`.
    template <class Body>
    Orvant::AllMemb Guarded(const std::string& name, Body&& call);

    Orvant::AllMemb Load(const Arguments& args);
    Orvant::AllMemb Save(const Arguments& args);
    Orvant::AllMemb Print(const Arguments& args);
    Orvant::AllMemb ElementIds(const Arguments& args, const char* name, bool faces);
    Orvant::AllMemb Type(const Arguments& args);
    Orvant::AllMemb Category(Arguments& args);

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailFile(const std::string& message) const;
    void CheckCount(const char* name, const Arguments& args, std::size_t count) const;
    std::string TextArgument(const char* name, const Orvant::AllMemb& value) const;
    Orvant::CADEntity& EntityArgument(const char* name, const Orvant::AllMemb& value) const;
    std::filesystem::path Resolve(const std::string& fileName) const;

    const RecordingRegistry& m_registry;
    std::filesystem::path m_baseFolder;
    std::ostream& m_out;
    std::map<std::string, Orvant::AllMemb> m_variables;
    int m_line = 0;
};

}  // namespace orvant

#pragma once
#include <stdexcept>
#include <string>

#include "OrvantConstants.h"

namespace orvant {

// A fault of the script's text, found before anything runs. Reported as
// "syntax error: MESSAGE (line N)" with exit status 2.
class ScriptSyntaxError : public std::runtime_error {
  public:
    ScriptSyntaxError(const std::string& message, int line) : std::runtime_error(message), m_line(line) {}
    int GetLine() const noexcept { return m_line; }

  private:
    int m_line;
};

// A failure while the script runs. Reported as "error: MESSAGE (line N)"; the exit
// status is 1 for a script error and 2 for a model file that cannot be read or
// written.
class ScriptRunError : public std::runtime_error {
  public:
    ScriptRunError(const std::string& message, int line, int exitStatus)
        : std::runtime_error(message), m_line(line), m_exitStatus(exitStatus) {}
    int GetLine() const noexcept { return m_line; }
    int GetExitStatus() const noexcept { return m_exitStatus; }

  private:
    int m_line;
    int m_exitStatus;
};

}  // namespace orvant

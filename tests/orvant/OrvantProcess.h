#pragma once
// Runs the built script runner as a separate process, as a user would.
#include <filesystem>
#include <string>
#include <vector>

namespace orvanttest {

struct RunResult {
    int exitStatus = -1;  // the exit status, or 128 + signal number when a signal ended it
    std::string out;
    std::string err;
};

// Runs `orvant ARGS...` and waits for it.
RunResult RunOrvant(const std::vector<std::string>& args);

// A fresh folder below the system's temporary folder, removed with its contents when
// the object goes.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_path; }
    // Writes `text` to the file `name` in the folder and answers its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path m_path;
};

// Writes `script` as "script.orv" into `folder` and runs it with `options` after the
// script's path.
RunResult RunScript(const TempFolder& folder, const std::string& script, const std::vector<std::string>& options = {});

// The numbers in `text`, in order (anything that strtod reads as a number after a
// character that cannot belong to one).
std::vector<double> NumbersIn(const std::string& text);

}  // namespace orvanttest

/*
 * Runs a program as a child process and collects its exit status and both output streams as text.
 * RunScript saves the script, then passes its path to RunOrvant, which sends the child's output to
 * files in a temporary folder of its own and reads them back once the child has ended. Files,
 * unlike pipes, let the child write any amount while the parent only waits.
 */
#include "OrvantProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace orvanttest {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and afterwards it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvant-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // a destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = m_path / name;
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a child process opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

RunResult RunOrvant(const std::vector<std::string>& args) {
    TempFolder capture;
    const std::string outPath = (capture.Path() / "out").string();
    const std::string errPath = (capture.Path() / "err").string();
    std::vector<std::string> argv = {ORVANT_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These pointers refer to the strings inside argv, so argv must not change from here until the
    // spawn.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ORVANT_PATH, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    // A failed spawn leaves exitStatus at -1 and both texts empty.
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 11 gives 139.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}

RunResult RunScript(const TempFolder& folder, const std::string& script, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"run", folder.Write("script.orv", script).string()};
    args.insert(args.end(), options.begin(), options.end());
    return RunOrvant(args);
}

std::vector<double> NumbersIn(const std::string& text) {
    std::vector<double> numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        // A sign counts only directly before a digit, so "[{0, -1.5, 2e-3}]" gives 0, -1.5 and
        // 0.002. The casts keep negative char values out of isdigit, where they are undefined.
        const bool startsNumber = std::isdigit(static_cast<unsigned char>(*p)) != 0 ||
                                  ((*p == '-' || *p == '+') && std::isdigit(static_cast<unsigned char>(p[1])) != 0);
        if (!startsNumber) {
            ++p;
            continue;
        }
        char* end = nullptr;
        numbers.push_back(std::strtod(p, &end));
        // At least one digit was read, so p moves on and the loop ends.
        p = end;
    }
    return numbers;
}

}  // namespace orvanttest

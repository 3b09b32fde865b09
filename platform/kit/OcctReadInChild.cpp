// Why a child process: Open CASCADE's readers trust their input. A damaged STEP,
// IGES or BRep file can make them dereference a null handle (SIGSEGV), loop at the
// end of the file or allocate without end. Open CASCADE can turn the signal into an
// exception (OCC_CONVERT_SIGNALS, OSD::SetSignal, OCC_CATCH_SIGNALS), but only with
// process-wide signal handlers, which a library must not install behind its host's
// back, and the long jump out of a reader leaves whatever it was building (its
// heap, its static tables) half done in our process; it does nothing for a loop.
// A child process is given up whole: a fault or the time limit ends only the child,
// and the parent takes nothing from it but a shape in a format that it wrote itself.
//
// How the child is made: a program with one thread forks (a copy costs a few
// milliseconds). A forked copy of a program with several threads would inherit every
// lock that another thread held at that moment (the allocator's, Open CASCADE's
// error handler list, a static being initialised) and might wait for it for ever; so
// such a program starts its own executable again (/proc/self/exe, some tens of
// milliseconds) with the request in its environment, and the constructor
// ServeReadRequest sees it before main runs, reads, answers and exits.
#include "OcctReadInChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <vector>

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

extern char** environ;

namespace {

// The request, in the child's environment.
constexpr const char* kPathVariable = "IWKIT_READ_MODEL_PATH";
constexpr const char* kFormatVariable = "IWKIT_READ_MODEL_FORMAT";
constexpr const char* kMemoryVariable = "IWKIT_READ_MODEL_MEMORY";
// The child answers on this descriptor; its standard output goes nowhere (Open
// CASCADE's readers report malformed tables there).
constexpr int kAnswerDescriptor = 3;

// The child's answer: one tag byte, the length of the body (8 bytes), the body: for
// kShapeTag the shape in Open CASCADE's binary format, for kReasonTag the reader's
// message. An answer shorter than its length says is no answer.
constexpr char kShapeTag = 'S';
constexpr char kReasonTag = 'R';
constexpr std::size_t kLengthBytes = sizeof(std::uint64_t);

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string Answer(char tag, const std::string& body) {
    std::string answer(1, tag);
    const std::uint64_t length = body.size();
    answer.append(reinterpret_cast<const char*>(&length), kLengthBytes);
    answer += body;
    return answer;
}

#if defined(__SANITIZE_ADDRESS__)
void LimitMemory(double) {}
#else
// Caps the address space at what it is now plus `budget` bytes.
void LimitMemory(double budget) {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages == 0 || !(budget > 0.0)) return;
    const double now = static_cast<double>(pages) * static_cast<double>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{static_cast<rlim_t>(now + budget), static_cast<rlim_t>(now + budget)};
    ::setrlimit(RLIMIT_AS, &limit);
}
#endif

// The reading child's whole life: no core file, default fatal signals (a fault ends
// it at once, without the crash handlers that the program or a sanitizer installed),
// no standard output, bounded memory, the read, one answer on `answerFd`.
[[noreturn]] void ServeRead(const std::string& path, OcctFileFormat format, double memoryBudget, int answerFd) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, SIG_DFL);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    LimitMemory(memoryBudget);
    std::string answer;
    try {
        TopoDS_Shape shape;
        std::string reason;
        if (OcctReadShapeHere(path, format, shape, reason)) {
            std::ostringstream binary(std::ios::binary);
            BinTools::Write(shape, binary, Standard_True, Standard_False, BinTools_FormatVersion_CURRENT);
            answer = Answer(kShapeTag, binary.str());
        } else {
            answer = Answer(kReasonTag, reason);
        }
    } catch (const Standard_Failure& failure) {
        answer = Answer(kReasonTag, std::string(failure.DynamicType()->Name()));
    } catch (const std::exception& failure) {
        answer = Answer(kReasonTag, failure.what());
    } catch (...) {
        answer = Answer(kReasonTag, "the reader failed");
    }
    // _exit: no exit handlers (nor a leak check) of a program that never ran.
    ::_exit(WriteAll(answerFd, answer.data(), answer.size()) ? 0 : 1);
}

// Before main: a child started by OcctReadInChild reads and exits here; any other
// start of the program passes through untouched.
__attribute__((constructor)) void ServeReadRequest() {
    const char* path = std::getenv(kPathVariable);
    const char* format = std::getenv(kFormatVariable);
    const char* memory = std::getenv(kMemoryVariable);
    if (path != nullptr && format != nullptr)
        ServeRead(path, static_cast<OcctFileFormat>(std::atoi(format)), memory != nullptr ? std::atof(memory) : 0.0,
                  kAnswerDescriptor);
}

// The number of threads of this process; 0 when it cannot be told.
int ThreadCount() {
    int threads = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Threads: %d", &threads) == 1) break;
        std::fclose(status);
    }
    return threads;
}

// Reads the child's answer until the child closes its end or `deadline` passes;
// false on the deadline.
bool ReadAnswer(int fd, std::chrono::steady_clock::time_point deadline, std::string& answer) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return true;  // nothing more to read: the answer decides
        if (ready == 0) continue;    // the deadline test decides
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        answer.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// How the child ended, for a message; empty when it exited normally.
std::string ChildEnd(pid_t pid, bool killed, double timeLimitSeconds) {
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    char text[128];
    if (killed) {
        std::snprintf(text, sizeof text, "the reader did not finish within %g s", timeLimitSeconds);
        return text;
    }
    if (waited == pid && WIFSIGNALED(status)) {
        std::snprintf(text, sizeof text, "the reader failed with signal %d (%s)", WTERMSIG(status),
                      ::strsignal(WTERMSIG(status)));
        return text;
    }
    if (waited == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0) return "the reader failed";
    return std::string();
}

// Starts the reading child with its answer on `answerFd` (a descriptor that closes
// on exec; `readFd`, the other end, is closed in a forked child); its pid, or -1
// with `reason` set.
pid_t StartChild(OcctFileFormat format, const std::string& path, double memoryBudgetBytes, int answerFd, int readFd,
                 std::string& reason) {
    if (ThreadCount() == 1) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(readFd);
            ServeRead(path, format, memoryBudgetBytes, answerFd);
        }
        if (pid < 0) reason = std::string("no reading process: ") + std::strerror(errno);
        return pid;
    }
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        reason = "no executable to read with";
        return -1;
    }
    self[length] = '\0';
    std::vector<std::string> variables = {std::string(kPathVariable) + "=" + path,
                                          std::string(kFormatVariable) + "=" + std::to_string(static_cast<int>(format)),
                                          std::string(kMemoryVariable) + "=" + std::to_string(memoryBudgetBytes)};
    for (char** v = environ; v != nullptr && *v != nullptr; ++v)
        if (std::strncmp(*v, "IWKIT_READ_MODEL_", 17) != 0) variables.emplace_back(*v);
    std::vector<char*> environment;
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);
    char* argv[] = {self, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, answerFd, kAnswerDescriptor);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, self, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        reason = std::string("no reading process: ") + std::strerror(failed);
        return -1;
    }
    return pid;
}

}  // namespace

bool OcctReadInChild(OcctFileFormat format, const std::string& path, double timeLimitSeconds, double memoryBudgetBytes,
                     TopoDS_Shape& shape, std::string& reason) {
    shape.Nullify();
    reason.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        reason = std::string("no pipe to a reading process: ") + std::strerror(errno);
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(timeLimitSeconds * 1000.0));
    const pid_t pid = StartChild(format, path, memoryBudgetBytes, fds[1], fds[0], reason);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    std::string answer;
    const bool finished = ReadAnswer(fds[0], deadline, answer);
    ::close(fds[0]);
    if (!finished) ::kill(pid, SIGKILL);
    const std::string end = ChildEnd(pid, !finished, timeLimitSeconds);

    std::uint64_t length = 0;
    if (answer.size() >= 1 + kLengthBytes) std::memcpy(&length, answer.data() + 1, kLengthBytes);
    if (!end.empty() || answer.size() < 1 + kLengthBytes || answer.size() - 1 - kLengthBytes != length) {
        reason = end.empty() ? "the reader gave no answer" : end;
        return false;
    }
    const std::string body = answer.substr(1 + kLengthBytes);
    if (answer[0] != kShapeTag) {
        reason = body;
        return false;
    }
    try {
        std::istringstream binary(body, std::ios::binary);
        BinTools::Read(shape, binary);
    } catch (const Standard_Failure& failure) {
        shape.Nullify();
        reason = std::string("the reader's shape cannot be taken over (") + failure.DynamicType()->Name() + ")";
        return false;
    } catch (const std::exception& failure) {
        shape.Nullify();
        reason = std::string("the reader's shape cannot be taken over (") + failure.what() + ")";
        return false;
    }
    return true;
}

// Why a child process: Open CASCADE's readers trust their input. A damaged STEP,
// IGES or BRep file can make them dereference a null handle (SIGSEGV), loop at the
// end of the file or allocate without end. Open CASCADE can turn the signal into an
// exception (OCC_CONVERT_SIGNALS, OSD::SetSignal, OCC_CATCH_SIGNALS), but only with
// process-wide signal handlers, which a library must not install behind its host's
// back, and the long jump out of a reader leaves whatever it was building (its
// heap, its static tables) half done in our process; it does nothing for a loop.
// A child process is given up whole: a fault or a time limit ends only the child,
// and the parent takes nothing from it but a shape in a format that it wrote itself.
#include "OcctReadInChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

namespace {

// The child's answer: one tag byte, then for kShapeTag the shape in Open CASCADE's
// binary format, for kReasonTag the reader's reason as text. An answer that ends
// before its length says is no answer.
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
void LimitChildMemory(double) {}
#else
// Caps the child's address space at what it has now plus `budget` bytes.
void LimitChildMemory(double budget) {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages == 0) return;
    const double now = static_cast<double>(pages) * static_cast<double>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{static_cast<rlim_t>(now + budget), static_cast<rlim_t>(now + budget)};
    ::setrlimit(RLIMIT_AS, &limit);
}
#endif

// The child's whole life: no core file, default fatal signals (a fault ends the
// child at once instead of passing through the parent's crash handlers), no standard
// output, bounded memory; then the read and one answer on `fd`.
[[noreturn]] void RunChild(int fd, const OcctShapeReader& read, double memoryBudget) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, SIG_DFL);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    LimitChildMemory(memoryBudget);

    std::string answer;
    try {
        TopoDS_Shape shape;
        std::string reason;
        if (read(shape, reason)) {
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
    // _exit: the child runs none of the parent's exit handlers and flushes none of
    // its buffers.
    ::_exit(WriteAll(fd, answer.data(), answer.size()) ? 0 : 1);
}

// Reads the child's answer until the child closes its end or `deadline` passes;
// false on the deadline.
bool ReadAnswer(int fd, std::chrono::steady_clock::time_point deadline, std::string& answer) {
    char buffer[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return true;  // nothing more to read: the answer decides
        if (ready == 0) continue;    // the loop's deadline test decides
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        answer.append(buffer, static_cast<std::size_t>(got));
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
        std::snprintf(text, sizeof text, "the reader did not finish within %.0f s", timeLimitSeconds);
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

}  // namespace

bool OcctReadInChild(const OcctShapeReader& read, double timeLimitSeconds, double memoryBudgetBytes,
                     TopoDS_Shape& shape, std::string& reason) {
    shape.Nullify();
    reason.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        reason = std::string("no pipe to a reading process: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);  // nothing buffered twice: the child must not flush a copy
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(timeLimitSeconds * 1000.0));
    const pid_t pid = ::fork();
    if (pid < 0) {
        reason = std::string("no reading process: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(fds[1], read, memoryBudgetBytes);
    }
    ::close(fds[1]);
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

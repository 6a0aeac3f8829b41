#include "simulator/PluginProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/loader.h"

namespace zar::host {
namespace {

using Clock = std::chrono::steady_clock;

// Starts the child's own lines on its standard error, apart from what the
// modules write there.
constexpr char kStepMark = '\x1e';
// The longest message of a module kept for its note.
constexpr std::size_t kMessageLimit = 300;

void AnnounceStep(const std::string& step) {
    // The line break first ends a line a module left open.
    const std::string line = std::string("\n") + kStepMark + step + "\n";
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(1);  // nobody listens any more
        written += static_cast<std::size_t>(n);
    }
}

// The host's environment, with a sanitizer runtime in the child told to
// leave faults to the system: the host then sees the signal itself, and no
// sanitizer report is written.
std::vector<std::string> ChildEnvironment() {
    static const std::string kLeaveFaults =
        "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
    std::vector<std::string> environment;
    bool given = false;
    for (char** entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
        if (environment.back().rfind("ASAN_OPTIONS=", 0) == 0) {
            environment.back() += ":" + kLeaveFaults;
            given = true;
        }
    }
    if (!given) environment.push_back("ASAN_OPTIONS=" + kLeaveFaults);
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The child started with its standard error on errorPipe and its standard
// input and output on /dev/null; 0 or the error number.
int Spawn(pid_t& pid, const std::string& executable, std::vector<std::string> arguments, int errorPipe) {
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // The pipe first: it may have taken descriptor 0 or 1 in a host that closed them.
    ::posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Faults end the child as the system ends a process, whatever the host ignores or blocks.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int error = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

struct Ending {
    int status = 0;
    bool reaped = false;  // status holds the wait status
    bool killed = false;  // by the host, past the deadline
};

// Waits for the child until deadline, then kills it.
Ending Reap(pid_t pid, Clock::time_point deadline) {
    Ending ending;
    for (;;) {
        const pid_t waited = ::waitpid(pid, &ending.status, WNOHANG);
        if (waited == pid) {
            ending.reaped = true;
            return ending;
        }
        if (waited < 0 && errno != EINTR) return ending;
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ending.killed = true;
    pid_t waited;
    while ((waited = ::waitpid(pid, &ending.status, 0)) < 0 && errno == EINTR) {
    }
    ending.reaped = waited == pid;
    return ending;
}

std::string Seconds(std::chrono::milliseconds duration) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(duration.count()) / 1000.0);
    return text;
}

std::string HowItEnded(const Ending& ending, std::chrono::milliseconds patience) {
    if (ending.killed) return "did not finish within " + Seconds(patience);
    if (ending.reaped && WIFSIGNALED(ending.status)) {
        const int signal = WTERMSIG(ending.status);
        const char* description = ::sigdescr_np(signal);
        return "was killed by signal " + std::to_string(signal) + " (" +
               (description ? description : "unknown signal") + ")";
    }
    if (ending.reaped && WIFEXITED(ending.status))
        return "ended with exit status " + std::to_string(WEXITSTATUS(ending.status));
    return "ended";
}

}  // namespace

PluginProbe::PluginProbe(std::string executable, std::chrono::milliseconds patience)
    : m_executable(std::move(executable)), m_patience(patience) {}

std::string PluginProbe::DefaultExecutable() { return zar::platform::ExecutableFolder() + "/zarsim"; }

PluginProbe::Outcome PluginProbe::Run(const std::vector<std::string>& modules) const {
    Outcome outcome;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        outcome.why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return outcome;
    }
    FileDescriptor readEnd{ends[0]}, writeEnd{ends[1]};
    std::vector<std::string> arguments = {m_executable, kOption};
    arguments.insert(arguments.end(), modules.begin(), modules.end());
    pid_t pid = 0;
    if (const int error = Spawn(pid, m_executable, std::move(arguments), writeEnd.fd)) {
        outcome.why = "cannot start " + m_executable + ": " + std::strerror(error);
        return outcome;
    }
    writeEnd.Close();  // so that the pipe ends when the child does

    // The child's standard error, read as it comes: the step under way, and
    // the last message written since that step began.
    enum class Step { kNone, kLoad, kUnload } step = Step::kNone;
    std::size_t module = 0;
    bool ended = false, late = false;
    std::string partial, lastMessage;
    Clock::time_point deadline = Clock::now() + m_patience;
    const auto take = [&](std::string_view line) {
        if (!line.empty() && line.front() == kStepMark) {
            line.remove_prefix(1);
            const auto space = line.find(' ');
            const std::string_view name = line.substr(0, space);
            std::size_t index = 0;
            const std::string_view number = space == std::string_view::npos ? "" : line.substr(space + 1);
            const bool counted = std::from_chars(number.data(), number.data() + number.size(), index).ec ==
                                     std::errc() &&
                                 index < modules.size();
            if (name == "end") ended = true;
            if ((name == "load" || name == "unload") && counted) {
                step = name == "load" ? Step::kLoad : Step::kUnload;
                module = index;
            }
            lastMessage.clear();
            deadline = Clock::now() + m_patience;
        } else if (const auto last = line.find_last_not_of(" \t\r"); last != std::string_view::npos) {
            // Shown on a terminal: no control characters of a damaged module's making.
            lastMessage = line.substr(0, std::min(last + 1, kMessageLimit));
            std::replace_if(lastMessage.begin(), lastMessage.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
        }
    };
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd ready{readEnd.fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (polled < 0 && errno != EINTR) break;
        if (polled <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(readEnd.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child has ended, or closed its standard error
        partial.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end; !ended && (end = partial.find('\n', start)) != std::string::npos; start = end + 1)
            take(std::string_view(partial).substr(start, end - start));
        partial.erase(0, start);
        // A line without end keeps its tail only; the child's own lines are short.
        if (partial.size() > 2 * kMessageLimit) partial.erase(0, partial.size() - kMessageLimit);
    }
    if (!ended && !late) take(partial);
    Ending ending = Reap(pid, late ? Clock::now() : deadline);
    if (ended) {
        outcome.kind = Outcome::kPassed;
        return outcome;
    }
    std::string what = HowItEnded(ending, m_patience);
    if (!lastMessage.empty()) what += ": " + lastMessage;
    if (step == Step::kNone) {
        outcome.why = "the trial process " + m_executable + " " + what;
        return outcome;
    }
    outcome.kind = Outcome::kModuleFailed;
    outcome.module = module;
    outcome.why = std::string("its trial ") + (step == Step::kLoad ? "load" : "unload") + " in a child process " + what;
    return outcome;
}

void PluginProbe::Serve(int count, char* const* modules) {
    ::prctl(PR_SET_DUMPABLE, 0);  // a crash leaves no core file behind
    std::vector<HMODULE> loaded;
    for (int k = 0; k < count; ++k) {
        AnnounceStep("load " + std::to_string(k));
        loaded.push_back(LoadLibraryA(modules[k]));
    }
    for (int k = count; k-- > 0;) {
        AnnounceStep("unload " + std::to_string(k));
        if (loaded[static_cast<std::size_t>(k)]) FreeLibrary(loaded[static_cast<std::size_t>(k)]);
    }
    AnnounceStep("end");
    // Neither the host's own destructors nor a sanitizer's exit checks: the answer is given.
    ::_exit(0);
}

}  // namespace zar::host

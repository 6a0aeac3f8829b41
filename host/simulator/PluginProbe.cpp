#include "simulator/PluginProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/loader.h"
#include "simulator/PluginSet.h"

namespace zar::host {
namespace {

using Clock = std::chrono::steady_clock;

// Ends each module path the host sends and each word the child says: no
// path and no note holds it.
constexpr char kEnd = '\0';
// The line the child writes on its standard error as each step begins, so
// that what a module writes there is quoted with the step it was written
// in (a module that writes the line too only shortens its own quote).
constexpr std::string_view kStepMark = "\n\x1e\n";
// The longest message of a module kept for its note.
constexpr std::size_t kMessageLimit = 300;

// False when nobody reads any more.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Say(int channel, const std::string& word) {
    if (!WriteAll(channel, word + kEnd)) ::_exit(1);
}

void BeginStep(int channel, const std::string& word) {
    WriteAll(STDERR_FILENO, kStepMark);
    Say(channel, word);
}

// A whole text as a number.
template <class Number>
bool ReadNumber(std::string_view text, Number& value) {
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

// A time of the clock that host and child share, as the child tells it.
std::string TimeWord(Clock::time_point time) {
    return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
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

// The channel's descriptor in the child: kChannel where the limit on open
// files allows it, else the highest it allows; -1 when it allows none
// beside the standard ones.
int ChannelDescriptor() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > rlim_t(PluginProbe::kChannel))
        return PluginProbe::kChannel;
    return limit.rlim_cur > rlim_t(STDERR_FILENO + 1) ? int(limit.rlim_cur) - 1 : -1;
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Moved off the descriptors the child is given (the standard ones and
    // the channel's), so that giving one of them cannot overwrite another.
    bool MoveOff(int channel) {
        while (fd <= STDERR_FILENO || fd == channel) {
            const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            if (moved < 0) return false;
            Close();
            fd = moved;
        }
        return true;
    }
};

// The bytes fd holds unread.
std::size_t Buffered(int fd) {
    int bytes = 0;
    return ::ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0 ? std::size_t(bytes) : 0;
}

// Appends up to most bytes that fd holds (it does not block); false when
// its input has ended.
bool Take(int fd, std::string& into, std::size_t most) {
    char buffer[4096];
    while (most > 0) {
        const ssize_t n = ::read(fd, buffer, std::min(most, sizeof buffer));
        if (n < 0) return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        most -= static_cast<std::size_t>(n);
    }
    return true;
}

// As Take, for a socket that passes credentials (SO_PASSCRED): only what
// process writer wrote is appended. The system names the process that wrote
// each part and never joins parts of different writers in one read, so what
// a process that a module started writes there is dropped, whether before
// or after the writer's end.
bool TakeFrom(int fd, pid_t writer, std::string& into, std::size_t most) {
    char buffer[4096];
    // Room for the credentials alone: descriptors sent along are not taken.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    while (most > 0) {
        iovec part{buffer, std::min(most, sizeof buffer)};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
        if (n < 0) return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) return false;
        most -= std::min(most, static_cast<std::size_t>(n));
        const cmsghdr* header = CMSG_FIRSTHDR(&message);
        ucred sender{};
        if (header && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS &&
            header->cmsg_len >= CMSG_LEN(sizeof sender))
            std::memcpy(&sender, CMSG_DATA(header), sizeof sender);
        if (sender.pid == writer) into.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// The child started with the channel at descriptor channelNumber (given it
// as an argument, with the stay), its standard error on errorPipe and its
// standard input and output on /dev/null; 0 or the error number of the
// first step that failed.
int Spawn(pid_t& pid, const std::string& executable, int channel, int channelNumber, int errorPipe,
          std::chrono::milliseconds stay) {
    std::vector<std::string> arguments = {executable, PluginProbe::kOption, std::to_string(channelNumber),
                                          std::to_string(stay.count())};
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    if (const int error = ::posix_spawn_file_actions_init(&actions)) return error;
    posix_spawnattr_t attributes;
    int error = ::posix_spawnattr_init(&attributes);
    if (error) {
        ::posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    // Faults end the child as the system ends a process, whatever the host ignores or blocks.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // Each step checked: a step not taken would start the child without its channel.
    if (!error) error = ::posix_spawn_file_actions_adddup2(&actions, channel, channelNumber);
    if (!error) error = ::posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
    if (!error) error = ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!error) error = ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!error) error = ::posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error) error = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (!error) error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (!error) error = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

struct Ending {
    int status = 0;
    bool reaped = false;  // status holds the wait status
    bool killed = false;  // by the host: it had not ended
};

// The child's wait status; it is killed first when it has not ended.
Ending Reap(pid_t pid) {
    Ending ending;
    pid_t waited = ::waitpid(pid, &ending.status, WNOHANG);
    if (waited == 0) {
        ::kill(pid, SIGKILL);
        ending.killed = true;
    }
    while (waited == 0 || (waited < 0 && errno == EINTR)) waited = ::waitpid(pid, &ending.status, 0);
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

// The child's steps as its words name them.
enum class Step { kNone, kLoad, kStay, kUnload, kEnd };

}  // namespace

PluginProbe::PluginProbe(std::string executable, std::chrono::milliseconds patience)
    : m_executable(std::move(executable)), m_patience(patience) {}

std::string PluginProbe::DefaultExecutable() { return zar::platform::ExecutableFolder() + "/zarsim"; }

PluginProbe::Outcome PluginProbe::Run(const std::vector<std::string>& modules, std::chrono::milliseconds stay) const {
    Outcome outcome;
    const int channelNumber = ChannelDescriptor();
    if (channelNumber < 0) {
        outcome.why = "the limit on open files leaves no descriptor for the trial's channel";
        return outcome;
    }
    int channelEnds[2], errorEnds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channelEnds) != 0) {
        outcome.why = std::string("cannot make a socket pair: ") + std::strerror(errno);
        return outcome;
    }
    FileDescriptor channel{channelEnds[0]}, childChannel{channelEnds[1]};
    // Each part of the child's words comes with the process that wrote it.
    const int passCredentials = 1;
    if (::setsockopt(channel.fd, SOL_SOCKET, SO_PASSCRED, &passCredentials, sizeof passCredentials) != 0) {
        outcome.why = std::string("cannot have the channel name its writers: ") + std::strerror(errno);
        return outcome;
    }
    if (::pipe2(errorEnds, O_CLOEXEC) != 0) {
        outcome.why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return outcome;
    }
    FileDescriptor errors{errorEnds[0]}, childErrors{errorEnds[1]};
    if (!childChannel.MoveOff(channelNumber) || !childErrors.MoveOff(channelNumber)) {
        outcome.why = std::string("cannot place the child's descriptors: ") + std::strerror(errno);
        return outcome;
    }
    // A retry stays as long as a late fault needs, but no longer than a step may take.
    stay = std::min(stay, m_patience);
    pid_t pid = 0;
    // The child's life begins after this: a load it announces cannot have begun before.
    const Clock::time_point spawned = Clock::now();
    if (const int error = Spawn(pid, m_executable, childChannel.fd, channelNumber, childErrors.fd, stay)) {
        outcome.why = "cannot start " + m_executable + ": " + std::strerror(error);
        return outcome;
    }
    // The child's end, which a process that a module started and that holds
    // the channel or the pipe does not delay.
    // (By the system call: glibc 2.36 declares pidfd_open without C linkage.)
    const FileDescriptor ended{static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))};
    if (ended.fd < 0) {
        const int error = errno;
        Reap(pid);
        outcome.why = std::string("cannot watch the trial process: ") + std::strerror(error);
        return outcome;
    }
    childChannel.Close();
    childErrors.Close();
    for (const int fd : {channel.fd, errors.fd}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    std::string list;
    for (const std::string& module : modules) list += module + kEnd;
    std::size_t sent = 0;
    // The child's words and standard error, read as they come: the step
    // under way, the findings, and the last message a module wrote since
    // that step began.
    Step step = Step::kNone;
    std::size_t module = 0, found = 0;
    std::vector<Clock::time_point> loadBegan;  // per module loaded, by the child's clock
    std::vector<std::string> leftOut(modules.size());
    std::vector<bool> given(modules.size(), false);
    std::string words, message, lastMessage;
    // When the step under way was heard, and how long it may take.
    Clock::time_point stepHeard = Clock::now();
    Clock::duration allowed = m_patience;
    const auto begin = [&](Step next, std::size_t index) {
        step = next;
        module = index;
        stepHeard = Clock::now();
        allowed = next == Step::kStay ? m_patience + stay : m_patience;
    };
    // Each step only where the child takes it: the loads in order, the stay
    // after the last load, the unloads in reverse order, the end after the
    // unload of module 0.
    const auto hear = [&](std::string_view word) {
        const auto space = word.find(' ');
        const std::string_view name = word.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? "" : word.substr(space + 1);
        std::size_t index = 0;
        const auto read = std::from_chars(rest.data(), rest.data() + rest.size(), index);
        const bool counted = read.ec == std::errc() && index < modules.size();
        rest.remove_prefix(std::min(rest.size(), std::size_t(read.ptr - rest.data()) + 1));
        const bool loading = step == Step::kNone || step == Step::kLoad;
        if (name == "load" && counted && loading && index == loadBegan.size()) {
            Clock::rep count = 0;
            if (!ReadNumber(rest, count)) return;
            // A time outside the child's life so far is forged: the child reads the clock as it speaks.
            const Clock::time_point began{std::chrono::nanoseconds(count)};
            if (began < spawned || began > Clock::now()) return;
            loadBegan.push_back(began);
            begin(Step::kLoad, index);
        } else if ((name == "kept" || name == "out") && counted && step == Step::kLoad && index == module &&
                   !given[index]) {
            given[index] = true;
            ++found;
            if (name == "out") leftOut[index] = rest;
        } else if (name == "stay" && step == Step::kLoad && loadBegan.size() == modules.size()) {
            begin(Step::kStay, module);
        } else if (name == "unload" && counted &&
                   ((step == Step::kStay && index + 1 == modules.size()) ||
                    (step == Step::kUnload && index + 1 == module))) {
            begin(Step::kUnload, index);
        } else if (name == "end" && (step == Step::kUnload ? module == 0 : step == Step::kNone && modules.empty())) {
            begin(Step::kEnd, module);
        }
    };
    const auto take = [&](std::string_view line) {
        if (line == kStepMark.substr(1, 1))
            lastMessage.clear();
        else if (const auto last = line.find_last_not_of(" \t\r"); last != std::string_view::npos)
            lastMessage = line.substr(0, std::min(last + 1, kMessageLimit));
    };
    bool channelOpen = true, errorsOpen = true;
    const auto takeErrors = [&](std::size_t most) {
        errorsOpen = Take(errors.fd, message, most);
        std::size_t start = 0;
        for (std::size_t end; (end = message.find('\n', start)) != std::string::npos; start = end + 1)
            take(std::string_view(message).substr(start, end - start));
        message.erase(0, start);
        // A line without end keeps its tail only.
        if (message.size() > 2 * kMessageLimit) message.erase(0, message.size() - kMessageLimit);
    };
    const auto takeWords = [&](std::size_t most) {
        channelOpen = TakeFrom(channel.fd, pid, words, most);
        std::size_t start = 0;
        for (std::size_t end; (end = words.find(kEnd, start)) != std::string::npos; start = end + 1)
            hear(std::string_view(words).substr(start, end - start));
        words.erase(0, start);
    };
    constexpr std::size_t kChunk = 4096;
    bool late = false, exited = false;
    while (!exited) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(stepHeard + allowed - Clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd ready[3] = {{ended.fd, POLLIN, 0},
                           {channelOpen ? channel.fd : -1, short(POLLIN | (sent < list.size() ? POLLOUT : 0)), 0},
                           {errorsOpen ? errors.fd : -1, POLLIN, 0}};
        const int polled = ::poll(ready, 3, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (polled < 0 && errno != EINTR) break;
        if (polled <= 0) continue;
        exited = ready[0].revents != 0;
        if (ready[2].revents) takeErrors(kChunk);
        if (ready[1].revents & POLLOUT) {
            const ssize_t n = ::send(channel.fd, list.data() + sent, list.size() - sent, MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) sent = list.size();
            if (sent == list.size()) ::shutdown(channel.fd, SHUT_WR);
        }
        if (ready[1].revents & (POLLIN | POLLHUP | POLLERR)) takeWords(kChunk);
    }
    const Clock::time_point failed = late ? stepHeard : Clock::now();
    // The child has ended: all it wrote is buffered, and only its own words are taken.
    if (exited) {
        if (errorsOpen) takeErrors(Buffered(errors.fd));
        if (channelOpen) takeWords(Buffered(channel.fd));
    }
    if (step != Step::kEnd && !late) take(message);
    const Ending ending = Reap(pid);
    // The last word is the child's, but only its exit says that nothing failed after it.
    if (step == Step::kEnd && ending.reaped && WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0 &&
        found == modules.size()) {
        outcome.kind = Outcome::kPassed;
        outcome.leftOut = std::move(leftOut);
        return outcome;
    }
    outcome.ended = HowItEnded(ending, m_patience);
    std::string what = outcome.ended;
    if (!lastMessage.empty()) what += ": " + lastMessage;
    if (step == Step::kNone) {
        outcome.why = "the trial process " + m_executable + " " + what;
        return outcome;
    }
    outcome.kind = Outcome::kModuleFailed;
    outcome.module = module;
    for (const Clock::time_point began : loadBegan)
        outcome.loadedFor.push_back(std::max(std::chrono::milliseconds(0),
                                             std::chrono::ceil<std::chrono::milliseconds>(failed - began)));
    switch (step) {
        case Step::kLoad: outcome.why = "its trial load in a child process " + what; break;
        case Step::kUnload: outcome.why = "its trial unload in a child process " + what; break;
        case Step::kStay:
            outcome.why = "its trial in a child process " + what + " within " + Seconds(stay) + " of the last load";
            break;
        default: outcome.why = "its trial in a child process " + what + " after the last unload"; break;
    }
    return outcome;
}

void PluginProbe::Serve(int argc, char** argv) {
    ::prctl(PR_SET_DUMPABLE, 0);  // a crash leaves no core file behind
    int channel = -1;
    std::chrono::milliseconds::rep stay = -1;
    if (argc != 4 || !ReadNumber(argv[2], channel) || channel <= STDERR_FILENO || !ReadNumber(argv[3], stay) ||
        stay < 0)
        ::_exit(1);
    // The channel is not handed on to any process a module starts, and no
    // descriptor but the standard ones and the channel reaches the modules.
    if (::fcntl(channel, F_SETFD, FD_CLOEXEC) != 0) ::_exit(1);
    ::close_range(STDERR_FILENO + 1, unsigned(channel) - 1, 0);
    ::close_range(unsigned(channel) + 1, ~0U, 0);
    std::string list;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(channel, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ::_exit(1);
        if (n == 0) break;
        list.append(buffer, static_cast<std::size_t>(n));
    }
    std::vector<std::string> modules;
    for (std::size_t start = 0, end; (end = list.find(kEnd, start)) != std::string::npos; start = end + 1)
        modules.push_back(list.substr(start, end - start));

    // Judged as the host judges a folder's modules, so that the findings are
    // the host's; every module stays loaded until all have loaded and the
    // child has stayed, so that a thread it started runs in its own code.
    std::vector<HMODULE> loaded, held;
    std::vector<std::string> heldPaths;
    for (std::size_t k = 0; k < modules.size(); ++k) {
        BeginStep(channel, "load " + std::to_string(k) + " " + TimeWord(Clock::now()));
        const PluginSet::Admission admission = PluginSet::Admit(modules[k], held, heldPaths);
        loaded.push_back(admission.module);
        if (admission.registers) {
            held.push_back(admission.module);
            heldPaths.push_back(modules[k]);
            Say(channel, "kept " + std::to_string(k));
        } else {
            Say(channel, "out " + std::to_string(k) + " " + admission.note);
        }
    }
    if (!modules.empty()) {
        BeginStep(channel, "stay");
        std::this_thread::sleep_for(std::chrono::milliseconds(stay));
    }
    // Every module's unload is announced, one that did not load too, so that
    // the host knows the end word's place.
    for (std::size_t k = loaded.size(); k-- > 0;) {
        BeginStep(channel, "unload " + std::to_string(k));
        if (loaded[k]) FreeLibrary(loaded[k]);
    }
    BeginStep(channel, "end");
    // Neither the host's own destructors nor a sanitizer's exit checks: the answer is given.
    ::_exit(0);
}

}  // namespace zar::host
